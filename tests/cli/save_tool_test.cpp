/*
 * Text from the command line is turned into typed save values and program options, and these
 * checks fix what is accepted and what is refused. Single assignments go through the parser alone,
 * then a batch goes through the record writer into a MemoryStore, whose flush count shows when
 * anything was committed. The last test runs whole argument lists through the option parser, where
 * a refusal is a non-empty error text.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/cli/options.h"
#include "platform/cli/save_tool.h"
#include "platform/store/memory_store.h"

namespace zoo {
namespace {

TEST(SaveTool, AssignmentsAreTypedByTheKeysTable) {
  struct Case {
    const char* text;
    bool ok;
    StoreValue value;
  };
  // The third column of a refused row is a filler and is not compared. Limits belong to the key:
  // coin takes -1200 while gest refuses -5, and ani3ber takes 5 but not 6.
  const Case cases[] = {
      {"ft=true", true, true},
      {"ft=0", true, false},
      {"ft=yes", false, false},
      {"oldtime=1700000000", true, std::int64_t{1700000000}},
      {"oldtime=1.5", false, false},
      {"ani3Lv=-1", false, false},
      {"ani3ber=6", false, false},
      {"ani3ber=5", true, std::int64_t{5}},
      {"coin=-1200", true, -1200.0},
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
      // The kind of value counts as well as its number: an integer 5 does not equal a double 5.0.
      EXPECT_EQ(v, c.value) << c.text;
    } else {
      EXPECT_FALSE(error.empty()) << c.text;
    }
  }
}

TEST(SaveTool, ABadAssignmentLeavesTheRecordUntouched) {
  MemoryStore store;
  store.set("coin", 5.0);
  std::string error;
  // The good assignment stands first on purpose: a writer that stored while parsing would leave
  // coin at 100.
  EXPECT_FALSE(setRecordKeys(store, {"coin=100", "ani1Lv=x"}, error));
  EXPECT_EQ(std::get<double>(*store.get("coin")), 5.0);
  EXPECT_EQ(store.flushCount(), 0);
  EXPECT_TRUE(setRecordKeys(store, {"coin=100", "ani1Lv=3"}, error));
  EXPECT_EQ(store.flushCount(), 1);
  std::ostringstream list;
  listRecord(store, list);
  EXPECT_EQ(list.str(), "coin=100\nani1Lv=3\n");
  std::ostringstream one;
  EXPECT_TRUE(getRecordKey(store, "ani1Lv", one, error));
  EXPECT_EQ(one.str(), "3\n");
  EXPECT_FALSE(getRecordKey(store, "ani2Lv", one, error));
}

TEST(CommandLine, BadOptionsAndValuesAreRefused) {
  // The --dump and --fps 2 refused here on their own are accepted below together with --headless.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"}, {"--scale"}, {"--scale", "0"}, {"--scale", "x"}, {"--frames", "-1"}, {"--frames", "1.5"},
      {"--clock-start", "soon"}, {"--headless", "--seconds", "inf"}, {"--dump", "x.json"},
      {"--headless", "--fps", "0"}, {"--headless", "--fps", "2.5"}, {"--headless", "--fps", "1001"},
      {"--headless", "--fps"}, {"--fps", "2"},
  };
  for (const auto& args : bad) EXPECT_FALSE(parseOptions(args).error.empty()) << args[0];
  ParseResult ok = parseOptions({"--headless", "--clock-start", "1700000000000", "--frames", "16", "--dump", "d.json",
                                 "--screenshot", "s.png", "--save-set", "ft=true", "--save-set", "coin=1"});
  EXPECT_TRUE(ok.error.empty()) << ok.error;
  EXPECT_EQ(*ok.options.frames, 16);
  EXPECT_EQ(ok.options.saveSet.size(), 2u);
  EXPECT_EQ(ok.options.fps, 0);  // the game's own rate
  EXPECT_EQ(parseOptions({"--headless", "--fps", "2"}).options.fps, 2);
}

}  // namespace
}  // namespace zoo
