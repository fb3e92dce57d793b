// The per-area table: the tier price table must follow the two rules it was made from.
#include <gtest/gtest.h>

#include "areas/area_table.h"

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

}  // namespace
}  // namespace zoo
