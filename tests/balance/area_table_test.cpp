// The per-area table: the tier price table must follow the two rules it was made from.
#include <gtest/gtest.h>

#include <string>

#include "balance/area_table.h"

namespace zoo {
namespace {

// Areas 1-5: steps 1->2 .. 4->5 cost B, 100 B, 1,000 B, 10,000 B with B doubling from 1,000.
TEST(AreaTable, OpenAreasTierPricesFollowTheirBase) {
  double base = 1'000;
  for (int area = 1; area <= 5; ++area, base *= 2) {
    const AreaInfo& info = areaInfo(area);
    SCOPED_TRACE(area);
    EXPECT_TRUE(info.openAtStart);
    EXPECT_EQ(info.tierPrices[1], base);
    EXPECT_EQ(info.tierPrices[2], 100 * base);
    EXPECT_EQ(info.tierPrices[3], 1'000 * base);
    EXPECT_EQ(info.tierPrices[4], 10'000 * base);
  }
}

// Areas 6-15: the first animal costs P, the tier steps 10 P .. 10,000 P; P starts at 48,000
// and grows alternately four- and threefold from one area to the next.
TEST(AreaTable, LockedAreasTierPricesFollowTheirChain) {
  double p = 48'000;
  for (int area = 6; area <= 15; ++area) {
    const AreaInfo& info = areaInfo(area);
    SCOPED_TRACE(area);
    EXPECT_FALSE(info.openAtStart);
    double expected = p;
    for (double price : info.tierPrices) {
      EXPECT_EQ(price, expected);
      expected *= 10;
    }
    p *= (area % 2 == 0) ? 4 : 3;
  }
  EXPECT_EQ(areaInfo(15).tierPrices[4], 39'813'120'000'000.0);
}

// The built-in balance is the table's numbers, and it is the one in force in the game.
TEST(AreaTable, TheBuiltInBalanceIsTheTable) {
  const Balance& b = Balance::builtIn();
  EXPECT_TRUE(balance() == b);
  for (int area = 1; area <= kAreas; ++area) {
    SCOPED_TRACE(area);
    const AreaInfo& info = areaInfo(area);
    EXPECT_EQ(b.area(area).base, info.base);
    EXPECT_EQ(b.area(area).factor, info.factor);
    EXPECT_EQ(b.area(area).levelPrice, info.levelPrice);
    EXPECT_EQ(b.area(area).tierPrices, info.tierPrices);
  }
  EXPECT_EQ(levelPriceGrowth(), 1.1);
  EXPECT_EQ(b.tierMultipliers, (std::array<double, 6>{0, 1, 2, 10, 20, 100}));
  EXPECT_EQ(b.tierStepLevels, (std::array<int, 5>{0, 10, 20, 100, 200}));
  // A few of the game's numbers, written out by hand.
  EXPECT_EQ(areaInfo(1).base, 0.1);
  EXPECT_EQ(areaInfo(15).base, 1620);
  EXPECT_EQ(areaInfo(15).factor, 1.05);
  EXPECT_EQ(areaInfo(11).levelPrice, 3100);
  EXPECT_EQ(areaInfo(15).levelPrice, 6900);
}

// A replaced balance changes the numbers the pages read, not the names and pictures, and
// the built-in one comes back whole.
TEST(AreaTable, AReplacedBalanceIsWhatAreaInfoGives) {
  Balance b = Balance::builtIn();
  b.area(7).base = 9;
  b.area(7).tierPrices[0] = 1;
  b.levelGrowth = 1.2;
  b.tierMultipliers[5] = 50;
  b.tierStepLevels[1] = 5;
  useBalance(b);
  EXPECT_EQ(areaInfo(7).base, 9);
  EXPECT_EQ(areaInfo(7).tierPrices[0], 1);
  EXPECT_EQ(std::string(tx(areaInfo(7).name, Lang::Zh)), "鳄鱼沼泽");
  EXPECT_EQ(levelPriceGrowth(), 1.2);
  EXPECT_EQ(tierMultiplier(5), 50);
  EXPECT_EQ(tierStepLevel(1), 5);
  useBalance(Balance::builtIn());
  EXPECT_TRUE(balance() == Balance::builtIn());
  EXPECT_EQ(areaInfo(7).base, 2.3);
  EXPECT_EQ(tierMultiplier(5), 100);
}

}  // namespace
}  // namespace zoo
