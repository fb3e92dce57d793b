// LookClip: the look clip k1 of an animal or a visitor. Its named states are "ls" (standing,
// a slow breath), "lm" (walking, a bob) and, when it is given a reaction, "la", which holds
// the reaction clip. Each state's children are created afresh every time the clip enters it.
#pragma once

#include <functional>
#include <memory>

#include "engine/clip.h"

namespace zoo {

inline constexpr const char* kStandLook = "ls";
inline constexpr const char* kWalkLook = "lm";
inline constexpr const char* kReactLook = "la";

class LookClip : public Clip {
 public:
  using BodyMaker = std::function<std::unique_ptr<DisplayObject>()>;

  // body makes the body that the standing and walking looks move; reaction (optional) makes
  // the whole "la" look.
  explicit LookClip(BodyMaker body, Factory reaction = {});
};

}  // namespace zoo
