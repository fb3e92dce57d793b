// OpeningScreen: the screen of the app root's "opening" state, the introduction shown before
// the first game. The player taps through the story of the zoo's new keeper; on the last state
// the introduction counts as seen (ft) and the root goes on to "game".
#pragma once

#include "app/story_screen.h"

namespace zoo {

class OpeningScreen : public StoryScreen {
 public:
  OpeningScreen(Runtime& rt, AppRoot& root);

  bool ft = false;  // the first-run value written on the last state

 protected:
  void closingWork() override;
};

}  // namespace zoo
