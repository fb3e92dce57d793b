// ScreamPicker: one of three short comic scenes, picked at random when the clip is first
// shown, each ending in a cartoon scream: a crocodile sneaks up on a boy ("zonbi1", states
// 1-12), a ghost costume floats down on a girl ("zonbi2", 13-23), a zombie costume rises
// behind a grandpa ("zonbi3", 24-34). On the last state of its scene it stops and plays the
// sound "Scream" once.
#pragma once

#include <array>
#include <string>

#include "engine/clip.h"
#include "engine/runtime.h"

namespace zoo {

class ScreamPicker : public Clip {
 public:
  static constexpr int kScenes = 3;
  static constexpr int kStates = 34;
  struct Scene {
    const char* label;
    int first, last;
    const char* visitor;
    const char* surprise;
  };
  static constexpr std::array<Scene, kScenes> kSceneTable{{
      {"zonbi1", 1, 12, "people/boy", "emoji/crocodile"},
      {"zonbi2", 13, 23, "people/girl", "emoji/ghost"},
      {"zonbi3", 24, 34, "people/grandpa", "emoji/zombie"},
  }};

  explicit ScreamPicker(Runtime& rt, std::string name = "scream");

  int num = -1;  // the scene picked, 0..2 (-1 before the first state)

 protected:
  void onEnterState(int state) override;

 private:
  struct Actors {
    DisplayObject* group;
    DisplayObject* visitor;
    DisplayObject* surprise;
    DisplayObject* scream;  // the scared face and its mark, shown on the last state
  };
  void pose(int scene, int state);

  Runtime& rt_;
  std::array<Actors, kScenes> actors_{};
};

}  // namespace zoo
