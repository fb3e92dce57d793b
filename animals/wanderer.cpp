#include "animals/wanderer.h"

#include "animals/animal_art.h"
#include "animals/look_clip.h"
#include "animals/tap_reaction.h"

namespace zoo {

namespace {
// Handler keys of an animal.
constexpr const char* kStepKey = "moveStage";
constexpr const char* kTapKey = "zmBtnClick";
constexpr const char* kPauseKey = "Pause";
constexpr const char* kUnPauseKey = "unPause";

// Phase draw: n = int(random * 100); above kWalkRightAbove walks right, above kWalkLeftAbove
// walks left, otherwise stands (39, 30 and 31 chances in 100).
constexpr int kPhaseRange = 100;
constexpr int kWalkRightAbove = 60;
constexpr int kWalkLeftAbove = 30;
// Vertical step of a walk: r = int(random * 3 + 1): 1 down, 2 up, 3 level.
constexpr int kVerticalChoices = 3;
constexpr int kDown = 1, kUp = 2;

constexpr double kFacingLeft = 1;    // the artwork's own facing
constexpr double kFacingRight = -1;  // mirrored
constexpr int kFirstLook = 1, kSecondLook = 2;
}  // namespace

Wanderer::Wanderer(Runtime& rt, const AnimalLook& l)
    : Clip(l.className, 1), look(l), rt_(rt), currentLook_(kStandLook) {
  addChild(makeGroundShadow(look.size));
  auto body = std::make_unique<Clip>("zm", kLooks);
  body->place(kFirstLook, kFirstLook, [this] { return makeLookClip(false); });
  body->place(kSecondLook, kSecondLook, [this] { return makeLookClip(true); });
  // The tap target is the picture's box; it stays put while the look bobs or hops.
  body->setHitArea(Rect{-look.size / 2, -look.feet * look.size, look.size, look.size});
  zm_ = &add(std::move(body));
}

std::unique_ptr<DisplayObject> Wanderer::makeLookClip(bool secondLook) {
  auto k = std::make_unique<LookClip>([this, secondLook] { return makeAnimalBody(look, secondLook); },
                                      [this, secondLook]() -> std::unique_ptr<DisplayObject> {
                                        return std::make_unique<TapReaction>(*this, makeAnimalBody(look, secondLook));
                                      });
  // A new look of zm keeps showing what the animal is doing.
  k->gotoAndStop(currentLook_);
  return k;
}

Clip* Wanderer::k1() const {
  DisplayObject* k = zm_->child("k1");
  return k && k->kind() == Kind::Clip ? static_cast<Clip*>(k) : nullptr;
}

void Wanderer::showLook(const char* label) {
  currentLook_ = label;
  if (Clip* k = k1()) k->gotoAndStop(label);
}

void Wanderer::onEnterState(int state) {
  if (state != 1) return;
  rt_.stage.deactivate.attach(*this, kPauseKey, [this] { onDeactivate(); });
  rt_.stage.activate.attach(*this, kUnPauseKey, [this] { onActivate(); });
  stop();
  moveX = 1;
  moveY = 1;
  count = 0;
  rt_.stage.enterFrame.attach(*this, kStepKey, [this] { moveStage(); });
  zm_->click.attach(*this, kTapKey, [this] { zmBtnClick(); });
}

void Wanderer::moveStage() {
  if (count > 0) {
    --count;
  } else {
    const int n = static_cast<int>(rt_.random.next() * kPhaseRange);
    if (n > kWalkLeftAbove) {
      const bool right = n > kWalkRightAbove;
      count = kWalkPhase;
      zm_->scaleX = right ? kFacingRight : kFacingLeft;
      showLook(kWalkLook);
      moveX = right ? 1 : -1;
      const int r = static_cast<int>(rt_.random.next() * kVerticalChoices + 1);
      moveY = r == kDown ? 1 : (r == kUp ? -1 : 0);
    } else {
      count = kStandPhase;
      showLook(kStandLook);
      moveX = 0;
      moveY = 0;
    }
  }
  x += moveX;
  y += moveY;
  // Turns are tested after the move, so a phase drawn outward may take a unit or two past a bound.
  if (x > kRight && moveX > 0) {
    moveX = -1;
    zm_->scaleX = kFacingLeft;
  } else if (x < kLeft && moveX < 0) {
    moveX = 1;
    zm_->scaleX = kFacingRight;
  }
  if (y > kBottom && moveY > 0) {
    moveY = -1;
  } else if (y < kTop && moveY < 0) {
    moveY = 1;
  }
}

void Wanderer::zmBtnClick() {
  if (look.tapAlwaysStops || walking()) {
    Pause();
    Clip* k = k1();
    auto* reaction = k ? dynamic_cast<TapReaction*>(k->child("reaction")) : nullptr;
    if (reaction && reaction->finished()) {
      // Tapped in the frame between the end of a reaction and the next step: k1 is still in
      // "la", so going there would change nothing and leave the animal stopped for good.
      reaction->gotoAndPlay(1);
    } else {
      showLook(kReactLook);
    }
  } else {
    unPause();
  }
}

void Wanderer::Pause() { rt_.stage.enterFrame.detach(*this, kStepKey); }

void Wanderer::unPause() { rt_.stage.enterFrame.attach(*this, kStepKey, [this] { moveStage(); }); }

bool Wanderer::walking() const { return rt_.stage.enterFrame.attached(*this, kStepKey); }

std::unique_ptr<Wanderer> makeAnimal(Runtime& rt, std::string_view className) {
  const AnimalLook* look = findAnimalLook(className);
  if (!look) return nullptr;
  return std::make_unique<Wanderer>(rt, *look);
}

}  // namespace zoo
