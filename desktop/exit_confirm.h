// The store's exit confirmation: a dimmed stage, a white panel asking whether to leave and
// two buttons. It only reports the player's answer; the services decide what follows. On a
// keyboard, Enter answers 确定 and the back key (Escape) again answers 取消.
#pragma once

#include "engine/display.h"
#include "kit/texts.h"

namespace zoo {

class ExitConfirm : public DisplayObject {
 public:
  static constexpr const char* kName = "exitConfirm";
  static constexpr T kQuestion = T::ExitQuestion;
  static constexpr T kConfirmLabel = T::ExitConfirm;
  static constexpr T kCancelLabel = T::ExitCancel;

  ExitConfirm();

  Signal<> confirmed;  // 确定 tapped
  Signal<> cancelled;  // 取消 tapped

  DisplayObject* okBtn = nullptr;
  DisplayObject* cancelBtn = nullptr;
  Text* question = nullptr;
};

}  // namespace zoo
