/*
 * Joins a ground shadow and a visitor picker, and passes Stroller's turns and look changes to the
 * picker's k1.
 */
#include "animals/road_walker.h"

#include "animals/animal_art.h"

namespace zoo {

RoadWalker::RoadWalker(Runtime& rt, std::string n)
    : Stroller(rt, std::move(n), Walk{kLeft, kRight, kWalkPhase, kStandPhase}) {
  mouseEnabled = false;
  addChild(makeGroundShadow(VariantPicker::kVisitorSize * 0.8));
  kk_ = &add(std::make_unique<VariantPicker>(rt, true));
}

void RoadWalker::onEnterState(int state) {
  if (state == 1) startWalking();
}

void RoadWalker::face(double scaleX) {
  // With no k1 at the moment, the turn is skipped.
  if (Clip* k = k1()) k->scaleX = scaleX;
}

void RoadWalker::showLook(const char* label) {
  if (Clip* k = k1()) k->gotoAndStop(label);
}

}  // namespace zoo
