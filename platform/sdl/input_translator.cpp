/*
 * Feeds SDL events to the stage. handle() passes pointer and key input on at once, but for window
 * and app events it only records in wantActive_ whether the game should be active; settle()
 * compares that with active_ and notifies the stage. Mouse and touch share press, move and
 * release, which map window points through the letterbox, and the two down flags let one pointer
 * at a time play. setWindowSize has to come before the first pointer event, since both mappings
 * depend on it.
 */
#include "platform/sdl/input_translator.h"

namespace zoo {

InputTranslator::InputTranslator(Stage& stage) : stage_(stage) {}

InputTranslator::~InputTranslator() {
  // Each pad in the list was opened here and is closed here, so this object has to go before SDL
  // is shut down.
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
}

// The raw size is kept beside the letterbox because touch positions arrive as fractions and need
// it to become window points.
void InputTranslator::setWindowSize(int w, int h) {
  windowW_ = w;
  windowH_ = h;
  box_ = Letterbox::fit(w, h);
}

// Equal flags mean the game already knows, which is what keeps a transition from being delivered
// twice. active_ changes before the stage is called, so active() gives the new state during the
// notification.
void InputTranslator::settle() {
  if (wantActive_ == active_) return;
  active_ = wantActive_;
  if (active_) stage_.appActivate();
  else stage_.appDeactivate();
}

// Overwrites an activation still waiting for settle(), so a game that is already inactive hears
// nothing.
void InputTranslator::deactivate() {
  wantActive_ = false;
  settle();
}

// The point is not clamped: in a 640 x 1160 window the scale is 1 and the top bar 100 high, so a
// press at y 40 reaches the stage as y -60.
void InputTranslator::press(double wx, double wy) {
  double sx, sy;
  box_.toStage(wx, wy, sx, sy);
  stage_.pointerDown(sx, sy);
}

void InputTranslator::move(double wx, double wy) {
  double sx, sy;
  box_.toStage(wx, wy, sx, sy);
  stage_.pointerMove(sx, sy);
}

void InputTranslator::release(double wx, double wy) {
  double sx, sy;
  box_.toStage(wx, wy, sx, sy);
  stage_.pointerUp(sx, sy);
}

// Scancodes name positions on the keyboard, not the letters printed there, so the letter keys stay
// in place whatever the layout.
Key InputTranslator::keyFor(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Back;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_F1: return Key::F1;
    case SDL_SCANCODE_U: return Key::U;
    case SDL_SCANCODE_T: return Key::T;
    case SDL_SCANCODE_X: return Key::X;
    case SDL_SCANCODE_V: return Key::V;
    case SDL_SCANCODE_H: return Key::H;
    case SDL_SCANCODE_M: return Key::M;
    case SDL_SCANCODE_L: return Key::L;
    default: return Key::Other;
  }
}

Key InputTranslator::keyFor(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
    case SDL_CONTROLLER_BUTTON_A: return Key::Enter;
    case SDL_CONTROLLER_BUTTON_B: return Key::Backspace;
    case SDL_CONTROLLER_BUTTON_X: return Key::U;
    case SDL_CONTROLLER_BUTTON_Y: return Key::T;
    case SDL_CONTROLLER_BUTTON_BACK:
    case SDL_CONTROLLER_BUTTON_START: return Key::Back;
    default: return Key::Other;
  }
}

// A case that breaks ends in Action::None below; only those that need the loop to act return
// something else.
InputTranslator::Action InputTranslator::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: return Action::Quit;

    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: return Action::Quit;
        // SDL sends this event for size changes made by the program as well as by the user, so the
        // letterbox follows both.
        case SDL_WINDOWEVENT_SIZE_CHANGED: setWindowSize(e.window.data1, e.window.data2); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: wantActive_ = false; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: wantActive_ = true; break;
        default: break;
      }
      return Action::None;
    // Only the wish is recorded here; the deactivation reaches the game when the caller settles.
    case SDL_APP_WILLENTERBACKGROUND: wantActive_ = false; return Action::StepNow;
    case SDL_APP_DIDENTERFOREGROUND: wantActive_ = true; return Action::None;

    // A touch also arrives as a mouse event from the touch device: only the touch counts.
    case SDL_MOUSEBUTTONDOWN:
      // A press during a followed touch is dropped whole: mouseDown_ stays false, so its moves and
      // release are ignored too.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
      mouseDown_ = true;
      press(e.button.x, e.button.y);
      break;
    case SDL_MOUSEMOTION:
      // Movement without a held button is not passed on, so the stage sees drags but no hovering.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      move(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      release(e.button.x, e.button.y);
      break;

    // Touch positions are fractions of the window; one finger at a time plays.
    case SDL_FINGERDOWN:
      if (fingerDown_ || mouseDown_) break;
      fingerDown_ = true;
      // The id ties later moves and the release to this finger; a second finger lifted meanwhile
      // must not end the press.
      finger_ = e.tfinger.fingerId;
      press(e.tfinger.x * windowW_, e.tfinger.y * windowH_);
      break;
    case SDL_FINGERMOTION:
      if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
      move(e.tfinger.x * windowW_, e.tfinger.y * windowH_);
      break;
    case SDL_FINGERUP:
      if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
      fingerDown_ = false;
      release(e.tfinger.x * windowW_, e.tfinger.y * windowH_);
      break;

    case SDL_KEYDOWN: {
      // A held key counts once.
      if (e.key.repeat) break;
      const SDL_Scancode code = e.key.keysym.scancode;
      // Tested before the modifiers, so F11 and F12 work with any of them held.
      if (code == SDL_SCANCODE_F12) return Action::Screenshot;
      if (code == SDL_SCANCODE_F11) return Action::ToggleFullscreen;
      // Alt+Enter is the window's, not the game's Enter. Other modified keys (Ctrl+M and the
      // like) belong to the desktop.
      const Uint16 mods = e.key.keysym.mod;
      const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
      if (enter && (mods & KMOD_ALT)) return Action::ToggleFullscreen;
      // Shift is not in the mask, so a shifted key still reaches the game.
      if (mods & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) break;
      if (const Key k = keyFor(code); k != Key::Other) stage_.key(k);
      break;
    }

    // Gamepads: opened when plugged in (SDL also reports those present at start this way).
    case SDL_CONTROLLERDEVICEADDED:
      // In this event `which` is a device index, as both calls expect; in the removal event it is
      // an instance id.
      if (SDL_IsGameController(e.cdevice.which))
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        // The ids are compared through the joystick because indices shift as devices come and go.
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
          SDL_GameControllerClose(*it);
          pads_.erase(it);
          // erase() has invalidated the iterator, so the loop must end here.
          break;
        }
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (const Key k = keyFor(static_cast<SDL_GameControllerButton>(e.cbutton.button)); k != Key::Other) stage_.key(k);
      break;
    default: break;
  }
  return Action::None;
}

}  // namespace zoo
