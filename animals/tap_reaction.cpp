#include "animals/tap_reaction.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "animals/wanderer.h"

namespace zoo {

namespace {
constexpr double kHopHeight = 0.16;      // in body sizes
constexpr double kJumpHeight = 0.28;     // the startled jump of the long reaction
constexpr double kShiver = 2.5;          // units of the shiver after the jump
constexpr double kMarkSize = 0.36;       // mark size, in body sizes
constexpr double kDecorClearance = 0.3;  // extra lift of the mark over a worn decor, in body sizes
constexpr double kMarkRise = 0.3;        // how far the heart floats up, in body sizes
constexpr double kMarkGap = 0.06;        // the mark starts this far above the head
constexpr double kPopIn = 0.15;          // share of the reaction over which the mark pops in
constexpr double kFadeOut = 0.25;        // share at the end over which the mark fades
constexpr double kMarkStartScale = 0.4;  // the mark pops in from this scale
constexpr double kHopShare = 0.7;        // share of the short reaction spent hopping
constexpr double kLandSquash = 0.06;     // how much a hop squashes the body on landing
constexpr double kJumpShare = 0.3;       // share of the long reaction spent in the jump
constexpr double kJumpStretch = 0.08;    // how much the jump stretches the body
constexpr double kCalmShare = 0.5;       // share over which the shiver calms down

double smooth(double t) { return t * t * (3 - 2 * t); }
}  // namespace

TapReaction::TapReaction(Wanderer& animal, std::unique_ptr<DisplayObject> body, double shiftX)
    : Clip("reaction", animal.look.reactionLength == kLong ? kLong : kShort), animal_(animal) {
  mouseEnabled = false;
  body_ = &addChild(std::move(body));
  const double size = animal.look.size, m = size * kMarkSize;
  auto mark = std::make_unique<Bitmap>(animal.look.mark ? animal.look.mark : "emoji/heart", m, m, 0.5, 1.0, "mark");
  mark->x = animal.look.headX * size + shiftX;
  mark->mouseEnabled = false;
  mark_ = &addChild(std::move(mark));
  DisplayObject* spot = body_->child("spot");
  markLift_ = spot && spot->child("decor") ? kDecorClearance * size : 0;
}

void TapReaction::onEnterState(int state) {
  if (state == 1) {
    animal_.count = 0;
    play();
  }
  pose(state);
  if (state == totalStates()) {
    stop();
    animal_.unPause();
  }
}

void TapReaction::pose(int state) {
  const AnimalLook& look = animal_.look;
  const double size = look.size;
  const double t = static_cast<double>(state - 1) / (totalStates() - 1);  // 0 .. 1
  const double headTop = look.drawY + look.headY * size - size * kMarkGap - markLift_;
  const double pop = smooth(std::min(1.0, t / kPopIn));
  const double fade = t > 1 - kFadeOut ? (1 - t) / kFadeOut : 1;
  body_->x = 0;
  if (totalStates() == kShort) {
    // Two happy hops, then standing still while the heart floats away.
    const bool hopping = t < kHopShare;
    const double lift = hopping ? std::fabs(std::sin(t / kHopShare * 2 * std::numbers::pi)) : 0;
    body_->y = -kHopHeight * size * lift;
    body_->scaleY = hopping ? 1 - kLandSquash * (1 - lift) : 1;
    mark_->y = body_->y + headTop - kMarkRise * size * t;
  } else {
    // One startled jump with the mark, then a shiver that calms down.
    const double jump = t < kJumpShare ? std::sin(t / kJumpShare * std::numbers::pi) : 0;
    body_->y = -kJumpHeight * size * jump;
    body_->scaleY = 1 + kJumpStretch * jump;
    const double calm = t < kJumpShare ? 0 : std::max(0.0, 1 - (t - kJumpShare) / kCalmShare);
    body_->x = (state % 2 == 0 ? kShiver : -kShiver) * calm;
    mark_->y = body_->y + headTop;
  }
  mark_->scaleX = mark_->scaleY = kMarkStartScale + (1 - kMarkStartScale) * pop;
  mark_->alpha = fade;
}

}  // namespace zoo
