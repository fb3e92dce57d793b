// BootScreen: the screen of "init". Plays its boot animation over states 1..14 (the title
// and a little motion) and on state 15 routes to the opening or the game.
#pragma once

#include "engine/clip.h"
#include "engine/runtime.h"

namespace zoo {

class AppRoot;

class BootScreen : public Clip {
 public:
  static constexpr int kStates = 15;
  BootScreen(Runtime& rt, AppRoot& root);

 protected:
  void onEnterState(int state) override;

 private:
  void buildLooks();
  Runtime& rt_;
  AppRoot& root_;
  DisplayObject* hippo_ = nullptr;
  DisplayObject* title_ = nullptr;
};

}  // namespace zoo
