#include "animals/road_walker.h"

#include "animals/animal_art.h"
#include "animals/look_clip.h"

namespace zoo {

namespace {
constexpr const char* kStepKey = "moveStage";
constexpr const char* kPauseKey = "Pause";
constexpr const char* kUnPauseKey = "unPause";

// Phase draw as for the animals: n = int(random * 100); above 60 right, above 30 left, else stand.
constexpr int kPhaseRange = 100;
constexpr int kWalkRightAbove = 60;
constexpr int kWalkLeftAbove = 30;

constexpr double kFacingLeft = 1;
constexpr double kFacingRight = -1;
}  // namespace

RoadWalker::RoadWalker(Runtime& rt, std::string n) : Clip(std::move(n), 1), rt_(rt) {
  mouseEnabled = false;
  addChild(makeGroundShadow(VariantPicker::kVisitorSize * 0.8));
  kk_ = &add(std::make_unique<VariantPicker>(rt, true));
}

void RoadWalker::onEnterState(int state) {
  if (state != 1) return;
  rt_.stage.deactivate.attach(*this, kPauseKey, [this] { onDeactivate(); });
  rt_.stage.activate.attach(*this, kUnPauseKey, [this] { onActivate(); });
  stop();
  moveX = 1;
  count = 0;
  rt_.stage.enterFrame.attach(*this, kStepKey, [this] { moveStage(); });
}

void RoadWalker::face(double scale) {
  if (Clip* k = k1()) k->scaleX = scale;
}

void RoadWalker::showLook(const char* label) {
  if (Clip* k = k1()) k->gotoAndStop(label);
}

void RoadWalker::moveStage() {
  if (count > 0) {
    --count;
  } else {
    const int n = static_cast<int>(rt_.random.next() * kPhaseRange);
    if (n > kWalkLeftAbove) {
      const bool right = n > kWalkRightAbove;
      count = kWalkPhase;
      face(right ? kFacingRight : kFacingLeft);
      showLook(kWalkLook);
      moveX = right ? 1 : -1;
    } else {
      count = kStandPhase;
      showLook(kStandLook);
      moveX = 0;
    }
  }
  x += moveX;
  if (x > kRight && moveX > 0) {
    moveX = -1;
    face(kFacingLeft);
  } else if (x < kLeft && moveX < 0) {
    moveX = 1;
    face(kFacingRight);
  }
}

void RoadWalker::Pause() { rt_.stage.enterFrame.detach(*this, kStepKey); }

void RoadWalker::unPause() { rt_.stage.enterFrame.attach(*this, kStepKey, [this] { moveStage(); }); }

bool RoadWalker::walking() const { return rt_.stage.enterFrame.attached(*this, kStepKey); }

}  // namespace zoo
