#include "areas/level_up_window.h"

#include <cmath>
#include <string>

#include "areas/area_page.h"
#include "areas/area_table.h"
#include "areas/window_looks.h"
#include "game/game_screen.h"
#include "game/number_text.h"
#include "game/ui.h"
#include "save/save_keys.h"

namespace zoo {

namespace {
constexpr int kClosed = 1, kOpen = 2;
constexpr int kNoticeHidden = 1, kNoticeShown = 2;
constexpr double kPriceGrowth = 1.1;  // each level bought makes the next about 10 % dearer
constexpr const char* kCoinUnit = "金币";
constexpr const char* kLevelCaption = "集客力";
constexpr const char* kBuyKey = "bayBtnClick";
constexpr const char* kCloseKey = "Click_cmw";

// The price of the level after `level`, as the purchases since level 1 would have left it.
double progressionPrice(double initial, int level) {
  double p = initial;
  for (int l = 1; l < level && std::isfinite(p); ++l) p = roundHalfUp(p * kPriceGrowth);
  return p;
}
}  // namespace

// --- NoticeClip -------------------------------------------------------------------------

NoticeClip::NoticeClip() : Clip("husoku", 2) {
  place(kNoticeShown, kNoticeShown, [] { return window_looks::makeNoticeLook(); });
  place(kNoticeShown, kNoticeShown, [] { return std::make_unique<NoticeAutoClose>(); });
  // Never a tap target: the buy button below it stays usable while it shows.
  setHitArea(Rect{});
}

// --- NoticeAutoClose --------------------------------------------------------------------

NoticeAutoClose::NoticeAutoClose() : Clip("autoClose", kStates) {}

void NoticeAutoClose::onEnterState(int state) {
  if (state == 1) {
    play();
  } else if (state == kStates) {
    stop();
    if (Clip* notice = parentClip()) notice->gotoAndStop(kNoticeHidden);
  }
}

// --- LevelUpWindow ----------------------------------------------------------------------

LevelUpWindow::LevelUpWindow(Runtime& rt, AreaPage& page) : Clip("winLev", 2), rt_(rt), page_(page) {
  place(kOpen, kOpen, [] { return window_looks::makeDim(); });
  place(kOpen, kOpen, [] { return window_looks::makeFrame("提升集客力", "emoji/family"); });
  place(kOpen, kOpen, [this] {
    auto t = window_looks::makeCostText("costTextField");
    costTextField = t.get();
    return t;
  });
  place(kOpen, kOpen, [this] {
    auto t = window_looks::makeLineText("levelTextField");
    levelTextField = t.get();
    return t;
  });
  place(kOpen, kOpen, [this] {
    auto b = window_looks::makeBuyButton();
    bayBtn = b.get();
    return b;
  });
  place(kOpen, kOpen, [this] {
    auto b = window_looks::makeCloseButton();
    cmwind_btn = b.get();
    return b;
  });
  place(kOpen, kOpen, [this] {
    auto n = std::make_unique<NoticeClip>();
    husoku = n.get();
    return n;
  });
}

void LevelUpWindow::onEnterState(int state) {
  stop();
  if (state == kClosed) {
    flag = false;
    bayBtn = cmwind_btn = nullptr;
    costTextField = levelTextField = nullptr;
    husoku = nullptr;
    return;
  }
  parentObject = &page_;
  ppObject = page_.game();
  so = SaveRecord::open(rt_);
  flag = true;
  const AreaInfo& info = page_.info;
  price = so.readReal(areaPriceKey(info.area));
  if (price < 0) price = -price;
  if (page_.aniLv == 1) {
    price = info.levelPrice;
  } else if (std::isnan(price) || price == 0) {
    // No usable stored price (a damaged record): rebuild the one the purchases would have left.
    price = progressionPrice(info.levelPrice, page_.aniLv);
  }
  setup();
  cmwind_btn->click.attach(*this, kCloseKey, [this] { Click_cmw(); });
  bayBtn->click.attach(*this, kBuyKey, [this] { bayBtnClick(); });
}

void LevelUpWindow::setup() {
  if (!costTextField || !levelTextField) return;
  costTextField->text = formatThousands(numberText(price)) + kCoinUnit;
  levelTextField->text = kLevelCaption + std::to_string(page_.aniLv);
}

void LevelUpWindow::bayBtnClick() {
  if (currentState() != kOpen) return;
  bayBtn->press();
  playClickSound();
  GameScreen* game = ppObject;
  if (game && game->coin >= price) {
    game->coin -= price;
    price = roundHalfUp(price * kPriceGrowth);
    so.writeReal(areaPriceKey(page_.area()), price);
    so.flush();
    page_.aniLv += 1;
    page_.SetUP();
    page_.kyaku->gotoAndStop(page_.aniLv);
    setup();
  } else {
    husoku->gotoAndStop(kNoticeShown);
  }
}

void LevelUpWindow::Click_cmw() {
  if (cmwind_btn) cmwind_btn->press();
  playClickSound();
  WinC();
}

void LevelUpWindow::WinC() {
  if (!flag) return;
  showPageButtons();
  if (bayBtn) bayBtn->click.detach(*this, kBuyKey);
  if (cmwind_btn) cmwind_btn->click.detach(*this, kCloseKey);
  gotoAndStop(kClosed);
}

void LevelUpWindow::showPageButtons() { page_.showButtonsAfterWindow(); }

void LevelUpWindow::playClickSound() { ui::playClickSound(rt_); }

}  // namespace zoo
