// NavBar (st): the navigation bar, one state per page. Entering a state shows the arrows
// for that page, counts page changes (every twentieth brings up the root's tip panel cm1)
// and closes any purchase window still open on the neighbouring pages.
#pragma once

#include "engine/clip.h"
#include "engine/runtime.h"
#include "save/save_record.h"

namespace zoo {

class AppRoot;
class GameScreen;
class Shape;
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

  // The video bonus was credited: its coins fly into the coin read-out.
  void bonusCredited(double coins);
  // The guide to the first useful tap (the next-page arrow, then 升级) is showing.
  bool guideShown() const;
  DisplayObject* guideTarget() const;

 protected:
  void onEnterState(int state) override;

 private:
  void closeWindowsOf(int page);
  void buildGuide();
  // Our own looks, every frame: the video button's wait and the guide.
  void updateLooks();
  // Nothing has been bought in this zoo yet: every area at level 1 (and tier 1, or not opened).
  bool nothingBought() const;
  Runtime& rt_;
  GameScreen& game_;
  SaveRecord so_;
  DisplayObject* guide_ = nullptr;
  Shape* guideRing_ = nullptr;
  Text* guideArrow_ = nullptr;
  Text* pageText_ = nullptr;
  int tipIndex_ = 0;
};

}  // namespace zoo
