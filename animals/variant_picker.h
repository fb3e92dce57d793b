// VariantPicker: a clip of four states, one look each. On its first state it picks one of
// the four at random and stays there; it picks again only when it is created anew. The
// version with look clips carries, on each state, a look clip k1 ("ls" standing, "lm"
// walking) of its person, which suits it as the kk of a RoadWalker.
#pragma once

#include <array>
#include <string>

#include "engine/clip.h"
#include "engine/runtime.h"

namespace zoo {

class VariantPicker : public Clip {
 public:
  static constexpr int kVariants = 4;
  using Pictures = std::array<const char*, kVariants>;
  // Four visitors strolling through the zoo.
  static constexpr Pictures kVisitors{"people/woman", "people/man", "people/girl", "people/grandpa"};
  static constexpr double kVisitorSize = 96;

  // pictures: the four looks, each drawn size x size standing on the origin. withLookClip:
  // each look is a look clip k1 instead of a still picture.
  VariantPicker(Runtime& rt, bool withLookClip, Pictures pictures = kVisitors, double size = kVisitorSize,
                std::string name = "kk");

  int num = -1;  // the pick, 0..3 (-1 before the first state)

  // The look clip of the shown state (nullptr in the version without look clips).
  Clip* k1() const;

 protected:
  void onEnterState(int state) override;

 private:
  Runtime& rt_;
};

}  // namespace zoo
