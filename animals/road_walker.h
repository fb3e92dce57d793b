// RoadWalker: a visitor strolling along the home page road. It walks sideways at random
// between x 0 and 1000, one unit per frame, faces the way it walks and stands now and then;
// it never moves up or down and takes no taps. Its look kk is a VariantPicker carrying the
// look clip k1, and the mirroring is done on k1 itself.
#pragma once

#include <string>

#include "animals/variant_picker.h"
#include "engine/clip.h"
#include "engine/runtime.h"

namespace zoo {

class RoadWalker : public Clip {
 public:
  static constexpr double kLeft = 0, kRight = 1000;
  static constexpr int kWalkPhase = 200, kStandPhase = 60;

  explicit RoadWalker(Runtime& rt, std::string name = "walker");

  double moveX = 1;
  int count = 0;  // frames left in the current phase

  VariantPicker& kk() const { return *kk_; }
  // kk's look clip ("lm" walking, "ls" standing).
  Clip* k1() const { return kk_->k1(); }

  // The per-frame step: count down or draw a phase, move one unit, turn at the bounds.
  void moveStage();
  // Stops the walk (detaches the per-frame step).
  void Pause();
  // Walks again (attaching twice keeps one).
  void unPause();
  void onDeactivate() { Pause(); }
  void onActivate() { unPause(); }
  bool walking() const;

 protected:
  void onEnterState(int state) override;

 private:
  void face(double scale);
  void showLook(const char* label);

  Runtime& rt_;
  VariantPicker* kk_;
};

}  // namespace zoo
