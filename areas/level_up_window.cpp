#include "areas/level_up_window.h"

#include <cmath>
#include <string>

#include "areas/area_page.h"
#include "areas/purchase_feedback.h"
#include "areas/window_looks.h"
#include "balance/area_table.h"
#include "kit/number_text.h"
#include "kit/texts.h"
#include "save/save_keys.h"

namespace zoo {

namespace {
constexpr T kCoinPrice = T::CoinPrice;
constexpr T kLevelCaption = T::LevelCaption;
// The header names the window by the button that opens it and the thing it sells.
constexpr T kCaption = T::LevelUpTitle;

// The price of the level after `level`, as the purchases since level 1 would have left it.
double progressionPrice(double initial, int level) {
  double p = initial;
  for (int l = 1; l < level && std::isfinite(p); ++l) p = roundHalfUp(p * levelPriceGrowth());
  return p;
}
}  // namespace

LevelUpWindow::LevelUpWindow(Runtime& rt, AreaPage& page) : PurchaseWindow(rt, page, "winLev") {
  placeLooks(tx(kCaption), "emoji/family", nullptr);
}

double LevelUpWindow::nextPrice(const SaveRecord& record) const {
  const AreaInfo& info = page_.info;
  double p = record.readReal(areaPriceKey(info.area));
  if (p < 0) p = -p;
  if (page_.aniLv == 1) {
    p = info.levelPrice;
  } else if (std::isnan(p) || p == 0) {
    // No usable stored price (a damaged record): rebuild the one the purchases would have left.
    p = progressionPrice(info.levelPrice, page_.aniLv);
  }
  return p;
}

void LevelUpWindow::opening() {
  so = SaveRecord::open(rt_);
  price = nextPrice(so);
}

void LevelUpWindow::setup() {
  if (!costTextField || !levelTextField) return;
  costTextField->text = txf(kCoinPrice, formatThousands(numberText(price)));
  levelTextField->text = txf(kLevelCaption, std::to_string(page_.aniLv));
}

void LevelUpWindow::buy() {
  if (!pay(price)) {
    showNotice();
    return;
  }
  price = roundHalfUp(price * levelPriceGrowth());
  so.writeReal(areaPriceKey(page_.area()), price);
  page_.aniLv += 1;
  page_.SetUP();
  page_.kyaku->gotoAndStop(page_.aniLv);
  setup();
  // The rate's text may not move at all (0.1 stays 0.1 for a while): the floating gain is
  // what tells the player the level was bought.
  feedback::purchased(page_, window_looks::kPriceCoinX, window_looks::kPriceCoinY,
                      feedback::levelGain(page_.info.factor), bayBtn);
}

}  // namespace zoo
