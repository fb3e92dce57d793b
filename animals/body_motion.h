// BodyMotion: a small looping clip that carries a body and moves it a few units per state:
// the bob of a walk or the slow breath of a standing animal. It plays by itself from its
// first state; the stage advances it like any playing clip.
#pragma once

#include <memory>

#include "engine/clip.h"

namespace zoo {

class BodyMotion : public Clip {
 public:
  enum class Kind { Walk, Breathe };
  static constexpr int kWalkStates = 16;     // one stride: two bobs
  static constexpr int kBreatheStates = 72;  // one slow breath

  BodyMotion(Kind kind, std::unique_ptr<DisplayObject> body);

  DisplayObject& body() const { return *body_; }

 protected:
  void onEnterState(int state) override;

 private:
  Kind kind_;
  DisplayObject* body_;
};

}  // namespace zoo
