// BodyMotion: a small looping clip that carries a body and moves it a few units per state:
// the bob of a walk or the slow breath of a standing animal. It plays by itself from its
// first state; the stage advances it like any playing clip. A walk of a body drawn with two
// strides shows one on the first bob and the other on the second, so the legs take turns.
#pragma once

#include <memory>
#include <string>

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
  Bitmap* picture_ = nullptr;   // the body's picture, when it has a second stride
  std::string first_, second_;  // its two strides
};

}  // namespace zoo
