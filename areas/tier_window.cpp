/*
 * Fills the tier purchase panel from the page's tier and level, and carries out the purchase.
 * currentStep() turns the page's tier into the step for sale, or -1, and both setup() and buy()
 * start from it, so the price shown and the price charged belong to the same step. The constructor
 * only registers builders for the open state; each keeps a raw pointer to the look it hands over,
 * and closing() clears those pointers.
 */
#include "areas/tier_window.h"

#include <string>

#include "areas/area_page.h"
#include "areas/purchase_feedback.h"
#include "areas/tier_up_effect.h"
#include "balance/area_table.h"
#include "kit/number_text.h"
#include "kit/texts.h"
#include "kit/ui.h"

namespace zoo {

namespace {
constexpr int kEffectStart = 2;  // the tier-up effect's first celebration state
constexpr int kFirstAnimalStep = 0;
constexpr int kLastTier = 5;
constexpr T kCoinPrice = T::CoinPrice;
constexpr T kFirstAnimalTitle = T::FirstAnimalTitle;
constexpr T kFirstAnimalText = T::FirstAnimalEffect;
constexpr T kTierTitle = T::TierTitle;
constexpr const char* kNothingLeft = "---------";
// The effect of step t -> t+1, by t.
constexpr T kStepEffects[] = {kFirstAnimalText, T::TierEffect2, T::TierEffect10, T::TierEffect20, T::TierEffect100};
}  // namespace

TierWindow::TierWindow(Runtime& rt, AreaPage& page) : PurchaseWindow(rt, page, "winBer") {
  placeLooks("", "emoji/star", &greTextField);
  place(kOpen, kOpen, [this] {
    auto look = std::make_unique<window_looks::LockProgress>();
    look->visible = false;
    lockLook = look.get();
    return look;
  });
  place(kOpen, kOpen, [this] {
    auto badge = window_looks::makeTopBadge();
    badge->visible = false;
    topBadge = badge.get();
    return badge;
  });
}

// A negative step costs 0. A step above 4 must not be passed, since the index is not checked.
double TierWindow::stepPrice(int step) const {
  return step >= 0 ? page_.info.tierPrices[static_cast<size_t>(step)] : 0;
}

bool TierWindow::lockedByLevel(int step) const { return step > 0 && page_.aniLv < tierStepLevel(step); }

// At tier 5 nothing is left. In an area that is open from the start, tier 0 has nothing to sell
// either, because its price at index 0 is only a placeholder 0.
int TierWindow::currentStep() const {
  const int t = page_.effectiveTier();
  if (t < kFirstAnimalStep || t >= kLastTier) return -1;
  if (t == kFirstAnimalStep && page_.info.openAtStart) return -1;
  return t;
}

void TierWindow::closing() {
  greTextField = nullptr;
  lockLook = nullptr;
  topBadge = nullptr;
}

void TierWindow::setup() {
  if (!greTextField || !costTextField || !levelTextField || !bayBtn) return;
  const AreaInfo& info = page_.info;
  const int step = currentStep();
  if (step < 0) {
    greTextField->text = tx(info.maxTitle);
    costTextField->text = kNothingLeft;
    levelTextField->text = kNothingLeft;
    bayBtn->visible = false;
    if (topBadge) topBadge->visible = true;
    return;
  }
  greTextField->text =
      step == kFirstAnimalStep ? std::string(tx(kFirstAnimalTitle)) : txf(kTierTitle, std::to_string(step));
  costTextField->text = txf(kCoinPrice, formatThousands(numberText(info.tierPrices[static_cast<size_t>(step)])));
  const int needed = tierStepLevel(step);
  // Step 2 needs level 20, so at level 15 the buy button gives way to the lock reading 15/20.
  if (page_.aniLv < needed) {
    bayBtn->visible = false;
    levelTextField->text = txf(info.unlockWording, std::to_string(needed));
    if (lockLook) {
      lockLook->set(page_.aniLv, needed);
      lockLook->visible = true;
    }
  } else {
    levelTextField->text = tx(kStepEffects[step]);
  }
}

void TierWindow::buy() {
  const int step = currentStep();
  const double price = stepPrice(step);
  // The step is tested first, so pay() is not called with the price 0 that stands for no step.
  if (step < 0 || !pay(price)) {
    showNotice();
    return;
  }
  if (step == kFirstAnimalStep) {
    page_.aniLv = 1;
    page_.aniBer = 1;
    page_.berupBtn->visible = true;
    page_.levupBtn->visible = true;
    page_.gauge->visible = true;
    page_.seTextField->visible = true;
  } else {
    // Counted from the step, not from aniBer: an open area whose stored tier is 0 sells step 1 and
    // must land on tier 2, where adding one to the stored tier would give 1.
    page_.aniBer = step + 1;
    page_.berupBtn->visible = true;
    page_.levupBtn->visible = true;
  }
  WinC();
  page_.winTwitte->gotoAndPlay(kEffectStart);
  // Uses the step read before the purchase; calling currentStep() here would already give the next
  // one.
  const std::string gain = step == kFirstAnimalStep ? feedback::openingGain(page_.info.base, page_.info.factor)
                                                    : feedback::tierGain(step + 1);
  feedback::purchased(page_, window_looks::kPriceCoinX, window_looks::kPriceCoinY, gain, page_.berupBtn);
}

}  // namespace zoo
