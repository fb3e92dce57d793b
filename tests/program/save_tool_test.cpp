/*
 * Feeds KEY=VALUE texts to the save tool's parser and checks which are accepted, what type the
 * value gets and what a refusal says. The level limits that the parser enforces are checked apart
 * from it, by walking the price series of each area up to the largest coin total. The last test
 * goes through the calls that write, list and read a record, on a store in memory that counts its
 * flushes. A list of assignments is applied as a whole or not at all.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "balance/area_table.h"
#include "kit/number_text.h"
#include "program/save_tool.h"
#include "record/memory_store.h"

namespace zoo {
namespace {

// StoreValue is a variant, so comparing two of them compares the type as well as the number:
// "ani3ber=5" has to give an integer, and "coin=1200" a double. In the refused rows the value
// column is just a filler and is not looked at.
TEST(SaveTool, AssignmentsAreTypedByTheKeysTable) {
  struct Case {
    const char* text;
    bool ok;
    StoreValue value;
  };
  const Case cases[] = {
      {"ft=true", true, true},
      {"ft=0", true, false},
      {"ft=yes", false, false},
      {"oldtime=1700000000", true, std::int64_t{1700000000}},
      {"oldtime=1.5", false, false},
      {"ani3Lv=-1", false, false},
      {"ani3ber=6", false, false},
      {"ani3ber=5", true, std::int64_t{5}},
      {"coin=-1200", false, false},  // the game reads it as 1200; the tool writes what the game holds
      {"coin=1200", true, 1200.0},
      {"gest=nan", false, false},
      {"gest=-5", false, false},
      {"gest=123.4", true, 123.4},
      {"videocdtime=1e3", true, 1000.0},
      {"nosuchkey=1", false, false},
      {"=1", false, false},
      {"coin", false, false},
  };
  for (const auto& c : cases) {
    std::string key, error;
    StoreValue v;
    EXPECT_EQ(parseSaveAssignment(c.text, key, v, error), c.ok) << c.text << " " << error;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    } else {
      EXPECT_FALSE(error.empty()) << c.text;
    }
  }
}

// Most limits are tried on both sides, as with 344 and 345 for ani1Lv, and they differ by key:
// ani15Lv ends at 294. The coin limit 9007199254740992 is 2 to the 53rd, up to which a double
// holds each whole number exactly.
TEST(SaveTool, EachKeyTakesTheRangeTheGameCanHold) {
  const struct {
    const char* text;
    bool ok;
    const char* message;  // a piece of the refusal
  } cases[] = {
      // Once the area's rate, this level showed "到场者Infinity人" and jumped to the ending.
      {"ani1Lv=2147483647", false, "ani1Lv is a whole number from 0 to 344"},
      {"ani1Lv=344", true, ""},
      {"ani1Lv=345", false, "from 0 to 344"},
      {"ani15Lv=294", true, ""},
      {"ani15Lv=295", false, "from 0 to 294"},
      {"coin=0.5", false, "coin is a whole number of coins from 0 to 9007199254740992, got '0.5'"},
      {"coin=1e308", false, "got '1e308'"},
      {"coin=1e-400", false, "coin is a whole number of coins from 0"},  // was "is a finite number"
      {"coin=9007199254740992", true, ""},
      {"coin=1e12", true, ""},
      {"coin=0", true, ""},
      // A price below the first one made every later level free.
      {"ani1coin=0.1", false, "ani1coin is a whole number of coins from 60 to 9007199254740992"},
      {"ani1coin=59", false, "first price is 60"},
      {"ani1coin=60", true, ""},
      {"ani10coin=9299", false, "from 9300"},
      {"ani11coin=3100", true, ""},
      {"gest=0.33", true, ""},
      {"gest=1e300", false, "gest is a number from 0 to 9007199254740992"},
      {"oldtime=253402300800", false, "from 0 to 253402300799"},
      {"videocdtime=-1", false, "videocdtime is a number from 0"},
      {"videocdtime=1700000000033.3333", true, ""},
      {"ani2ber=6", false, "from 0 to 5"},
  };
  for (const auto& c : cases) {
    std::string key, error;
    StoreValue v;
    EXPECT_EQ(parseSaveAssignment(c.text, key, v, error), c.ok) << c.text << " " << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(SaveTool, TheLastLevelIsTheFirstWhosePriceNoCoinTotalPays) {
  for (int area = 1; area <= kAreaCount; ++area) {
    const int last = maxAreaLevel(area);
    // Walk the level-up window's prices from level 1 to the last level.
    double price = areaInfo(area).levelPrice;
    // At the top of each round price belongs to level, and the last line moves it on to the next,
    // so after the loop it is the price at last. From a first price of 60 the walk goes to 66,
    // then to 72.6, rounded to 73.
    for (int level = 1; level < last; ++level) {
      EXPECT_LE(price, kMaxWholeCoins) << "area " << area << " level " << level;
      price = roundHalfUp(price * 1.1);
    }
    EXPECT_GT(price, kMaxWholeCoins) << "area " << area;
  }
}

TEST(SaveTool, ABadAssignmentLeavesTheRecordUntouched) {
  MemoryStore store;
  store.set("coin", 5.0);
  std::string error;
  // The good assignment comes first on purpose: coin must still be 5 afterwards, so the list has
  // to be checked to its end before anything is stored.
  EXPECT_FALSE(setRecordKeys(store, {"coin=100", "ani1Lv=x"}, error));
  EXPECT_EQ(std::get<double>(*store.get("coin")), 5.0);
  EXPECT_EQ(store.flushCount(), 0);
  EXPECT_TRUE(setRecordKeys(store, {"coin=100", "ani1Lv=3"}, error));
  // Two assignments, one flush.
  EXPECT_EQ(store.flushCount(), 1);
  std::ostringstream list;
  listRecord(store, list);
  // The double 100 is printed without a decimal point, and coin stands before ani1Lv, so the
  // listing is not alphabetical.
  EXPECT_EQ(list.str(), "coin=100\nani1Lv=3\n");
  std::ostringstream one;
  EXPECT_TRUE(getRecordKey(store, "ani1Lv", one, error));
  EXPECT_EQ(one.str(), "3\n");
  // A key that is not in the record is refused rather than printed with a default.
  EXPECT_FALSE(getRecordKey(store, "ani2Lv", one, error));
}

}  // namespace
}  // namespace zoo
