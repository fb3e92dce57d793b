// HelpScreen: the screen of the app root's "help" state, opened by the home page's help
// button. Its pages teach the game; tapped through, the root goes back to "game", where a new
// game screen starts from the save.
#pragma once

#include "app/story_screen.h"

namespace zoo {

class HelpScreen : public StoryScreen {
 public:
  HelpScreen(Runtime& rt, AppRoot& root);
};

}  // namespace zoo
