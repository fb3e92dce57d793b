#include "areas/tier_window.h"

#include <string>

#include "areas/area_page.h"
#include "areas/area_table.h"
#include "areas/level_up_window.h"
#include "areas/tier_up_effect.h"
#include "areas/window_looks.h"
#include "game/game_screen.h"
#include "game/number_text.h"
#include "game/ui.h"

namespace zoo {

namespace {
constexpr int kClosed = 1, kOpen = 2;
constexpr int kNoticeShown = 2;
constexpr int kEffectStart = 2;  // the tier-up effect's first celebration state
constexpr int kFirstAnimalStep = 0;
constexpr int kLastTier = 5;
constexpr const char* kCoinUnit = "金币";
constexpr const char* kFirstAnimalTitle = "动物追加";
constexpr const char* kFirstAnimalText = "追加了新动物。";
constexpr const char* kTierTitle = "等级";
constexpr const char* kLockedPrefix = "集客力";
constexpr const char* kNothingLeft = "---------";
// The effect of step t -> t+1, by t.
constexpr const char* kStepEffects[] = {kFirstAnimalText, "秒间集客数2倍", "秒间集客数10倍", "秒间集客数20倍",
                                        "秒间集客数100倍"};
constexpr const char* kBuyKey = "bayBtnClick";
constexpr const char* kCloseKey = "Click_cmw";
}  // namespace

TierWindow::TierWindow(Runtime& rt, AreaPage& page) : Clip("winBer", 2), rt_(rt), page_(page) {
  place(kOpen, kOpen, [] { return window_looks::makeDim(); });
  place(kOpen, kOpen, [] { return window_looks::makeFrame("", "emoji/star"); });
  place(kOpen, kOpen, [this] {
    auto t = window_looks::makeTitleText("greTextField");
    greTextField = t.get();
    return t;
  });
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

int TierWindow::currentStep() const {
  const int t = page_.effectiveTier();
  if (t < kFirstAnimalStep || t >= kLastTier) return -1;
  if (t == kFirstAnimalStep && page_.info.openAtStart) return -1;
  return t;
}

void TierWindow::onEnterState(int state) {
  stop();
  if (state == kClosed) {
    flag = false;
    bayBtn = cmwind_btn = nullptr;
    greTextField = costTextField = levelTextField = nullptr;
    husoku = nullptr;
    return;
  }
  parentObject = &page_;
  ppObject = page_.game();
  flag = true;
  setup();
  cmwind_btn->click.attach(*this, kCloseKey, [this] { Click_cmw(); });
  bayBtn->click.attach(*this, kBuyKey, [this] { bayBtnClick(); });
}

void TierWindow::setup() {
  if (!greTextField || !costTextField || !levelTextField || !bayBtn) return;
  const AreaInfo& info = page_.info;
  const int step = currentStep();
  if (step < 0) {
    greTextField->text = info.maxTitle;
    costTextField->text = kNothingLeft;
    levelTextField->text = kNothingLeft;
    bayBtn->visible = false;
    return;
  }
  greTextField->text = step == kFirstAnimalStep ? kFirstAnimalTitle : kTierTitle + std::to_string(step);
  costTextField->text = formatThousands(numberText(info.tierPrices[static_cast<size_t>(step)])) + kCoinUnit;
  const int needed = tierStepLevel(step);
  if (page_.aniLv < needed) {
    bayBtn->visible = false;
    levelTextField->text = kLockedPrefix + std::to_string(needed) + info.unlockWording;
  } else {
    levelTextField->text = kStepEffects[step];
  }
}

void TierWindow::bayBtnClick() {
  if (currentState() != kOpen) return;
  bayBtn->press();
  playClickSound();
  const int step = currentStep();
  GameScreen* game = ppObject;
  const double price = step >= 0 ? page_.info.tierPrices[static_cast<size_t>(step)] : 0;
  if (step < 0 || !game || !(game->coin >= price)) {
    husoku->gotoAndStop(kNoticeShown);
    return;
  }
  game->coin -= price;
  if (step == kFirstAnimalStep) {
    page_.aniLv = 1;
    page_.aniBer = 1;
    page_.berupBtn->visible = true;
    page_.levupBtn->visible = true;
    page_.gauge->visible = true;
    page_.seTextField->visible = true;
  } else {
    page_.aniBer = step + 1;
    page_.berupBtn->visible = true;
    page_.levupBtn->visible = true;
  }
  WinC();
  page_.winTwitte->gotoAndPlay(kEffectStart);
}

void TierWindow::Click_cmw() {
  if (cmwind_btn) cmwind_btn->press();
  playClickSound();
  WinC();
}

void TierWindow::WinC() {
  if (!flag) return;
  showPageButtons();
  if (bayBtn) bayBtn->click.detach(*this, kBuyKey);
  if (cmwind_btn) cmwind_btn->click.detach(*this, kCloseKey);
  gotoAndStop(kClosed);
}

void TierWindow::showPageButtons() { page_.showButtonsAfterWindow(); }

void TierWindow::playClickSound() { ui::playClickSound(rt_); }

}  // namespace zoo
