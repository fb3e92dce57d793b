/*
 * Gives a body a breathing look, a walking look and, when a reaction factory is passed, a third
 * state for it.
 */
#include "animals/look_clip.h"

#include "animals/body_motion.h"

namespace zoo {

namespace {
constexpr int kStandState = 1, kWalkState = 2, kReactState = 3;
}

LookClip::LookClip(BodyMaker body, Factory reaction) : Clip("k1", reaction ? kReactState : kWalkState) {
  mouseEnabled = false;
  setLabel(kStandState, kStandLook);
  setLabel(kWalkState, kWalkLook);
  // Captured by copy, because the factory runs again on later entries, after the constructor has
  // returned.
  place(kStandState, kStandState, [body] { return std::make_unique<BodyMotion>(BodyMotion::Kind::Breathe, body()); });
  place(kWalkState, kWalkState, [body] { return std::make_unique<BodyMotion>(BodyMotion::Kind::Walk, body()); });
  if (reaction) {
    setLabel(kReactState, kReactLook);
    place(kReactState, kReactState, std::move(reaction));
  }
}

}  // namespace zoo
