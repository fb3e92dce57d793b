// AppRoot: the outermost clip. Its first state starts the app; each named state shows one
// screen, created afresh on entry and ended on exit. It also holds the back-key handler and
// the two panels the game brings up (cm: welcome back, cm1: a tip).
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "engine/clip.h"
#include "engine/runtime.h"
#include "kit/texts.h"
#include "save/save_record.h"

namespace zoo {

class InfoPanel;

// The game's title in the current language (Chinese: the build's own title).
std::string gameTitle();
class KeyControls;

class AppRoot : public Clip {
 public:
  // States: 1 first (no name), then "init", "opening", "game", "help", "ending", "gameover".
  static constexpr int kInit = 2, kOpening = 3, kGame = 4, kHelp = 5, kEnding = 6, kGameOver = 7;

  explicit AppRoot(Runtime& rt);
  ~AppRoot() override;

  std::string appid1;
  SaveRecord so;
  InfoPanel* cm = nullptr;   // "welcome back": state 2 after a catch-up
  InfoPanel* cm1 = nullptr;  // a tip: state 2 every twentieth page change

  Runtime& runtime() const { return rt_; }
  // The screen of the current state (nullptr in the first state).
  DisplayObject* screen() const;
  // Makes lang the game's language from now on, the window's title too (the screens on show
  // keep their words until they are made anew).
  void useLanguage(Lang lang);

 protected:
  void onEnterState(int state) override;

 private:
  void startUp();
  // The language of this run: the command line's, else the player's kept choice, else the system's.
  void chooseLanguage();
  void serviceStartUp();
  void func(KeyEvent& ev);

  Runtime& rt_;
  std::unique_ptr<KeyControls> keys_;  // the keyboard's way through the screens
};

}  // namespace zoo
