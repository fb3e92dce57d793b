#include "areas/level_up_window.h"

#include <cmath>
#include <string>

#include "areas/area_page.h"
#include "areas/area_table.h"
#include "kit/number_text.h"
#include "kit/texts.h"
#include "save/save_keys.h"

namespace zoo {

namespace {
constexpr double kPriceGrowth = 1.1;  // each level bought makes the next about 10 % dearer
constexpr T kCoinPrice = T::CoinPrice;
constexpr T kLevelCaption = T::LevelCaption;

// The price of the level after `level`, as the purchases since level 1 would have left it.
double progressionPrice(double initial, int level) {
  double p = initial;
  for (int l = 1; l < level && std::isfinite(p); ++l) p = roundHalfUp(p * kPriceGrowth);
  return p;
}
}  // namespace

LevelUpWindow::LevelUpWindow(Runtime& rt, AreaPage& page) : PurchaseWindow(rt, page, "winLev") {
  placeLooks(tx(T::LevelUpTitle), "emoji/family", nullptr);
}

void LevelUpWindow::opening() {
  so = SaveRecord::open(rt_);
  const AreaInfo& info = page_.info;
  price = so.readReal(areaPriceKey(info.area));
  if (price < 0) price = -price;
  if (page_.aniLv == 1) {
    price = info.levelPrice;
  } else if (std::isnan(price) || price == 0) {
    // No usable stored price (a damaged record): rebuild the one the purchases would have left.
    price = progressionPrice(info.levelPrice, page_.aniLv);
  }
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
  price = roundHalfUp(price * kPriceGrowth);
  so.writeReal(areaPriceKey(page_.area()), price);
  so.flush();
  page_.aniLv += 1;
  page_.SetUP();
  page_.kyaku->gotoAndStop(page_.aniLv);
  setup();
}

}  // namespace zoo
