/*
 * Shows a message box whose text, size and opacity are worked out afresh from the state number. A
 * caller sets the message, then sends the panel to state 2, which holds until nothing covers the
 * stage and then plays to the end.
 */
#include "app/info_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/stage.h"
#include "kit/number_text.h"
#include "kit/ui.h"

namespace zoo {

namespace {
constexpr double kWidth = 560, kHeight = 96;
constexpr const char* kWaitKey = "waitForClearStage";

constexpr double kPopStart = 0.85;  // the box's size as it appears

// Fast at first, slow at the end: 0.5 gives 0.75.
double easeOut(double u) { return 1 - (1 - u) * (1 - u); }
}  // namespace

void InfoPanel::placeBox(double scale) {
  // Scaling works from the top left corner, so the box is shifted to keep its middle: at 0.85 it
  // is 476 wide and starts at x 82.
  box_->scaleX = box_->scaleY = scale;
  box_->x = (640 - kWidth * scale) / 2;
  box_->y = y_ + kHeight * (1 - scale) / 2;
}

// At least 25 states, so the springing in is over at state 10, before the fade begins.
InfoPanel::InfoPanel(std::string n, double y, std::string icon, int states)
    : Clip(std::move(n), std::max(states, kFadeFrames + kPopFrames + 2)), y_(y) {
  mouseEnabled = false;
  auto box = std::make_unique<DisplayObject>("box");
  box->x = (640 - kWidth) / 2;
  box->y = y;
  box->mouseEnabled = false;
  auto panel = ui::makePanel(kWidth, kHeight, 0xfffbeeff, 30);
  panel->mouseEnabled = false;
  for (const auto& c : panel->children()) c->mouseEnabled = false;
  box->addChild(std::move(panel));
  auto pic = ui::makePicture(std::move(icon), 52, kHeight / 2, 64, 64);
  pic->mouseEnabled = false;
  box->addChild(std::move(pic));
  auto t = ui::makeText("message", "", 96, 8, kWidth - 112, kHeight - 16, 28, ui::kInk, Align::Left);
  text_ = t.get();
  box->addChild(std::move(t));
  box->visible = false;
  box_ = &addChild(std::move(box));
}

void InfoPanel::setMessage(std::string text) {
  message_ = std::move(text);
  counted_ = false;
}

void InfoPanel::setMessage(std::string before, double count, std::string after) {
  before_ = std::move(before);
  after_ = std::move(after);
  count_ = count;
  counted_ = true;
  message_ = before_ + formatThousands(numberText(count_)) + after_;
}

bool InfoPanel::showing() const { return box_->visible && box_->alpha > 0; }
std::string InfoPanel::shownText() const { return box_->visible ? text_->text : std::string(); }

void InfoPanel::writeText(int state) {
  if (!counted_) {
    text_->text = message_;
    return;
  }
  // The count runs over the first frames of the timeline, whole numbers only.
  const double u = std::clamp(static_cast<double>(state - 2) / kCountFrames, 0.0, 1.0);
  // Halfway, at state 17, a count of 1000 shows 750; at the end count_ itself is used, so it
  // matches message().
  const double v = u >= 1 ? count_ : std::floor(count_ * easeOut(u));
  text_->text = before_ + formatThousands(numberText(v)) + after_;
}

void InfoPanel::waitForClearStage() {
  Stage* s = stage();
  if (!s || !s->modal) {
    if (s) s->enterFrame.detach(*this, kWaitKey);
    play();
    return;
  }
  // Covered: hold on the first state of the message until the stage is clear.
  s->enterFrame.attach(*this, kWaitKey, [this] {
    Stage* st = stage();
    // Something else moved the panel on, so the wait is dropped without playing.
    if (currentState() != 2) {
      if (st) st->enterFrame.detach(*this, kWaitKey);
      return;
    }
    if (st && st->modal) return;
    if (st) st->enterFrame.detach(*this, kWaitKey);
    play();
  });
}

void InfoPanel::onEnterState(int state) {
  if (state == 1) {
    stop();
    box_->visible = false;
    return;
  }
  if (state == 2) {
    ++shown_;
    writeText(state);
    box_->visible = true;
    box_->alpha = 1;
    placeBox(kPopStart);
    // This must come before the wait, which may call play() at once.
    stop();
    waitForClearStage();
    return;
  }
  writeText(state);
  // Springs in over the first frames: about the box's middle, so it grows in place.
  const double grow = std::clamp(static_cast<double>(state - 2) / kPopFrames, 0.0, 1.0);
  // The sine term carries the box a little past full size: about 1.02 at state 6.
  placeBox(grow < 1 ? kPopStart + (1 - kPopStart) * easeOut(grow) + 0.06 * std::sin(grow * 3.14159) : 1.0);
  const int left = totalStates() - state;
  // With 77 states the fade starts after state 62 and reaches 0 on the last.
  box_->alpha = left >= kFadeFrames ? 1.0 : static_cast<double>(left) / kFadeFrames;
  if (state == totalStates()) {
    stop();
    box_->visible = false;
  }
}

}  // namespace zoo
