// KeyControls: the keyboard's way through the game, for a desktop player without a mouse. On
// the game screen each key presses the button a finger would press, through the same tap, so
// a key does what the tap does:
//
//   Left, Right           the arrows: previous and next page (the game screen's own keys)
//   Up, U                 升级: the level-up button of the area on screen
//   Down, T               the tier button (on a locked area, its add-animal button)
//   Enter, Space          the open window's buy button
//   Backspace, X          the open window's close button
//   V                     the video button
//   H, F1                 help
//   M                     mute
//
// On the story screens (opening, help, ending, game over) Enter and Space turn the page as a
// tap does; on the help screen L presses its language button.
//
// While a panel of the platform holds the screen (the stage is modal), the game's buttons take
// no key: Enter presses the panel's confirm or close button, Backspace and X its cancel or
// close button, and Escape (the back key) its cancel button once the panel was up before the
// key, since the back key itself is what brings up the leave-the-game question.
#pragma once

#include "engine/handler.h"
#include "engine/runtime.h"
#include "engine/stage.h"

namespace zoo {

class AppRoot;
class DisplayObject;
class GameScreen;
class PurchaseWindow;

class KeyControls : public HandlerOwner {
 public:
  // Listens to the stage's keys until destroyed; the root says which screen is up.
  KeyControls(Runtime& rt, AppRoot& root);
  ~KeyControls() override;

  // What one key does; true when it pressed a button.
  bool handle(Key key);

 private:
  bool handlePanel(Key key);
  bool handleGame(GameScreen& game, Key key);
  bool tap(DisplayObject* button);

  Runtime& rt_;
  AppRoot& root_;
  bool panelUp_ = false;  // a panel held the screen at the end of the last frame
};

}  // namespace zoo
