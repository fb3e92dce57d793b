#include "animals/stroller.h"

#include "animals/look_clip.h"

namespace zoo {

namespace {
constexpr const char* kStepKey = "moveStage";
constexpr const char* kPauseKey = "Pause";
constexpr const char* kUnPauseKey = "unPause";

// Phase draw: n = int(random * 100); above kWalkRightAbove walks right, above kWalkLeftAbove
// walks left, otherwise stands (39, 30 and 31 chances in 100).
constexpr int kPhaseRange = 100;
constexpr int kWalkRightAbove = 60;
constexpr int kWalkLeftAbove = 30;
}  // namespace

Stroller::Stroller(Runtime& rt, std::string name, Walk walk) : Clip(std::move(name), 1), rt_(rt), walk_(walk) {}

void Stroller::startWalking() {
  rt_.stage.deactivate.attach(*this, kPauseKey, [this] { onDeactivate(); });
  rt_.stage.activate.attach(*this, kUnPauseKey, [this] { onActivate(); });
  stop();
  moveX = 1;
  count = 0;
  rt_.stage.enterFrame.attach(*this, kStepKey, [this] { moveStage(); });
}

void Stroller::moveStage() {
  if (count > 0) {
    --count;
  } else {
    const int n = static_cast<int>(rt_.random.next() * kPhaseRange);
    if (n > kWalkLeftAbove) {
      const bool right = n > kWalkRightAbove;
      count = walk_.walkPhase;
      face(right ? kFacingRight : kFacingLeft);
      showLook(kWalkLook);
      moveX = right ? 1 : -1;
      walkDrawn();
    } else {
      count = walk_.standPhase;
      showLook(kStandLook);
      moveX = 0;
      standDrawn();
    }
  }
  x += moveX;
  // Turns are tested after the move, so a phase drawn outward may take a unit or two past a bound.
  if (x > walk_.right && moveX > 0) {
    moveX = -1;
    face(kFacingLeft);
  } else if (x < walk_.left && moveX < 0) {
    moveX = 1;
    face(kFacingRight);
  }
  moved();
}

void Stroller::Pause() { rt_.stage.enterFrame.detach(*this, kStepKey); }

void Stroller::unPause() {
  rt_.stage.enterFrame.attach(*this, kStepKey, [this] { moveStage(); });
}

bool Stroller::walking() const { return rt_.stage.enterFrame.attached(*this, kStepKey); }

}  // namespace zoo
