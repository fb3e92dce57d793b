/*
 * Checks how doubles become text and how they are rounded, using tables of inputs with exact
 * expected results. Grouping works on text rather than on a number, so the first test passes it
 * what the plain conversion produced, while the last hands it strings directly. Rounded doubles
 * are compared for exact equality, with no tolerance.
 */
#include <gtest/gtest.h>

#include "kit/number_text.h"

namespace zoo {
namespace {

TEST(NumberText, PlainShortestDecimalsWithThousandsSeparators) {
  struct Case {
    double value;
    const char* plain;
    const char* grouped;
  };
  // Negative zero must lose its sign: -0.0 reads "0", not "-0".
  const Case cases[] = {
      {0, "0", "0"},
      {-0.0, "0", "0"},
      {12, "12", "12"},
      {1234567.5, "1234567.5", "1,234,567.5"},
      {-1234, "-1234", "-1,234"},
      {-1, "-1", "-1"},
      {0.5, "0.5", "0.5"},
      {0.1, "0.1", "0.1"},
      {1234.57, "1234.57", "1,234.57"},
      {2941467996.66, "2941467996.66", "2,941,467,996.66"},
      {10'000'000'000.0, "10000000000", "10,000,000,000"},
      {39'813'120'000'000.0, "39813120000000", "39,813,120,000,000"},
      {3000000000.7, "3000000000.7", "3,000,000,000.7"},
      {1e21, "1000000000000000000000", "1,000,000,000,000,000,000,000"},  // never an exponent
      {0.1 + 0.2, "0.30000000000000004", "0.30000000000000004"},          // shortest that reads back
  };
  for (const auto& c : cases) {
    EXPECT_EQ(numberText(c.value), c.plain) << c.plain;
    EXPECT_EQ(formatThousands(numberText(c.value)), c.grouped) << c.plain;
  }
}

TEST(NumberText, RoundingTakesHalvesUpward) {
  struct Case {
    double in, whole, hundredths;
  };
  // A half moves toward positive infinity, not away from zero: 2.5 gives 3 but -2.5 gives -2.
  // Likewise 0.005 is half a hundredth and becomes 0.01.
  const Case cases[] = {
      {2.5, 3, 2.5},       {-2.5, -2, -2.5},          {0.004, 0, 0},
      {0.005, 0, 0.01},    {1234.567, 1235, 1234.57}, {10'000'000'000.5, 10'000'000'001, 10'000'000'000.5},
      {123.4, 123, 123.4}, {170.5, 171, 170.5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(roundHalfUp(c.in), c.whole) << c.in;
    EXPECT_EQ(roundHundredths(c.in), c.hundredths) << c.in;
  }
}

TEST(NumberText, GroupingLeavesSignAndDecimalsAlone) {
  EXPECT_EQ(formatThousands("1234567.1234567"), "1,234,567.1234567");
  // The sign does not count as a digit, so three digits after it get no comma.
  EXPECT_EQ(formatThousands("-999"), "-999");
  EXPECT_EQ(formatThousands("-1000.5"), "-1,000.5");
  EXPECT_EQ(formatThousands(""), "");
}

}  // namespace
}  // namespace zoo
