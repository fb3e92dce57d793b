// TapReaction: the "la" look of an animal's k1, created afresh each time k1 enters "la".
// On its first state it clears its animal's phase count, so the animal draws a fresh phase
// when it walks on; it then plays its hop (30 or 40 states) and on its last state stops and
// lets the animal walk again.
#pragma once

#include <memory>

#include "engine/clip.h"

namespace zoo {

class Wanderer;

class TapReaction : public Clip {
 public:
  static constexpr int kShort = 30;  // a hop with a heart
  static constexpr int kLong = 40;   // a startled jump with a mark, then a shiver

  // body: the animal's body in its current look; the length comes from the animal's look.
  // shiftX: how far sideways the drawing stands, so the mark pops up over its head.
  TapReaction(Wanderer& animal, std::unique_ptr<DisplayObject> body, double shiftX = 0);

  // The animal this reaction belongs to (k1's parent's parent).
  Wanderer& animal() const { return animal_; }
  // True once it has reached its last state and let the animal go.
  bool finished() const { return currentState() == totalStates(); }

 protected:
  void onEnterState(int state) override;

 private:
  void pose(int state);

  Wanderer& animal_;
  DisplayObject* body_;
  DisplayObject* mark_;
  double markLift_;  // the mark floats higher over a worn decor
};

}  // namespace zoo
