// The small pieces of the SDL platform: the save folder, the real clocks and the random source.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "platform/sdl/save_location.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_random.h"

namespace zoo {
namespace {

namespace fs = std::filesystem;

TEST(SaveLocation, IsTheUsersDataFolderForTheGameMadeIfMissing) {
  // mkdtemp writes the unique name over the X's in place, so this must be a writable array, not a
  // pointer to a literal.
  char pattern[] = "/tmp/zoo-data-XXXXXX";
  const fs::path home = mkdtemp(pattern);
  const char* before = std::getenv("XDG_DATA_HOME");
  const std::string saved = before ? before : "";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  const std::string dir = defaultSaveDir();
  EXPECT_EQ(dir, (home / "sevenday" / "zoo").string());
  EXPECT_TRUE(fs::is_directory(dir));
  // Unset and empty are different states of the environment, so a variable that was missing is
  // removed again instead of being set to "".
  if (before) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  fs::remove_all(home);
}

TEST(SdlClock, WallIsTheSystemTimeAndSteadyOnlyMovesForward) {
  SdlClock clock;
  // Read just before the clock under test; the tolerance of 1000 ms covers the time between both
  // readings.
  const double system = static_cast<double>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
  EXPECT_NEAR(clock.wallMs(), system, 1000);
  const double a = clock.steadyMs();
  // sleep_for waits at least the 20 ms asked. The lower bound of 19 leaves room for rounding, and
  // the upper one catches a wrong unit: in microseconds the difference would be about 20000.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const double b = clock.steadyMs();
  EXPECT_GE(a, 0);
  EXPECT_GE(b - a, 19);
  EXPECT_LT(b - a, 1000);
}

TEST(SdlRandom, DrawsUniformRealsBelowOneAndEachRunItsOwn) {
  SdlRandom random, other;
  int low = 0;
  std::set<double> seen;
  for (int i = 0; i < 10000; ++i) {
    const double v = random.next();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
    // The comparison adds 1 or 0. For 10000 fair draws the standard deviation is 50, so the 300
    // allowed below is six of them and a chance failure is very unlikely.
    low += v < 0.5;
    seen.insert(v);
  }
  EXPECT_NEAR(low, 5000, 300);
  // At most nine repeats pass. A source with only 65536 different values would repeat several
  // hundred times in 10000 draws.
  EXPECT_GT(seen.size(), 9990u);
  EXPECT_NE(random.next(), other.next());  // seeded from the system, not a fixed seed
}

}  // namespace
}  // namespace zoo
