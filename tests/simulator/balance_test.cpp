// The balance lab's parts: balance files and --set, sweeps, the runs in parallel processes,
// expectations, and the paper game of the search.
#ifdef ZOO_HAVE_SIMULATOR

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "balance/area_table.h"
#include "game/game_screen.h"
#include "tests/harness/game_harness.h"
#include "tools/simulator/balance_file.h"
#include "tools/simulator/lab.h"
#include "tools/simulator/planner.h"
#include "tools/simulator/search.h"
#include "tools/simulator/simulation.h"

namespace zoo::sim {
namespace {

// Puts the built-in balance back whatever a test did.
struct BalanceGuard {
  // The balance in force is shared by the whole process, so one left changed would leak into the
  // tests that run after. A destructor does this also when a failed ASSERT returns early.
  ~BalanceGuard() { useBalance(Balance::builtIn()); }
};

// The fixed seed is what makes two games comparable: with the same balance they must agree in
// every purchase. 1/24 of a day is one game hour.
SimOptions anHour() {
  SimOptions o;
  o.seed = 3;
  o.touchFps = 0;
  o.days = 1.0 / 24;
  return o;
}

TEST(BalanceFile, TheDumpReadsBackAsExactlyTheBuiltInBalance) {
  const std::string text = balanceText(Balance::builtIn());
  Balance b;  // all zeros: every number must come from the file
  // Cleared by hand, so that a dump without this key fails the comparison below and cannot pass on
  // a default.
  b.levelGrowth = 0;
  ASSERT_EQ(readBalanceText(b, text, "dump"), "");
  EXPECT_TRUE(b == Balance::builtIn());
  // The round trip alone would pass with any spelling the writer and reader agree on. These lines
  // pin the text itself: the key names, short decimals, whole numbers without a point, and the
  // five tier prices on one line.
  EXPECT_NE(text.find("area15.levelPrice = 6900\n"), std::string::npos);
  EXPECT_NE(text.find("area1.factor = 1.02\n"), std::string::npos);
  EXPECT_NE(text.find("levelGrowth = 1.1\n"), std::string::npos);
  EXPECT_NE(text.find("area15.tierPrices = 3981312000, 39813120000, 398131200000, 3981312000000, 39813120000000\n"),
            std::string::npos);
}

TEST(BalanceFile, ExactNumbersRoundTrip) {
  // Compared with == and not with a tolerance: a third has no short decimal form, so it comes back
  // only if enough digits are written.
  for (double v : {0.1, 1.02, 1.1, 1.15, 0.3, 1e-7, 123456.789, 3981312000.0, 39813120000000.0, 1.0 / 3})
    EXPECT_EQ(std::strtod(exactNumber(v).c_str(), nullptr), v) << exactNumber(v);
  EXPECT_EQ(exactNumber(6900), "6900");
  EXPECT_EQ(exactNumber(1.05), "1.05");
}

TEST(BalanceFile, KeysSetOneNumberEach) {
  Balance b = Balance::builtIn();
  EXPECT_EQ(setBalanceValue(b, "area15.levelPrice", "9000"), "");
  EXPECT_EQ(b.area(15).levelPrice, 9000);
  // Blanks around a number are accepted, and so are underscores between digits, as in 60_000
  // below.
  EXPECT_EQ(setBalanceValue(b, "levelGrowth", " 1.15 "), "");
  EXPECT_EQ(b.levelGrowth, 1.15);
  // Areas count from 1 but the tier prices, multipliers and step levels count from 0, so
  // tierPrice0 is the first entry of its list.
  EXPECT_EQ(setBalanceValue(b, "area6.tierPrice0", "60_000"), "");
  EXPECT_EQ(b.area(6).tierPrices[0], 60'000);
  EXPECT_EQ(setBalanceValue(b, "tierMultiplier5", "50"), "");
  EXPECT_EQ(b.tierMultipliers[5], 50);
  EXPECT_EQ(setBalanceValue(b, "tierStepLevel4", "150"), "");
  EXPECT_EQ(b.tierStepLevels[4], 150);
  // The plural key replaces the whole list and needs all five numbers; two are refused further
  // down.
  EXPECT_EQ(setBalanceValue(b, "area2.tierPrices", "0, 1, 2, 3, 4"), "");
  EXPECT_EQ(b.area(2).tierPrices[4], 4);
  const auto diffs = balanceDifferences(Balance::builtIn(), b);
  // The differences come in the balance's own order, not in the order of setting: levelGrowth
  // leads although area15.levelPrice was set first.
  EXPECT_EQ(diffs.front(), "levelGrowth=1.15");
  EXPECT_NE(std::find(diffs.begin(), diffs.end(), "area15.levelPrice=9000"), diffs.end());

  const Balance before = b;
  // An empty string means success, so each of these must return some error text: areas outside 1
  // to 15, a word, a negative growth, a short list, a fraction for a level, and an unknown field.
  EXPECT_NE(setBalanceValue(b, "area16.base", "1"), "");
  EXPECT_NE(setBalanceValue(b, "area0.base", "1"), "");
  EXPECT_NE(setBalanceValue(b, "levelGrowth", "fast"), "");
  EXPECT_NE(setBalanceValue(b, "levelGrowth", "-1"), "");
  EXPECT_NE(setBalanceValue(b, "area2.tierPrices", "1, 2"), "");
  EXPECT_NE(setBalanceValue(b, "tierStepLevel2", "1.5"), "");
  EXPECT_NE(setBalanceValue(b, "area3.colour", "1"), "");
  EXPECT_TRUE(b == before);  // a refused value changes nothing

  // Comment lines and empty lines still count in the reported position: the bad line is the
  // fourth.
  std::string err = readBalanceText(b, "# comment\nlevelGrowth = 1.2 # trailing\n\nnot a line\n", "f.txt");
  EXPECT_EQ(err.rfind("f.txt:4:", 0), 0u) << err;
  EXPECT_EQ(b.levelGrowth, 1.2);
}

TEST(BalanceFile, TheBalanceInForceIsWhatThePagesRead) {
  BalanceGuard guard;
  Balance b = Balance::builtIn();
  b.area(15).levelPrice = 9000;
  b.area(1).base = 0.5;
  b.levelGrowth = 1.15;
  b.tierMultipliers[2] = 3;
  useBalance(b);
  EXPECT_EQ(areaInfo(15).levelPrice, 9000);
  EXPECT_EQ(std::string(tx(areaInfo(15).name, Lang::Zh)), "棕熊雪山");  // names stay
  EXPECT_EQ(levelPriceGrowth(), 1.15);
  EXPECT_EQ(tierMultiplier(2), 3);

  // The game boots after useBalance, so its fresh first area must earn the changed base of 0.5 a
  // second.
  testing::GameHarness h;
  GameScreen& g = h.bootIntoGame();
  h.frames(2);
  const AreaModel fresh = readArea(g, 1);
  EXPECT_DOUBLE_EQ(fresh.rate(), 0.5);
  useBalance(Balance::builtIn());
  EXPECT_EQ(areaInfo(15).levelPrice, 6900);
  EXPECT_EQ(levelPriceGrowth(), 1.1);
}

TEST(BalanceFile, AGameOnTheDumpedBalanceIsTheBuiltInGame) {
  BalanceGuard guard;
  const SimResult builtIn = simulate(anHour());
  Balance b;
  ASSERT_EQ(readBalanceText(b, balanceText(Balance::builtIn()), "dump"), "");
  useBalance(b);
  const SimResult fromFile = simulate(anHour());
  // Fatal on a mismatch, because the loop indexes both lists by the length of the first.
  ASSERT_EQ(builtIn.purchases.size(), fromFile.purchases.size());
  for (size_t i = 0; i < builtIn.purchases.size(); ++i) {
    EXPECT_EQ(builtIn.purchases[i].t, fromFile.purchases[i].t);
    EXPECT_EQ(builtIn.purchases[i].price, fromFile.purchases[i].price);
  }
  EXPECT_EQ(builtIn.last.visitors, fromFile.last.visitors);
  EXPECT_EQ(builtIn.last.coins, fromFile.last.coins);

  // Dearer levels: the game charges them, and the player knows it.
  Balance dear = Balance::builtIn();
  dear.levelGrowth = 1.15;
  useBalance(dear);
  const SimResult changed = simulate(anHour());
  EXPECT_NE(changed.last.visitors, builtIn.last.visitors);
  // The simulated player plans with prices of its own; if they differed from those the game
  // charges, touches could fail.
  EXPECT_EQ(changed.failedTouches, 0);
  bool sawSecondLevel = false;
  for (const Purchase& p : changed.purchases) {
    // The first level still costs the base price of 60, so purchases at 60 are passed over. The
    // loop stops at the first other price, since later levels cost more again.
    if (p.kind == StepKind::Level && p.area == 1 && p.price != 60) {
      EXPECT_EQ(p.price, 69);  // 60 x 1.15
      sawSecondLevel = true;
      break;
    }
  }
  EXPECT_TRUE(sawSecondLevel);
}

TEST(Sweep, RangesAndLists) {
  SweepAxis a;
  ASSERT_EQ(parseSweep("levelGrowth=1.05:1.20:0.05", a), "");
  EXPECT_EQ(a.key, "levelGrowth");
  // The end of a range belongs to it, and the steps must not show rounding: four values, written
  // as short as possible, 1.1 and not 1.10.
  EXPECT_EQ(a.values, (std::vector<std::string>{"1.05", "1.1", "1.15", "1.2"}));
  ASSERT_EQ(parseSweep("area15.levelPrice=6900,9000", a), "");
  EXPECT_EQ(a.values.size(), 2u);
  // An axis can also be a setting of the game run, such as online or sessions, and not only a key
  // of the balance.
  ASSERT_EQ(parseSweep("online=on,off", a), "");
  // Refused in turn: a value the switch does not know, a range that runs backwards, an axis
  // without values, and an unknown key.
  EXPECT_NE(parseSweep("online=maybe", a), "");
  EXPECT_NE(parseSweep("levelGrowth=1.2:1.1:0.05", a), "");
  EXPECT_NE(parseSweep("levelGrowth", a), "");
  EXPECT_NE(parseSweep("nothing=1,2", a), "");

  SweepAxis g, s;
  ASSERT_EQ(parseSweep("levelGrowth=1.1,1.15", g), "");
  ASSERT_EQ(parseSweep("sessions=4,8", s), "");
  std::string err;
  const auto vs = expandVariants(Balance::builtIn(), SimOptions{}, {g, s}, err);
  // Every value of one axis meets every value of the other, the last axis changing fastest: 1.1
  // with 4, 1.1 with 8, 1.15 with 4, 1.15 with 8. Hence index 1 has 8 sessions and index 3 the
  // growth of 1.15.
  ASSERT_EQ(vs.size(), 4u);
  EXPECT_EQ(vs[1].label, "levelGrowth=1.1, sessions=8");
  EXPECT_EQ(vs[1].options.sessionsPerDay, 8);
  EXPECT_TRUE(vs[0].balance == Balance::builtIn());  // 1.1 read from the range is the table's 1.1
  EXPECT_EQ(vs[3].balance.levelGrowth, 1.15);
}

// Two variants in two processes: each comes back bit for bit as the game played here.
TEST(Sweep, GamesInOtherProcessesComeBackWhole) {
  BalanceGuard guard;
  SweepAxis axis;
  ASSERT_EQ(parseSweep("levelGrowth=1.1,1.15", axis), "");
  std::string err;
  const auto variants = expandVariants(Balance::builtIn(), anHour(), {axis}, err);
  LabOptions lab;
  lab.strategies = {Strategy::Greedy};
  lab.jobs = 2;
  int ended = 0;
  // The counter lives in this process, so it reaches 2 only if the callback runs here and not in
  // the processes that play the games.
  lab.variantDone = [&](const std::vector<VariantResult>&, size_t) { ++ended; };
  const auto results = runLab(variants, lab);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(ended, 2);
  for (size_t v = 0; v < 2; ++v) {
    // The reference game is played in this process and needs the variant's balance in force first.
    useBalance(variants[v].balance);
    const SimResult here = simulate(anHour());
    const SimResult& there = results[v].games[0];
    EXPECT_EQ(there.variant, variants[v].label);
    ASSERT_EQ(there.samples.size(), here.samples.size());
    ASSERT_EQ(there.purchases.size(), here.purchases.size());
    for (size_t i = 0; i < here.purchases.size(); ++i) EXPECT_EQ(there.purchases[i].t, here.purchases[i].t);
    EXPECT_EQ(there.last.visitors, here.last.visitors);
    EXPECT_EQ(there.last.coins, here.last.coins);
    EXPECT_EQ(there.endAt, here.endAt);
    EXPECT_EQ(there.frames, here.frames);
    EXPECT_EQ(there.levels, here.levels);
  }
  // If the growth made no difference within the hour, the comparisons above would also pass for a
  // lab that ignored its variants.
  EXPECT_NE(results[1].games[0].last.visitors, results[0].games[0].last.visitors);
}

TEST(Check, ExpectationsReadAndJudge) {
  const std::string path = ::testing::TempDir() + "/expectations.txt";
  {
    // The inner block closes the stream, so the text is on disk before readExpectations opens the
    // file.
    std::ofstream f(path);
    f << "# a comment\n"
         "greedy goal between day 1 and day 3\n"
         "greedy goal before 5h\n"
         "idle percent below 5 %\n"
         "idle no goal\n"
         "cheapest goal after 1.5d\n";
  }
  std::vector<Expectation> es;
  ASSERT_EQ(readExpectations(path, es), "");
  ASSERT_EQ(es.size(), 5u);
  // Days count from 1 and both ends are included: day 1 starts at second 0 and day 3 ends at
  // 259,200. Hours and fractions of days become seconds too, while a percentage keeps its own
  // unit.
  EXPECT_EQ(es[0].lo, 0);
  EXPECT_EQ(es[0].hi, 3 * 86'400);
  EXPECT_EQ(es[1].hi, 5 * 3600);
  EXPECT_EQ(es[2].hi, 5);
  EXPECT_EQ(es[4].lo, 1.5 * 86'400);

  VariantResult vr;
  SimResult greedy, idle, cheapest;
  greedy.options.strategy = Strategy::Greedy;
  // 6.08 h is 21,888 s: inside the three days of the first expectation, but past the 18,000 s of
  // the second.
  greedy.goalAt = 6.08 * 3600;
  idle.options.strategy = Strategy::Idle;
  // This is 0.6311 % of the goal, under the 5 % allowed, and the summary must show the same
  // figure. goalAt stays untouched, which satisfies "no goal".
  idle.last.visitors = 63'110'099;
  cheapest.options.strategy = Strategy::Cheapest;
  cheapest.goalAt = 60.9 * 3600;
  vr.games = {greedy, idle, cheapest};
  const auto outcomes = check({vr}, es);
  ASSERT_EQ(outcomes.size(), 5u);
  EXPECT_TRUE(outcomes[0].ok);
  EXPECT_FALSE(outcomes[1].ok);  // 6.08 h is not before 5 h
  EXPECT_TRUE(outcomes[2].ok);
  EXPECT_TRUE(outcomes[3].ok);
  EXPECT_TRUE(outcomes[4].ok);
  const std::string json = jsonSummary({vr}, &outcomes);
  EXPECT_NE(json.find("\"ok\": false"), std::string::npos);
  EXPECT_NE(json.find("\"percentOfGoal\": 0.6311"), std::string::npos);

  // The temporary stream replaces the old text and closes at the end of this statement, before the
  // file is read again.
  std::ofstream(path) << "greedy goal soon\n";
  es.clear();
  EXPECT_EQ(readExpectations(path, es).rfind(path + ":1:", 0), 0u);
}

// The paper game starts from what the real game shows at its start.
TEST(Search, ThePaperZooStartsAsTheRealOne) {
  testing::GameHarness h;
  GameScreen& g = h.bootIntoGame();
  h.frames(2);
  const auto real = readAreas(g);
  const auto paper = freshAreas();
  // Compared without tolerance: a plan searched on paper is only worth something for the real game
  // if both start from the same numbers.
  for (size_t i = 0; i < real.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(paper[i].level, real[i].level);
    EXPECT_EQ(paper[i].tier, real[i].tier);
    EXPECT_EQ(paper[i].locked, real[i].locked);
    EXPECT_EQ(paper[i].c, real[i].c);
    EXPECT_EQ(paper[i].levelRate, real[i].levelRate);
    EXPECT_EQ(paper[i].levelPrice, real[i].levelPrice);
  }
}

// On a balance where the goal comes in minutes, the search finds an order at least as fast as
// greedy's, and its plan replays on paper to the goal at the time it says.
TEST(Search, FindsAnOrderNoSlowerThanGreedy) {
  BalanceGuard guard;
  Balance quick = Balance::builtIn();
  for (int n = 1; n <= kAreas; ++n) quick.area(n).base *= 300;
  quick.levelGrowth = 1.5;  // few levels: a short game of a few hundred purchases
  // Must come before the search and before freshAreas below, so that both work on the quick
  // balance.
  useBalance(quick);
  SearchOptions o;
  o.beamWidth = 2;
  o.days = 1;
  const SearchResult r = searchFastest(o);
  // Fatal, because comparing the two times means nothing unless both games reached the goal.
  ASSERT_GT(r.greedy.goalAt, 0);
  ASSERT_GT(r.best.goalAt, 0);
  EXPECT_LE(r.best.goalAt, r.greedy.goalAt);
  EXPECT_LT(r.greedy.goalAt, 3600);
  EXPECT_EQ(r.best.purchases, static_cast<int>(r.best.plan.size()));

  // The plan replayed on paper: every purchase is one the zoo offers at that point, and with
  // each bought as soon as the coins allow the goal comes no later than the search said.
  auto areas = freshAreas();
  auto rateOf = [&] {
    double sum = 0;
    for (const AreaModel& m : areas) sum += m.rate();
    return sum;
  };
  double t = 0, coins = GameScreen::kStartCoins, visitors = 0, rate = rateOf();
  // The video bonus spread over its waiting time, in coins a second, as if each video were watched
  // the moment it is ready.
  const double bonus = GameScreen::kVideoBonus / (GameScreen::kVideoCooldownMs / 1000);
  for (const Step& step : r.best.plan) {
    AreaModel& m = areas[static_cast<size_t>(step.area - 1)];
    // The flag asks for a tier step; without it the area must offer its level, or its first animal
    // while locked. Kind and price must both match the plan.
    const Step offered = m.next(step.kind == StepKind::Tier);
    ASSERT_EQ(offered.kind, step.kind);
    ASSERT_EQ(offered.price, step.price);
    // Each visitor pays 50 coins. With 3,000 coins in hand, a price of 5,000 and 100 coins a
    // second, the wait is 20 s; with enough coins it is 0, never negative.
    const double earning = 50 * rate + bonus;
    const double wait = std::max(0.0, (step.price - coins) / earning);
    t += wait;
    // Visitors and coins for the wait are counted at the old rate; only then is the purchase
    // applied and the rate summed again. Another order would credit the new rate too early.
    visitors += rate * wait;
    coins += earning * wait - step.price;
    m.apply(step);
    rate = rateOf();
  }
  // After the last purchase the remaining visitors come at the final rate; none remain if the goal
  // was passed during the waits.
  const double goal = t + std::max(0.0, GameScreen::kGoal - visitors) / rate;
  EXPECT_LE(goal, r.best.goalAt + 1);
  // The lower bound catches a search that overstates its time: the replay may be at most a tenth
  // faster.
  EXPECT_GT(goal, 0.9 * r.best.goalAt);
}

}  // namespace
}  // namespace zoo::sim

#endif  // ZOO_HAVE_SIMULATOR
