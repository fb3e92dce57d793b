// GameOverScreen: the screen of the app root's "gameover" state, shown when the seven days ran
// out before the goal. Its second panel shows the final visitor count; on its last state it
// resets the save for a new game and sends the root back to "init", which leads through the
// opening to a fresh seven days.
#pragma once

#include <string>

#include "app/story_screen.h"

namespace zoo {

class Text;

class GameOverScreen : public StoryScreen {
 public:
  static constexpr int kCountState = 2;

  GameOverScreen(Runtime& rt, AppRoot& root);

  double gest = 0;           // the final visitor count, whole, as read on the count panel
  Text* gestText = nullptr;  // shows it, on the count panel only
  bool ft = false;           // the first-run value the reset writes

 protected:
  void onPanel(int state) override;
  void closingWork() override;

 private:
  void showFinalCount();
  void newGameReset();
};

// The final count as shown: the whole visitors in plain digits, then "人" (missing: "0人").
std::string finalCountText(double savedGest);

}  // namespace zoo
