// Turns SDL's events into the stage's own input: presses, moves and releases in stage
// coordinates (mouse and touch alike), the keys the game knows, and the application's
// activate and deactivate notifications, each transition delivered once.
//
// Window and app events only say whether the app should be in front; settle(), once a frame
// after the frame's events, delivers the notification when that differs from what the game
// was last told. So a hide and show within one frame (X11 sends both when a window opens)
// pause nothing, and minimise plus hide deliver one deactivate.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "engine/stage.h"
#include "platform/sdl/letterbox.h"

namespace zoo {

class InputTranslator {
 public:
  // What the loop does after an event: nothing more, leave, take a screenshot, settle and
  // step the stage now (the phone may suspend the app before the next frame), or switch
  // between the window and full screen (F11, Alt+Enter).
  enum class Action { None, Quit, Screenshot, StepNow, ToggleFullscreen };

  // The game's key for a key of the keyboard, or Key::Other for one the game does not use.
  static Key keyFor(SDL_Scancode scancode);
  // The game's key for a gamepad button: the shoulders and the pad's left and right change
  // pages, A is Enter (buy, turn a story page, yes), B is Backspace (close, no), X 升级, Y the
  // tier window, Back and Start the back key.
  static Key keyFor(SDL_GameControllerButton button);

  explicit InputTranslator(Stage& stage);
  ~InputTranslator();
  InputTranslator(const InputTranslator&) = delete;
  InputTranslator& operator=(const InputTranslator&) = delete;

  // Size of the window in the units of mouse events (points), for the letterbox of input.
  void setWindowSize(int w, int h);
  const Letterbox& letterbox() const { return box_; }

  // Queues the stage input an event stands for; tells the loop when to leave or take a screenshot.
  Action handle(const SDL_Event& event);
  // Delivers activate or deactivate when the app's place (in front or not) has changed.
  void settle();

  // True while the game was last told the app is in front (not minimised, hidden or in the background).
  bool active() const { return active_; }
  // Gamepads open (plugged in and known to SDL as game controllers).
  std::size_t padCount() const { return pads_.size(); }
  // Settles, then delivers the deactivate notification unless the game is already inactive.
  void deactivate();

 private:
  void press(double wx, double wy);
  void move(double wx, double wy);
  void release(double wx, double wy);

  Stage& stage_;
  Letterbox box_;
  int windowW_ = 0, windowH_ = 0;
  bool active_ = true;      // what the game was last told
  bool wantActive_ = true;  // what the events since say
  bool mouseDown_ = false;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;                // the one finger followed while it is down
  std::vector<SDL_GameController*> pads_;  // gamepads opened as they were plugged in
};

}  // namespace zoo
