#include "game/nav_bar.h"

#include <cmath>

#include "app/app_root.h"
#include "app/info_panel.h"
#include "areas/area_page.h"
#include "areas/level_up_window.h"
#include "areas/purchase_feedback.h"
#include "areas/tier_window.h"
#include "balance/area_table.h"
#include "game/game_screen.h"
#include "game/video_button.h"
#include "kit/effects.h"
#include "kit/number_text.h"
#include "kit/texts.h"
#include "kit/ui.h"

namespace zoo {

namespace {
// The bar leaves the bottom 40 units free for the ad network's banner strip.
constexpr double kBarY = 862;
constexpr double kBarH = 58;
constexpr double kButtonH = 48;
// The arrows take taps a little beyond their drawing: a finger's width all round.
constexpr double kArrowW = 104, kArrowPadX = 10, kArrowPadY = 14;
constexpr const char* kLooksKey = "barLooks";
constexpr int kGuideBeatFrames = 31;  // the first taps' pointer bobs about once a second
constexpr const char* kBonusPrefix = "+";
constexpr T kCoinPrice = T::CoinPrice;
// The guide: a ring round the first useful button and an arrow bobbing above it.
constexpr const char* kGuideArrow = "▼";
constexpr double kGuidePad = 14, kGuideArrowSize = 56;
constexpr Color kGuideColor = 0xffb21fff;
const T kTips[] = {
    T::Tip1,
    T::Tip2,
    T::Tip3,
    T::Tip4,
};
}  // namespace

NavBar::NavBar(Runtime& rt, GameScreen& game) : Clip("st", GameScreen::kPages), rt_(rt), game_(game) {
  y = kBarY;
  auto bar = std::make_unique<Shape>(640, kBarH, ui::kWood, 0);
  bar->fillBottom = ui::kWoodDark;
  addChild(std::move(bar));
  auto trim = std::make_unique<Shape>(640, 6, 0xf3d9a4ff, 0);
  addChild(std::move(trim));
  const Rect arrowHit{-kArrowPadX, -kArrowPadY, kArrowW + 2 * kArrowPadX, kButtonH + 2 * kArrowPadY};
  auto right = std::make_unique<ui::PressButton>("rightBtn", "◀", kArrowW, kButtonH, ui::kBlueButton, 30);
  right->x = 14;
  right->y = 3;
  right->setHitArea(arrowHit);
  rightBtn = &add(std::move(right));
  auto left = std::make_unique<ui::PressButton>("leftBtn", "▶", kArrowW, kButtonH, ui::kBlueButton, 30);
  left->x = 640 - 14 - kArrowW;
  left->y = 3;
  left->setHitArea(arrowHit);
  leftBtn = &add(std::move(left));
  auto video = std::make_unique<VideoButton>();
  video->x = (640 - VideoButton::kWidth) / 2;
  video->y = 3;
  homeBtn = &add(std::move(video));
  // Which page is in view, between the video button and the arrows.
  auto txt = ui::makeText("pageText", "", 122, 0, 64, kBarH, 18, 0xffe9a8ff);
  pageText_ = txt.get();
  addChild(std::move(txt));
  buildGuide();
  so_ = SaveRecord::open(rt_);
  rt_.stage.enterFrame.attach(*this, kLooksKey, [this] { updateLooks(); });
}

void NavBar::buildGuide() {
  auto guide = std::make_unique<DisplayObject>();
  auto ring = std::make_unique<Shape>(10, 10, 0xffffff00, 5);
  ring->stroke = kGuideColor;
  ring->strokeWidth = 6;
  guideRing_ = &guide->add(std::move(ring));
  auto arrow = ui::makeText({}, kGuideArrow, -60, 0, 120, kGuideArrowSize + 8, kGuideArrowSize, kGuideColor);
  arrow->outline = ui::kWhite;
  arrow->outlineWidth = 4;
  guideArrow_ = &guide->add(std::move(arrow));
  // Only a sign: taps go through to the button it points at.
  guide->mouseEnabled = false;
  guide->setHitArea(Rect{});
  guide->visible = false;
  guide_ = &addChild(std::move(guide));
}

bool NavBar::nothingBought() const {
  for (int n = 1; n <= 15; ++n) {
    const AreaPage* a = game_.areaPage(n);
    if (!a) continue;
    if (a->aniLv > 1 || a->aniBer > 1) return false;
    if (!a->info.openAtStart && a->aniBer != 0) return false;
  }
  return true;
}

DisplayObject* NavBar::guideTarget() const {
  if (!nothingBought()) return nullptr;
  if (game_.p == 1) return leftBtn->onScreen() ? leftBtn : nullptr;
  AreaPage* a = game_.areaPage(game_.p - 1);
  if (!a || a->notOpened()) return nullptr;
  DisplayObject* target = nullptr;
  if (a->winLev && a->winLev->flag) {
    target = a->winLev->bayBtn;
  } else if (!(a->winBer && a->winBer->flag)) {
    target = a->levupBtn;
  }
  return target && target->onScreen() ? target : nullptr;
}

void NavBar::updateLooks() {
  // The video button's wait: the cool-down left, once the probe has answered.
  const bool networkKnown = rt_.stage.enterFrame.attached(game_, "timeOver");
  const double last = so_.readReal("videocdtime");
  const double left = GameScreen::kVideoCooldownMs - (rt_.clock.wallMs() - (std::isnan(last) ? 0 : last));
  homeBtn->setWaiting(networkKnown, left);

  DisplayObject* target = guideTarget();
  Rect b;
  if (!target || !target->localBounds(b)) {
    guide_->visible = false;
    return;
  }
  // The target's box on the stage, then in the bar's own space.
  double x0, y0, x1, y1, ox, oy;
  target->localToGlobal(b.x, b.y, x0, y0);
  target->localToGlobal(b.x + b.w, b.y + b.h, x1, y1);
  localToGlobal(0, 0, ox, oy);
  const double beat = fx::beat(rt_.stage.frame(), kGuideBeatFrames);
  const double pad = kGuidePad + 4 * beat;
  guideRing_->x = x0 - ox - pad;
  guideRing_->y = y0 - oy - pad;
  guideRing_->w = x1 - x0 + 2 * pad;
  guideRing_->h = y1 - y0 + 2 * pad;
  guideRing_->radius = guideRing_->h / 2;
  guideArrow_->x = (x0 + x1) / 2 - ox - guideArrow_->w / 2;
  guideArrow_->y = y0 - oy - pad - guideArrow_->h - 4 + 10 * beat;
  // In a window the line above the buy button is the level or the price's meaning: the ring
  // alone points there, so that nothing stands over those words.
  guideArrow_->visible = target->name != "bayBtn";
  guide_->visible = true;
}

void NavBar::bonusCredited(double coins) {
  feedback::credited(game_, *homeBtn, kBonusPrefix + txf(kCoinPrice, formatThousands(numberText(coins))));
}

bool NavBar::guideShown() const { return guide_->visible; }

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
