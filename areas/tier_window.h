// TierWindow (winBer): the panel that sells the area's next multiplier tier, and on the
// locked areas its first animal. State 1 closed, state 2 open; a purchase closes it and
// starts the page's tier-up effect.
#pragma once

#include "engine/clip.h"
#include "engine/runtime.h"

namespace zoo {

class AreaPage;
class GameScreen;
class NoticeClip;
class Text;
namespace ui {
class PressButton;
}

class TierWindow : public Clip {
 public:
  TierWindow(Runtime& rt, AreaPage& page);

  bool flag = false;
  AreaPage* parentObject = nullptr;
  GameScreen* ppObject = nullptr;

  ui::PressButton* bayBtn = nullptr;
  ui::PressButton* cmwind_btn = nullptr;
  Text* greTextField = nullptr;
  Text* costTextField = nullptr;
  Text* levelTextField = nullptr;
  NoticeClip* husoku = nullptr;

  void setup();
  void bayBtnClick();
  void Click_cmw();
  void WinC();
  void playClickSound();

 protected:
  void onEnterState(int state) override;

 private:
  // The step for sale: the page's tier (areas 1-5 count a tier below 1 as 1); -1 when none is left.
  int currentStep() const;
  void showPageButtons();
  Runtime& rt_;
  AreaPage& page_;
};

}  // namespace zoo
