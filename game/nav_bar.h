// NavBar (st): the navigation bar, one state per page. Entering a state shows the arrows
// for that page, counts page changes (every twentieth brings up the root's tip panel cm1)
// and closes any purchase window still open on the neighbouring pages.
#pragma once

#include "engine/clip.h"
#include "engine/runtime.h"

namespace zoo {

class AppRoot;
class GameScreen;
class Text;
class VideoButton;
namespace ui {
class PressButton;
}

class NavBar : public Clip {
 public:
  static constexpr int kTipEvery = 20;
  NavBar(Runtime& rt, GameScreen& game);

  ui::PressButton* leftBtn = nullptr;   // next page (the pages slide left)
  ui::PressButton* rightBtn = nullptr;  // previous page
  VideoButton* homeBtn = nullptr;
  AppRoot* parentObject = nullptr;
  GameScreen* pObject = nullptr;
  int i = 0;

 protected:
  void onEnterState(int state) override;

 private:
  void closeWindowsOf(int page);
  GameScreen& game_;
  Text* pageText_ = nullptr;
  int tipIndex_ = 0;
};

}  // namespace zoo
