// Halves upward, exactly: floor(v + 0.5) rounds v + 0.5 to a double first, which moves an odd
// whole number from 2^52 up by one and takes the double just below 0.5 up to 1.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "areas/area_page.h"
#include "kit/number_text.h"
#include "tests/harness/game_harness.h"

namespace zoo {
namespace {

TEST(ExactRounding, AWholeValueStaysAndOnlyTheFractionDecides) {
  const double two52 = 4'503'599'627'370'496.0;
  struct Case {
    const char* what;
    double in, whole;
  };
  const Case cases[] = {
      {"2^52 + 1, odd and whole", two52 + 1, two52 + 1},
      {"2^53 - 1", 2 * two52 - 1, 2 * two52 - 1},
      {"a price of 4,100,000,000,000,001 raised by 10 %", 4'100'000'000'000'001.0 * 1.1, 4'100'000'000'000'001.0 * 1.1},
      {"2^51 + 0.5, a half", two52 / 2 + 0.5, two52 / 2 + 1},
      {"the double below 0.5", 0.49999999999999994, 0},
      {"-0.5", -0.5, 0},
      {"-2.5", -2.5, -2},
      {"-1234.5000001", -1234.5000001, -1235},
      {"-1234.4999999", -1234.4999999, -1234},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(roundHalfUp(c.in), c.whole) << c.what;
  }
  // Hundredths of a value whose hundred-fold is an odd whole number above 2^52.
  const double rate = (two52 + 1) / 100;
  EXPECT_EQ(roundHundredths(rate), (rate * 100) / 100);
}

TEST(ExactRounding, TheLastAreaAtLevel399AndTier5ReadsItsRateRoundedOnce) {
  testing::GameHarness h;
  auto so = h.save();
  so.writeInt("oldtime", h.nowSeconds());
  so.writeInt("tim4", h.nowSeconds());
  so.writeInt("ani1Lv", 1);
  so.writeInt("ani15Lv", 399);
  so.writeInt("ani15ber", 5);
  GameScreen& g = h.bootIntoGame();
  const std::string shown = numberText(g.areaPage(15)->cc);
  EXPECT_TRUE(shown.ends_with("678.81")) << shown;
}

}  // namespace
}  // namespace zoo
