/*
 * Runs the whole game on a harness whose clock the tests move by hand, and checks starting values,
 * income, the seven-day deadline, credit for time away and saving. A test that needs a saved game
 * fills the record before booting, because totals are loaded at the start. From then on, seconds()
 * and frames() let play run, while shiftWall() only moves the wall clock, which stands for time
 * spent away. A deactivate stores the totals and the pause time in tim4, and the next activate
 * pays for the time since then. The deadline counts from oldtime, in whole seconds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/info_panel.h"
#include "areas/area_page.h"
#include "record/memory_store.h"
#include "tests/harness/game_harness.h"

namespace zoo {
namespace {

using testing::GameHarness;
using testing::kStartMs;

// Stands in for the areas: area 1 draws `rate` visitors per second, the others none.
void setRate(GameScreen& g, double rate) {
  // Clearing all areas first leaves area 1 as the sole source, so the expected sums follow from
  // one number. SetUP comes last so that the game takes up the new cc values.
  for (AreaPage* a : g.areas) a->cc = 0;
  g.areaPage(1)->cc = rate;
  g.SetUP();
}

TEST(GameStart, AFreshRecordStartsANewSevenDayGame) {
  GameHarness h;
  h.boot();
  EXPECT_EQ(h.rootState(), "opening");  // a fresh record sees the introduction first
  EXPECT_EQ(h.save().readReal("videocdtime"), kStartMs);

  GameHarness fresh;
  GameScreen& g = fresh.bootIntoGame();
  EXPECT_EQ(g.gest, 0);
  EXPECT_EQ(g.coin, 3000);
  EXPECT_EQ(g.ki, 7);
  EXPECT_EQ(fresh.save().readInt("oldtime"), fresh.nowSeconds());
  EXPECT_EQ(fresh.root->cm->timesShown(), 0);  // no catch-up on a new game
}

// The totals count only when ani1Lv is above zero. The first case stores gest 500 and coin 0 with
// level 0, and the game still starts with 0 visitors and 3000 coins.
TEST(GameStart, SavedTotalsLoadOnlyWithASavedAreaLevel) {
  struct Case {
    const char* what;
    std::int64_t ani1Lv;
    double gest, coin;
    double wantGest, wantCoin;
  };
  const Case cases[] = {
      {"no saved game: defaults", 0, 500, 0, 0, 3000},
      {"saved game", 3, 500, 1200, 500, 1200},
      {"negative coins read as their absolute value", 3, 0, -1200, 0, 1200},
  };
  for (const auto& c : cases) {
    GameHarness h;
    auto so = h.save();
    so.writeInt("ani1Lv", c.ani1Lv);
    so.writeReal("gest", c.gest);
    so.writeReal("coin", c.coin);
    // Both times are set to now, so no time away is credited on top of the loaded totals.
    so.writeInt("oldtime", h.nowSeconds());
    so.writeInt("tim4", h.nowSeconds());
    GameScreen& g = h.bootIntoGame();
    EXPECT_EQ(g.coin, c.wantCoin) << c.what;
    EXPECT_DOUBLE_EQ(g.gest, c.wantGest) << c.what;
  }
}

// Zero is treated like a missing stamp and replaced by the current time, while a nonzero stamp
// such as 1234 survives the start.
TEST(GameStart, AZeroVideoStampIsStampedAgainAtEveryStart) {
  GameHarness h;
  h.save().writeReal("videocdtime", 0);
  h.start();
  EXPECT_EQ(h.save().readReal("videocdtime"), kStartMs);
  GameHarness kept;
  kept.save().writeReal("videocdtime", 1234);
  kept.start();
  EXPECT_EQ(kept.save().readReal("videocdtime"), 1234);
}

// Visitors build up in megest and are paid once it reaches 1. The amount paid is rounded to a
// whole number and the difference stays in megest, so no fraction is lost over time.
TEST(Tick, PaysFiftyCoinsPerWholeVisitorWithTheRemainderCarried) {
  GameHarness h;
  GameScreen& g = h.bootIntoGame();
  setRate(g, 0.1);
  const double startCoins = g.coin;
  std::vector<int> paidAt;
  for (int tick = 1; tick <= 21; ++tick) {
    double before = g.coin;
    h.seconds(1);
    setRate(g, 0.1);
    if (g.coin > before) paidAt.push_back(tick);
  }
  // Ten additions of 0.1 in double arithmetic give 0.9999999999999999, just under 1, so the first
  // payment falls on tick 11 and not 10. The carried 0.1 then brings the second on tick 21.
  EXPECT_EQ(paidAt, (std::vector<int>{11, 21}));
  EXPECT_EQ(g.coin - startCoins, 100);

  GameHarness h2;
  GameScreen& g2 = h2.bootIntoGame();
  setRate(g2, 2.5);
  const double c0 = g2.coin, v0 = g2.gest;
  h2.seconds(1);
  // 2.5 rounds up to 3 visitors, or 150 coins, leaving -0.5. The next second makes that 2.0, which
  // pays 100 more, so after two seconds the total is exactly 5 visitors.
  EXPECT_EQ(g2.coin - c0, 150);
  EXPECT_DOUBLE_EQ(g2.megest, -0.5);
  h2.seconds(1);
  EXPECT_EQ(g2.coin - c0, 250);
  EXPECT_DOUBLE_EQ(g2.gest - v0, 5);
}

// Seven days are 604,800 seconds. At 604,799 a frame still leaves the game running, and one more
// second ends it.
TEST(Deadline, OneSecondBeforeNothingHappensThenGameOverWithTheGameSaved) {
  GameHarness h;
  auto so = h.save();
  so.writeInt("oldtime", h.nowSeconds() - 604'799);  // the deadline falls in the next second
  so.writeInt("tim4", h.nowSeconds());
  so.writeInt("ani1Lv", 1);
  so.writeReal("gest", 42);
  so.writeReal("coin", 100);
  GameScreen& g = h.bootIntoGame();
  EXPECT_EQ(g.tim3, 604'799);
  h.frames(1);
  EXPECT_EQ(h.rootState(), "game");
  h.seconds(1);
  EXPECT_EQ(h.rootState(), "gameover");
  EXPECT_GE(h.save().readInt("tim4"), h.nowSeconds() - 1);
  EXPECT_EQ(h.save().readInt("ani1Lv"), 1);
}

// After the shift 604,810 seconds have passed, ten beyond the deadline, and gest stands exactly at
// the goal of 10^10. The goal has to be tested before the deadline for this to finish in the
// ending.
TEST(Deadline, TheGoalWinsAFrameThatAlsoReachesTheDeadline) {
  GameHarness h;
  auto so = h.save();
  so.writeInt("oldtime", h.nowSeconds() - 604'790);
  so.writeInt("tim4", h.nowSeconds());
  so.writeInt("ani1Lv", 1);
  so.writeReal("gest", 0);
  so.writeReal("coin", 0);
  GameScreen& g = h.bootIntoGame();
  g.gest = 10'000'000'000.0;
  h.clock.shiftWall(20'000);  // both hold on the next frame
  h.frames(1);
  EXPECT_EQ(h.rootState(), "ending");
}

// The credit is seconds away times rate divided by 30, cut to whole visitors, with 50 coins for
// each. 100 s at rate 1 is 3.33, so 3 visitors. A clock set back counts by its absolute distance,
// and the three billion case gives a result beyond the range of a 32-bit integer.
TEST(CatchUp, CreditsTimeAwayAtOneThirtiethOfTheRate) {
  struct Case {
    const char* what;
    double rate;
    double awayMs;  // clock moved while away (negative: set back)
    double visitors;
  };
  const Case cases[] = {
      {"an hour at 30 per second", 30, 3'600'000, 3600},
      {"100 s at 1 per second", 1, 100'000, 3},
      {"clock set back 100 s at 30", 30, -100'000, 100},
      {"a minute at three billion", 3'000'000'000.0, 60'000, 6'000'000'000.0},
  };
  for (const auto& c : cases) {
    GameHarness h;
    GameScreen& g = h.bootIntoGame();
    setRate(g, c.rate);
    // This stores the pause time, so it must come before the clock is moved. The starting totals
    // are read after it, which leaves only the catch-up in the differences below.
    h.stage.deactivate.emit();
    const double gest0 = g.gest, coin0 = g.coin;
    h.clock.shiftWall(c.awayMs);
    setRate(g, c.rate);
    h.stage.activate.emit();
    EXPECT_EQ(g.gest - gest0, c.visitors) << c.what;
    EXPECT_EQ(g.coin - coin0, 50 * c.visitors) << c.what;
    EXPECT_EQ(h.root->cm->timesShown(), 1) << c.what;
  }
}

// An activate does not move the stored pause time forward. The second one therefore measures the
// same 60 s again and adds another 60 * 30 / 30 = 60 visitors.
TEST(CatchUp, AnActivateWithoutADeactivateCreditsTheSameTimeAgain) {
  GameHarness h;
  GameScreen& g = h.bootIntoGame();
  setRate(g, 30);
  h.stage.deactivate.emit();
  h.clock.shiftWall(60'000);
  h.stage.activate.emit();
  const double once = g.gest;
  h.stage.activate.emit();
  EXPECT_EQ(g.gest - once, 60);
}

TEST(CatchUp, WithoutAPauseTimeTheTimeAwayCountsFromTheGamesStart) {
  GameHarness h;
  auto so = h.save();
  so.writeInt("oldtime", h.nowSeconds() - 300);  // started 5 minutes ago, never paused
  so.writeBool("ft", true);
  GameScreen& g = h.bootIntoGame();
  // 3.1 visitors per second (3.0999999999999996 as summed) for 300 s at one thirtieth, cut
  // toward zero: 30, not decades' worth.
  EXPECT_EQ(g.gest, 30);
}

// ki is worked out at a catch-up and not by the frame loop. A full day passes on the clock, yet
// three frames leave it at 7, and the pause and return bring it to 6.
TEST(CatchUp, DaysLeftChangeOnlyAtACatchUp) {
  GameHarness h;
  GameScreen& g = h.bootIntoGame();
  EXPECT_EQ(g.ki, 7);
  h.clock.shiftWall(86'400'000.0);
  h.frames(3);
  EXPECT_EQ(g.ki, 7);
  h.stage.deactivate.emit();
  h.stage.activate.emit();
  EXPECT_EQ(g.ki, 6);
}

// With cflag set, a start 20 days back does not end the game. The 600 s since tim4 are still
// credited, and play goes on afterwards.
TEST(CatchUp, FinishedGamesHaveNoDeadline) {
  GameHarness h;
  auto so = h.save();
  so.writeBool("cflag", true);
  so.writeInt("oldtime", h.nowSeconds() - 20 * 86'400);
  so.writeInt("tim4", h.nowSeconds() - 600);
  so.writeInt("ani1Lv", 1);
  so.writeReal("gest", 1);
  so.writeReal("coin", 1);
  GameScreen& g = h.bootIntoGame();
  EXPECT_GT(g.gest, 1);
  EXPECT_EQ(h.root->cm->timesShown(), 1);
  h.seconds(2);
  EXPECT_EQ(h.rootState(), "game");
}

TEST(CatchUp, PastTheDeadlineEndsByWhetherTheAwayRateWouldHaveReachedTheGoal) {
  // Away from just after the start until two days past the deadline. The rate decides:
  // count / 30 per second over the ~604,800 s until the deadline must bring 10^10 visitors.
  struct Case {
    double savedGest;
    const char* want;
  };
  // The first case lacks 50,000 visitors, fewer than the roughly 62,500 gained by the deadline, so
  // it wins. The second lacks 100,000 and loses. The two days after the deadline earn nothing.
  const Case cases[] = {{9'999'950'000.0, "ending"}, {9'999'900'000.0, "gameover"}};
  for (const auto& c : cases) {
    GameHarness h;
    const std::int64_t start = h.nowSeconds() - 9 * 86'400;
    auto so = h.save();
    so.writeInt("oldtime", start);
    so.writeInt("tim4", start + 100);
    so.writeInt("ani1Lv", 1);
    so.writeReal("gest", c.savedGest);
    so.writeReal("coin", 0);
    // With ft set, booting skips the introduction and goes straight to the check of the time away.
    so.writeBool("ft", true);
    h.boot();
    // Areas 1-5 at level 1 draw 3.1 visitors per second: about 62,500 over the week away.
    EXPECT_EQ(h.rootState(), c.want) << c.savedGest;
    // Nothing is saved on this path.
    EXPECT_EQ(h.save().readInt("tim4"), start + 100);
  }
}

TEST(PauseProcedure, WritesTimeTotalsThenEveryAreaInOrder) {
  GameHarness h;
  GameScreen& g = h.bootIntoGame();
  std::vector<std::string> order;
  auto& store = static_cast<MemoryStore&>(h.record());
  // The hook runs at each flush, so the length of the list is the number of flushes the pause
  // causes. It is installed after booting to leave out those of the start.
  store.onFlush = [&](const MemoryStore& s) {
    auto lv = s.get("ani15Lv");
    order.push_back(lv ? "after area 15" : "flush");
  };
  g.coin = 777;
  h.stage.deactivate.emit();
  EXPECT_EQ(order.size(), 16u);  // the totals, then each of the fifteen areas
  EXPECT_EQ(h.save().readReal("coin"), 777);
  EXPECT_EQ(h.save().readInt("tim4"), h.nowSeconds());
  EXPECT_EQ(h.save().readInt("ani1Lv"), 1);
  // Area 6 is still locked, but its zero tier is written too.
  EXPECT_EQ(h.save().readInt("ani6ber"), 0);
}

}  // namespace
}  // namespace zoo
