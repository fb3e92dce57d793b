// Stroller: the walk an animal and a road visitor share. When the current phase runs out it
// draws the next (walk right, walk left or stand), moves one unit a frame sideways and turns
// back at its bounds; it pauses while the app is away. What faces, what shows the walking or
// standing look, and any move besides the sideways one belong to the walker itself.
#pragma once

#include <string>

#include "engine/clip.h"
#include "engine/runtime.h"

namespace zoo {

class Stroller : public Clip {
 public:
  // Where a walker may go sideways and how long its phases last, in frames.
  struct Walk {
    double left, right;
    int walkPhase, standPhase;
  };

  double moveX = 1;
  int count = 0;  // frames left in the current phase

  // The per-frame step: count down or draw a phase, move one unit, turn at the bounds.
  void moveStage();
  // Stops the walk (detaches the per-frame step).
  void Pause();
  // Walks again (attaches the per-frame step; attaching twice keeps one).
  void unPause();
  // The app's notifications: away pauses, back resumes.
  void onDeactivate() { Pause(); }
  void onActivate() { unPause(); }
  // True while the per-frame step is attached.
  bool walking() const;

 protected:
  Stroller(Runtime& rt, std::string name, Walk walk);

  // Starts walking from a fresh phase and follows the app's notifications.
  void startWalking();
  // Faces the artwork's own way (left) or mirrored (right).
  virtual void face(double scaleX) = 0;
  // Shows the walking or standing look.
  virtual void showLook(const char* label) = 0;
  // Hooks of a walker that also moves up and down: a walk phase drawn, a stand phase drawn,
  // and the frame's move after the sideways one.
  virtual void walkDrawn() {}
  virtual void standDrawn() {}
  virtual void moved() {}

  static constexpr double kFacingLeft = 1;    // the artwork's own facing
  static constexpr double kFacingRight = -1;  // mirrored

  Runtime& rt_;

 private:
  Walk walk_;
};

}  // namespace zoo
