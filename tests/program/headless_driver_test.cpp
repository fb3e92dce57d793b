// The headless driver's script: its command table, the ranges of its numbers, and lines that
// are not script lines.
#include "program/headless_driver.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/app_root.h"
#include "build_settings.h"
#include "platform/headless/headless_world.h"

namespace zoo {
namespace {

// The members are built in the order they stand: the world, then the app root placed on its stage,
// then the driver that is given both. Changing the order would hand the driver references to
// objects not yet built.
class DriverTest : public ::testing::Test {
 protected:
  HeadlessWorld world{settings::kAppId};
  AppRoot& root = world.stage.root().add(std::make_unique<AppRoot>(world.rt));
  HeadlessDriver driver{world, root};

  // Runs one line; the frames it took, or -1 and the message when refused.
  long long framesOf(const std::string& line, std::string* message = nullptr) {
    // The frame counter is read before and after, so a test may run many lines on one world and
    // still get the frames of each line alone.
    const auto before = world.stage.frame();
    std::string error;
    if (!driver.runLine(line, error)) {
      EXPECT_FALSE(error.empty()) << line;
      if (message) *message = error;
      return -1;
    }
    return static_cast<long long>(world.stage.frame() - before);
  }
};

TEST_F(DriverTest, TimeGoesByOnlyInWholeFramesWithinWhatARunCounts) {
  const struct {
    const char* line;
    long long frames;  // -1: refused
  } cases[] = {
      {"wait 3", 3},      {"frames 2", 2},         {"wait +1", 1},
      {"wait 0", 0},      {"seconds 1.5", 45},     {"seconds 0", 0},
      {"wait 1.5", -1},                                                       // ran one frame, silently
      {"wait 1e10", -1},                                                      // a cast out of range
      {"wait -1", -1},    {"wait 2147483648", -1}, {"seconds 80000000", -1},  // 2.4 billion frames
      {"seconds -1", -1}, {"seconds nan", -1},     {"wait", -1},
      {"wait 1 2", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(framesOf(c.line), c.frames) << c.line;
}

// Each expected text is a piece of the message, not the whole of it. The last case also shows that
// a very long argument is quoted cut off, with an ellipsis.
TEST_F(DriverTest, RefusedLinesSayWhatTheCommandTakes) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"tap", "tap: takes X Y, or PATH"},
      {"tap a b", "tap: needs a stage point X Y, got 'a b'"},
      {"tap nowhere.at.all", "tap: no object at 'nowhere.at.all'"},
      {"press 1", "press: takes X Y"},
      {"back now", "back: takes nothing"},
      {"clock soon", "clock: bad clock value 'soon'"},
      {"raise union", "raise: takes union CODE [LEVEL], or ads CODE [LEVEL]"},
      {"raise store x", "raise: takes union or ads, got 'store'"},
      {"net sideways", "net: takes up or down, got 'sideways'"},
      {"save-set coin=0.5", "coin is a whole number of coins"},
      {"wait 99999999999999999999999999999999999999999999999999", "got '9999999999999999999999999999999999999999…'"},
  };
  for (const auto& c : cases) {
    std::string message;
    EXPECT_EQ(framesOf(c.line, &message), -1) << c.line;
    EXPECT_NE(message.find(c.message), std::string::npos) << c.line << " -> " << message;
  }
}

TEST_F(DriverTest, AScriptStopsAtItsFirstBadLineAndNamesIt) {
  std::istringstream script("wait 2  # a comment\n\n   \nseconds 1\nwait 1.5\nwait 5\n");
  ScriptError error;
  EXPECT_FALSE(driver.runScript(script, error));
  EXPECT_EQ(error.line, 5);
  EXPECT_EQ(world.stage.frame(), 32u);
}

TEST_F(DriverTest, ALineLongerThanTheLimitIsRefusedAndQuotedShort) {
  std::istringstream script("wait 1\n" + std::string(HeadlessDriver::kMaxLineLength + 1, 'x') + "\nwait 1\n");
  ScriptError error;
  EXPECT_FALSE(driver.runScript(script, error));
  EXPECT_EQ(error.line, 2);
  EXPECT_LT(error.message.size(), 120u);
  // A line of exactly the limit is a line like any other (here: an unknown command).
  std::istringstream exact(std::string(HeadlessDriver::kMaxLineLength, 'x'));
  EXPECT_FALSE(driver.runScript(exact, error));
  EXPECT_NE(error.message.find("unknown command"), std::string::npos) << error.message;
}

TEST(DriverCommands, EveryCommandHasAFormPerArgumentCountItTakes) {
  for (const auto& c : HeadlessDriver::commands()) {
    ASSERT_FALSE(c.forms.empty()) << c.name;
    EXPECT_TRUE(c.run) << c.name;
    // A maxArgs of -1 sets no upper bound; 99 is merely larger than a sensible minArgs, so that
    // the comparison holds.
    EXPECT_GE(c.maxArgs == -1 ? 99 : c.maxArgs, c.minArgs) << c.name;
    // The doc test builds its list from these forms, and an empty one gives the bare command name
    // there.
    if (c.maxArgs == 0) {
      EXPECT_STREQ(c.forms[0], "") << c.name;
    }
  }
}

}  // namespace
}  // namespace zoo
