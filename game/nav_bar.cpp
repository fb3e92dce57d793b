#include "game/nav_bar.h"

#include "app/app_root.h"
#include "app/info_panel.h"
#include "areas/area_page.h"
#include "areas/level_up_window.h"
#include "areas/tier_window.h"
#include "game/game_screen.h"
#include "kit/ui.h"
#include "game/video_button.h"
#include "kit/texts.h"

namespace zoo {

namespace {
// The bar leaves the bottom 40 units free for the ad network's banner strip.
constexpr double kBarY = 862;
constexpr double kBarH = 58;
constexpr double kButtonH = 48;
const T kTips[] = {
    T::Tip1,
    T::Tip2,
    T::Tip3,
    T::Tip4,
};
}  // namespace

NavBar::NavBar(Runtime& /*rt*/, GameScreen& game) : Clip("st", GameScreen::kPages), game_(game) {
  y = kBarY;
  auto bar = std::make_unique<Shape>(640, kBarH, ui::kWood, 0);
  bar->fillBottom = ui::kWoodDark;
  addChild(std::move(bar));
  auto trim = std::make_unique<Shape>(640, 6, 0xf3d9a4ff, 0);
  addChild(std::move(trim));
  auto right = std::make_unique<ui::PressButton>("rightBtn", "◀", 104, kButtonH, ui::kBlueButton, 30);
  right->x = 14;
  right->y = 3;
  rightBtn = &add(std::move(right));
  auto left = std::make_unique<ui::PressButton>("leftBtn", "▶", 104, kButtonH, ui::kBlueButton, 30);
  left->x = 640 - 14 - 104;
  left->y = 3;
  leftBtn = &add(std::move(left));
  auto video = std::make_unique<VideoButton>();
  video->x = (640 - VideoButton::kWidth) / 2;
  video->y = 3;
  homeBtn = &add(std::move(video));
  // Which page is in view, between the video button and the arrows.
  auto txt = ui::makeText("pageText", "", 122, 0, 64, kBarH, 18, 0xffe9a8ff);
  pageText_ = txt.get();
  addChild(std::move(txt));
}

void NavBar::closeWindowsOf(int page) {
  if (page < 2 || page > GameScreen::kPages) return;
  AreaPage* a = pObject ? pObject->areaPage(page - 1) : nullptr;
  if (!a) return;
  if (a->winLev && a->winLev->flag) a->winLev->WinC();
  if (a->winBer && a->winBer->flag) a->winBer->WinC();
}

void NavBar::onEnterState(int s) {
  if (s == 1) {
    parentObject = game_.parentObject;
    pObject = &game_;
    stop();
  }
  if (s == 1) {
    rightBtn->visible = false;
  } else if (s == GameScreen::kPages) {
    leftBtn->visible = false;
  } else {
    leftBtn->visible = true;
    rightBtn->visible = true;
  }
  ++i;
  if (i >= kTipEvery) {
    i = 0;
    if (parentObject && parentObject->cm1) {
      parentObject->cm1->setMessage(tx(kTips[tipIndex_++ % 4]));
      parentObject->cm1->gotoAndStop(2);
    }
  }
  closeWindowsOf(s - 1);
  closeWindowsOf(s + 1);
  pageText_->text = std::to_string(s) + "/16";
}

}  // namespace zoo
