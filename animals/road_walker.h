// RoadWalker: a visitor strolling along the home page road. It walks sideways at random
// between x 0 and 1000, one unit per frame, faces the way it walks and stands now and then;
// it never moves up or down and takes no taps. Its look kk is a VariantPicker carrying the
// look clip k1, and the mirroring is done on k1 itself.
#pragma once

#include <string>

#include "animals/stroller.h"
#include "animals/variant_picker.h"

namespace zoo {

class RoadWalker : public Stroller {
 public:
  static constexpr double kLeft = 0, kRight = 1000;
  static constexpr int kWalkPhase = 200, kStandPhase = 60;

  explicit RoadWalker(Runtime& rt, std::string name = "walker");

  VariantPicker& kk() const { return *kk_; }
  // kk's look clip ("lm" walking, "ls" standing).
  Clip* k1() const { return kk_->k1(); }

 protected:
  void onEnterState(int state) override;
  void face(double scaleX) override;
  void showLook(const char* label) override;

 private:
  VariantPicker* kk_;
};

}  // namespace zoo
