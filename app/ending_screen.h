// EndingScreen: the screen of the app root's "ending" state, shown once the visitor goal is
// reached. It opens with the ending jingle; tapped through, the game counts as finished (cflag:
// no deadline from now on) and the root goes back to "game".
#pragma once

#include "app/story_screen.h"

namespace zoo {

class EndingScreen : public StoryScreen {
 public:
  EndingScreen(Runtime& rt, AppRoot& root);

 protected:
  void onPanel(int state) override;
  void closingWork() override;
};

}  // namespace zoo
