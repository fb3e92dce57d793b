// LevelUpWindow (winLev): the panel that sells one level of an area at a time. State 1 is
// closed, state 2 open; the window stays open after a purchase.
#pragma once

#include "engine/clip.h"
#include "engine/runtime.h"
#include "save/save_record.h"

namespace zoo {

class AreaPage;
class GameScreen;
class Text;
namespace ui {
class PressButton;
}

// The not-enough-coins notice: state 1 nothing, state 2 the notice with its auto-close.
class NoticeClip : public Clip {
 public:
  NoticeClip();
};

// Placed on the notice's state 2: plays 20 states, then sends the notice back to state 1.
class NoticeAutoClose : public Clip {
 public:
  static constexpr int kStates = 20;
  NoticeAutoClose();

 protected:
  void onEnterState(int state) override;
};

class LevelUpWindow : public Clip {
 public:
  LevelUpWindow(Runtime& rt, AreaPage& page);

  bool flag = false;
  AreaPage* parentObject = nullptr;
  GameScreen* ppObject = nullptr;
  SaveRecord so;
  double price = 0;  // aniNcoin: the price of the next level

  // Children of the open state (nullptr while closed).
  ui::PressButton* bayBtn = nullptr;
  ui::PressButton* cmwind_btn = nullptr;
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
  void showPageButtons();
  Runtime& rt_;
  AreaPage& page_;
};

}  // namespace zoo
