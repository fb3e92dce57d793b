// PurchaseWindow: what the two purchase windows of an area have in common. State 1 is closed,
// state 2 open. Open, it dims the page and shows the panel with a price, a line under it, the
// buy button, the close button and the not-enough-coins notice; closing it gives the page its
// buttons back. Each window says what is for sale (setup) and what a purchase does (buy).
#pragma once

#include <string>

#include "engine/clip.h"
#include "engine/runtime.h"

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

class PurchaseWindow : public Clip {
 public:
  static constexpr int kClosed = 1, kOpen = 2;

  bool flag = false;  // true while open
  AreaPage* parentObject = nullptr;
  GameScreen* ppObject = nullptr;

  // Children of the open state (nullptr while closed).
  ui::PressButton* bayBtn = nullptr;
  ui::PressButton* cmwind_btn = nullptr;
  Text* costTextField = nullptr;
  Text* levelTextField = nullptr;
  NoticeClip* husoku = nullptr;

  // Writes what is for sale into the open panel.
  virtual void setup() = 0;
  // The buy button: only while open; the purchase itself is the window's own.
  void bayBtnClick();
  void Click_cmw();
  // Closes the window if it is open, handing the page its buttons back.
  void WinC();
  void playClickSound();

 protected:
  PurchaseWindow(Runtime& rt, AreaPage& page, std::string name);

  // Places the open state's looks, back to front: the dimmed page, the panel with caption and
  // icon in its header, the header text greTextField kept in `title` (none when nullptr), the
  // price, the line under it, the buttons and the notice.
  void placeLooks(const std::string& caption, const char* icon, Text** title);
  void onEnterState(int state) override;
  // Called as the window opens, before setup; and as it closes.
  virtual void opening() {}
  virtual void closing() {}
  // What the buy button does once pressed in the open window.
  virtual void buy() = 0;
  // Takes `price` from the game's coins; false (and nothing taken) when they do not reach it.
  bool pay(double price);
  void showNotice();

  Runtime& rt_;
  AreaPage& page_;
};

}  // namespace zoo
