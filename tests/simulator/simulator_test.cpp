// The balance simulator's plumbing: short games played by each strategy through the real
// game's input, and the planner's picture of an area against the real page.
//
// The simulator is linked into the suite by tools/simulator/CMakeLists.txt; without it this
// file has nothing to test.
#ifdef ZOO_HAVE_SIMULATOR

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "areas/area_page.h"
#include "areas/level_up_window.h"
#include "areas/tier_window.h"
#include "kit/ui.h"
#include "save/save_keys.h"
#include "tests/harness/game_harness.h"
#include "tools/simulator/planner.h"
#include "tools/simulator/simulation.h"

namespace zoo::sim {
namespace {

SimOptions oneGameHour(Strategy s) {
  SimOptions o;
  o.strategy = s;
  o.seed = 7;
  o.fps = 2;
  o.touchFps = 0;  // glides and taps at 2 frames a second too: fewer frames, the same game
  o.days = 1.0 / 24;
  return o;
}

double spent(const SimResult& r) {
  return std::accumulate(r.purchases.begin(), r.purchases.end(), 0.0,
                         [](double sum, const Purchase& p) { return sum + p.price; });
}

TEST(Simulator, AnHourOfEachStrategyBuysStaysSolventAndRepeatsForASeed) {
  for (Strategy s : {Strategy::Greedy, Strategy::Cheapest, Strategy::Idle}) {
    SCOPED_TRACE(strategyName(s));
    const SimResult a = simulate(oneGameHour(s));
    const SimResult b = simulate(oneGameHour(s));

    EXPECT_EQ(a.outcome, "");  // an hour is far from both the goal and the deadline
    EXPECT_NEAR(a.endAt, 3600, 1);
    ASSERT_FALSE(a.purchases.empty());
    EXPECT_EQ(a.totalLevels() + a.totalTiers() + a.totalAnimals(), static_cast<int>(a.purchases.size()));
    EXPECT_GT(a.last.rate, 3.1);  // above a fresh zoo's 0.1 + 0.3 + 0.6 + 0.9 + 1.2
    EXPECT_GE(a.minCoins, 0);
    EXPECT_EQ(a.failedTouches, 0);
    // Every coin is accounted for: the start, 50 a visitor (less the fraction of a visitor
    // not yet paid), the video bonuses, and the prices of the purchases the player saw.
    const double expected = 3000 + 50 * a.last.visitors + 50'000.0 * a.videos - spent(a);
    EXPECT_NEAR(a.last.coins, expected, 25);

    ASSERT_EQ(a.purchases.size(), b.purchases.size());
    for (size_t i = 0; i < a.purchases.size(); ++i) {
      EXPECT_EQ(a.purchases[i].t, b.purchases[i].t) << i;
      EXPECT_EQ(a.purchases[i].kind, b.purchases[i].kind) << i;
      EXPECT_EQ(a.purchases[i].area, b.purchases[i].area) << i;
      EXPECT_EQ(a.purchases[i].price, b.purchases[i].price) << i;
    }
    EXPECT_EQ(a.last.visitors, b.last.visitors);
    EXPECT_EQ(a.last.coins, b.last.coins);
  }
}

TEST(Simulator, TheIdlePlayerIsAwayBetweenOpeningsAndTheReturnCreditsAThirtieth) {
  SimOptions o = oneGameHour(Strategy::Idle);
  o.days = 0.5;
  o.sessionsPerDay = 8;  // opens at 0, 3, 6 and 9 h, and comes back at 12 h
  const SimResult r = simulate(o);
  EXPECT_EQ(r.sessions, 4);
  for (const Purchase& p : r.purchases) {
    const double intoOpening = std::fmod(p.t, 3 * 3600.0);
    EXPECT_LT(intoOpening, o.sessionSeconds + 60) << p.t;  // bought while the app was open
  }
  // No frames run while the app is away: far fewer than twelve hours of them.
  EXPECT_LT(r.frames, 12 * 3600 * o.fps / 4);
  int returns = 0;
  for (size_t i = 1; i < r.samples.size(); ++i) {
    const Sample& before = r.samples[i - 1];
    const Sample& after = r.samples[i];
    if (after.t - before.t < 3600) continue;
    ++returns;
    // The time away at a thirtieth of the rate, give or take the tick of the frame the app
    // left in and of the frame it came back in.
    EXPECT_NEAR(after.visitors - before.visitors, before.rate * (after.t - before.t) / 30, 2 * before.rate + 1)
        << "return at " << after.t;
  }
  EXPECT_EQ(returns, 4);
}

// The planner's picture of an area (rate now, price and rate after its next purchases) is
// what the page and its windows really do.
TEST(Planner, PredictsWhatThePageAndItsWindowsDo) {
  struct Case {
    int area, level, tier;
  };
  const Case cases[] = {
      {1, 0, 0},     // fresh: level 1 at the bare base
      {2, 9, 1},     // one level short of its first tier step
      {6, 0, 0},     // locked: the first animal
      {11, 19, 2},   // one level short of the step to x10
      {15, 199, 4},  // the dearest step, to x100
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    testing::GameHarness h;
    SaveRecord so = h.save();
    so.writeInt("ani1Lv", c.area == 1 ? c.level : 1);
    if (c.area != 1 || c.level != 0) {
      so.writeInt(areaLevelKey(c.area), c.level);
      so.writeInt(areaTierKey(c.area), c.tier);
    }
    so.writeReal("coin", 1e15);
    so.writeInt("oldtime", h.nowSeconds());
    so.writeInt("tim4", h.nowSeconds());
    GameScreen& g = h.bootIntoGame();
    h.frames(2);
    AreaPage& page = *g.areaPage(c.area);

    AreaModel m = readArea(g, c.area);
    EXPECT_DOUBLE_EQ(m.rate(), page.cc);
    // Up to three purchases, tier steps as soon as the level allows them.
    for (int i = 0; i < 3; ++i) {
      const Step s = m.next(true);
      if (s.kind == StepKind::Level) {
        ASSERT_TRUE(h.stage.tapObject(*page.levupBtn));
        EXPECT_EQ(page.winLev->price, s.price);
        ASSERT_TRUE(h.stage.tapObject(*page.winLev->bayBtn));
        ASSERT_TRUE(h.stage.tapObject(*page.winLev->cmwind_btn));
      } else {
        ASSERT_TRUE(h.stage.tapObject(s.kind == StepKind::Animal ? *page.tuikaBtn : *page.berupBtn));
        ASSERT_TRUE(page.winBer->bayBtn->visible);
        const double before = g.coin;
        ASSERT_TRUE(h.stage.tapObject(*page.winBer->bayBtn));
        EXPECT_EQ(before - g.coin, s.price);
      }
      h.frames(30);  // the tier-up effect applies a tier step on its 24th frame
      m.apply(s);
      EXPECT_DOUBLE_EQ(m.rate(), page.cc) << stepName(s.kind) << " " << i;
      EXPECT_EQ(m.level, page.aniLv);
      EXPECT_EQ(m.tier, page.effectiveTier());
      const AreaModel seen = readArea(g, c.area);
      EXPECT_EQ(seen.levelPrice, m.levelPrice);
      EXPECT_DOUBLE_EQ(seen.rate(), page.cc);
    }
  }
}

}  // namespace
}  // namespace zoo::sim

#endif  // ZOO_HAVE_SIMULATOR
