// The headless frame rate (--fps) changes how finely virtual time is cut, not what the game
// makes of it: its totals come from the one-second tick on the virtual clock. A run at 2 or
// 5 frames a second ends where the same run at 30 does, once the game screen shows at the same
// wall time (the boot screen counts frames, so it lasts longer at a low rate).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/app_root.h"
#include "build_settings.h"
#include "game/game_screen.h"
#include "platform/headless/headless_world.h"
#include "save/save_record.h"

namespace zoo {
namespace {

constexpr double kGameStartMs = 1'700'000'000'000.0;

struct Outcome {
  double coin = 0, gest = 0, count = 0, megest = 0;
  int ki = 0, rootState = 0;
  std::vector<std::pair<std::string, StoreValue>> record;
};

// A record with a few areas bought, its week begun `begunAgo` seconds before the game screen
// shows; `deadline` false: the run may go past the seventh day.
void writeZoo(KeyValueStore& record, std::int64_t begunAgo, bool deadline) {
  SaveRecord so(record);
  const auto now = static_cast<std::int64_t>(kGameStartMs / 1000);
  so.writeBool("ft", true);
  so.writeInt("oldtime", now - begunAgo);
  so.writeInt("tim4", now);
  so.writeReal("coin", 5000);
  so.writeReal("gest", 0);
  so.writeBool("cflag", !deadline);
  so.writeInt("ani1Lv", 60);
  so.writeInt("ani1ber", 3);
  so.writeInt("ani2Lv", 25);
  so.writeInt("ani2ber", 1);
  so.flush();
}

// Frames the app takes from its start to the game screen (a count of frames, whatever the rate).
int framesToGame(int fps) {
  HeadlessWorld world(settings::kAppId, kGameStartMs, nullptr, fps);
  writeZoo(world.record(), 0, true);
  AppRoot& root = world.stage.root().add(std::make_unique<AppRoot>(world.rt));
  int n = 0;
  while (root.currentState() != AppRoot::kGame && n < 1000) {
    world.frames(1);
    ++n;
  }
  return n;
}

Outcome play(int fps, std::int64_t begunAgo, double seconds, bool deadline) {
  const int boot = framesToGame(fps);
  // Started so that the game screen shows at kGameStartMs, as it would at any rate.
  HeadlessWorld world(settings::kAppId, kGameStartMs - boot * 1000.0 / fps, nullptr, fps);
  writeZoo(world.record(), begunAgo, deadline);
  AppRoot& root = world.stage.root().add(std::make_unique<AppRoot>(world.rt));
  world.frames(boot);
  EXPECT_EQ(root.currentState(), AppRoot::kGame) << fps << " fps";
  EXPECT_DOUBLE_EQ(world.clock.wallMs(), kGameStartMs) << fps << " fps";
  world.seconds(seconds);
  Outcome o;
  o.rootState = root.currentState();
  if (auto* g = dynamic_cast<GameScreen*>(root.screen())) {
    o.coin = g->coin;
    o.gest = g->gest;
    o.count = g->count;
    o.megest = g->megest;
    o.ki = g->ki;
  }
  for (const auto& k : world.record().keys())
    if (auto v = world.record().get(k)) o.record.emplace_back(k, *v);
  return o;
}

void expectSame(const Outcome& a, const Outcome& b, const std::string& what) {
  EXPECT_EQ(a.rootState, b.rootState) << what;
  EXPECT_DOUBLE_EQ(a.coin, b.coin) << what;
  EXPECT_NEAR(a.gest, b.gest, 1e-6 * std::max(1.0, a.gest)) << what;
  EXPECT_DOUBLE_EQ(a.count, b.count) << what;
  EXPECT_NEAR(a.megest, b.megest, 1e-6) << what;
  EXPECT_EQ(a.ki, b.ki) << what;
  ASSERT_EQ(a.record.size(), b.record.size()) << what;
  for (std::size_t i = 0; i < a.record.size(); ++i) {
    EXPECT_EQ(a.record[i].first, b.record[i].first) << what;
    if (std::holds_alternative<double>(a.record[i].second) && std::holds_alternative<double>(b.record[i].second)) {
      const double x = std::get<double>(a.record[i].second), y = std::get<double>(b.record[i].second);
      EXPECT_NEAR(x, y, 1e-6 * std::max(1.0, std::abs(x))) << what << ": " << a.record[i].first;
    } else {
      EXPECT_EQ(a.record[i].second, b.record[i].second) << what << ": " << a.record[i].first;
    }
  }
}

TEST(HeadlessFrameRate, TheGameEndsTheSameAtAnyRate) {
  struct Case {
    const char* what;
    std::int64_t begunAgo;
    double seconds;
    bool deadline;
    int endsIn;  // the root's state at the end
  };
  const Case cases[] = {
      {"a new week, twenty game minutes", 0, 1200, true, AppRoot::kGame},
      {"no deadline, past the seventh day", GameScreen::kDeadlineSeconds, 1200, false, AppRoot::kGame},
      {"the seventh day runs out ten minutes in", GameScreen::kDeadlineSeconds - 600, 1200, true, AppRoot::kGameOver},
  };
  for (const Case& c : cases) {
    const Outcome reference = play(30, c.begunAgo, c.seconds, c.deadline);
    EXPECT_EQ(reference.rootState, c.endsIn) << c.what;
    if (c.endsIn == AppRoot::kGame) {
      EXPECT_GT(reference.coin, 5000) << c.what << ": the zoo earned nothing";
    }
    for (int fps : {2, 5})
      expectSame(reference, play(fps, c.begunAgo, c.seconds, c.deadline),
                 std::string(c.what) + " at " + std::to_string(fps) + " fps");
  }
}

}  // namespace
}  // namespace zoo
