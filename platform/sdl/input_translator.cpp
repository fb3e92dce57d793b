#include "platform/sdl/input_translator.h"

namespace zoo {

InputTranslator::InputTranslator(Stage& stage) : stage_(stage) {}

void InputTranslator::setWindowSize(int w, int h) {
  windowW_ = w;
  windowH_ = h;
  box_ = Letterbox::fit(w, h);
}

void InputTranslator::settle() {
  if (wantActive_ == active_) return;
  active_ = wantActive_;
  if (active_) stage_.appActivate();
  else stage_.appDeactivate();
}

void InputTranslator::deactivate() {
  wantActive_ = false;
  settle();
}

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

InputTranslator::Action InputTranslator::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: return Action::Quit;

    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: return Action::Quit;
        case SDL_WINDOWEVENT_SIZE_CHANGED: setWindowSize(e.window.data1, e.window.data2); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: wantActive_ = false; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: wantActive_ = true; break;
        default: break;
      }
      return Action::None;
    case SDL_APP_WILLENTERBACKGROUND: wantActive_ = false; return Action::StepNow;
    case SDL_APP_DIDENTERFOREGROUND: wantActive_ = true; return Action::None;

    // A touch also arrives as a mouse event from the touch device: only the touch counts.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
      mouseDown_ = true;
      press(e.button.x, e.button.y);
      break;
    case SDL_MOUSEMOTION:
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

    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      switch (e.key.keysym.scancode) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: stage_.key(Key::Back); break;
        case SDL_SCANCODE_LEFT: stage_.key(Key::Left); break;
        case SDL_SCANCODE_RIGHT: stage_.key(Key::Right); break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: stage_.key(Key::Enter); break;
        case SDL_SCANCODE_F12: return Action::Screenshot;
        default: break;
      }
      break;
    default: break;
  }
  return Action::None;
}

}  // namespace zoo
