/*
 * Models each area as a small state that can be played forward without the game, and picks
 * purchases from it. Models come from the live pages or from the balance table; offers lists what
 * can be bought now, and areaRuns prices whole sequences by applying steps to a copy. The Planner
 * keeps offers, runs and one target between calls: replan rebuilds them and clears the target,
 * then choose reads them. Under Greedy, a retarget or setTarget must come in between, or choose
 * finds no target and buys nothing.
 */
#include "tools/simulator/planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "areas/area_page.h"
#include "areas/level_up_window.h"
#include "balance/area_table.h"
#include "game/game_screen.h"
#include "kit/number_text.h"
#include "save/save_keys.h"

namespace zoo::sim {

namespace {

constexpr int kLastTier = 5;
constexpr double kForever = std::numeric_limits<double>::infinity();

// The base grown once per level, multiplied one level at a time as the page does it.
double grownRate(const AreaInfo& info, int level) {
  double c = info.base;
  // Stops once the product overflows to infinity, as further levels cannot change it. Level 0
  // returns the bare base.
  for (int i = 1; i <= level && std::isfinite(c); ++i) c *= info.factor;
  return c;
}

// The price the level-up window would ask after `level`, had every level been bought.
double progressionPrice(const AreaInfo& info, int level) {
  double p = info.levelPrice;
  // Level 1 asks the starting price; level 3 has grown it twice. Rounding happens after each
  // growth, so a single power of the growth would drift from these prices.
  for (int l = 1; l < level && std::isfinite(p); ++l) p = roundHalfUp(p * levelPriceGrowth());
  return p;
}

}  // namespace

const char* stepName(StepKind k) {
  switch (k) {
    case StepKind::Level: return "level";
    case StepKind::Tier: return "tier";
    case StepKind::Animal: return "animal";
  }
  return "?";
}

double AreaModel::rate() const {
  if (locked) return 0;
  return roundHundredths(c * tierMultiplier(tier));
}

Step AreaModel::next(bool preferTier) const {
  Step s;
  s.area = info->area;
  if (locked) {
    s.kind = StepKind::Animal;
    s.price = info->tierPrices[0];
  } else if (preferTier && tier < kLastTier && level >= tierStepLevel(tier)) {
    s.kind = StepKind::Tier;
    // The entry at index 0 is the first animal, so the step from tier 2 to 3 costs tierPrices[2].
    // The check against kLastTier keeps the index at 4 or below.
    s.price = info->tierPrices[static_cast<size_t>(tier)];
  } else {
    s.kind = StepKind::Level;
    s.price = levelPrice;
  }
  // The gain is the difference between two rounded rates, found by buying on a copy. It can come
  // out as 0 when the increase is lost in rounding to hundredths.
  AreaModel after = *this;
  after.apply(s);
  s.gain = after.rate() - rate();
  return s;
}

void AreaModel::apply(const Step& s) {
  switch (s.kind) {
    case StepKind::Animal:
      locked = false;
      level = 1;
      tier = 1;
      levelRate = grownRate(*info, 1);
      c = levelRate;
      levelPrice = info->levelPrice;
      break;
    case StepKind::Tier: ++tier; break;
    case StepKind::Level:
      ++level;
      levelRate *= info->factor;
      // Overwrites the bare base that a fresh open area shows at level 1. With base 10 and factor
      // 2, c is 10 while levelRate is 20, so the first level bought takes c to 40.
      c = levelRate;
      levelPrice = roundHalfUp(levelPrice * levelPriceGrowth());
      break;
  }
}

AreaModel readArea(const GameScreen& game, int area) {
  const AreaPage& page = *game.areaPage(area);
  AreaModel m;
  m.info = &page.info;
  m.level = page.aniLv;
  m.locked = page.notOpened();
  m.tier = page.effectiveTier();
  m.levelRate = grownRate(page.info, m.level);
  // A fresh open area stands at level 1 with its bare base; from the first level bought on
  // the page grows its rate from the base once per level. Right after a first animal the
  // page has not computed its rate yet: it will be the level-1 rate.
  m.c = (page.info.openAtStart && m.level == 1) ? page.c : m.levelRate;
  if (page.winLev && page.winLev->flag) {
    m.levelPrice = page.winLev->price;
  } else if (m.level <= 1) {
    m.levelPrice = page.info.levelPrice;
  } else {
    const double stored = game.so.readReal(areaPriceKey(area));
    // No usable record means the price is recomputed from the level; otherwise only the size of
    // the stored number counts, not its sign.
    m.levelPrice = (std::isnan(stored) || stored == 0) ? progressionPrice(page.info, m.level) : std::fabs(stored);
  }
  return m;
}

std::array<AreaModel, 15> readAreas(const GameScreen& game) {
  std::array<AreaModel, 15> a{};
  for (int n = 1; n <= kAreas; ++n) a[static_cast<size_t>(n - 1)] = readArea(game, n);
  return a;
}

std::array<AreaModel, 15> freshAreas() {
  std::array<AreaModel, 15> a{};
  for (int n = 1; n <= kAreas; ++n) {
    const AreaInfo& info = areaInfo(n);
    AreaModel& m = a[static_cast<size_t>(n - 1)];
    m.info = &info;
    m.locked = !info.openAtStart;
    m.level = info.openAtStart ? 1 : 0;
    m.tier = info.openAtStart ? 1 : 0;
    m.levelRate = grownRate(info, m.level);
    m.c = info.openAtStart ? info.base : m.levelRate;
    m.levelPrice = info.levelPrice;
  }
  return a;
}

std::vector<Step> offers(const std::array<AreaModel, 15>& areas) {
  std::vector<Step> out;
  for (const AreaModel& m : areas) {
    if (m.locked) {
      // A locked area has one offer. Going on would add the same animal step a second time
      // whenever the tier condition held.
      out.push_back(m.next(false));
      continue;
    }
    out.push_back(m.next(false));
    if (m.tier < kLastTier && m.level >= tierStepLevel(m.tier)) out.push_back(m.next(true));
  }
  return out;
}

std::vector<Bundle> areaRuns(const AreaModel& area, int maxSteps) {
  std::vector<Bundle> runs;
  const double rate0 = area.rate();
  for (bool preferTier : {true, false}) {
    // Levels only is another plan only where a tier step comes up in the run.
    if (!preferTier && area.tier >= kLastTier) break;
    AreaModel m = area;
    double cost = 0;
    Step first;
    for (int i = 0; i < maxSteps; ++i) {
      const Step s = m.next(preferTier);
      if (i == 0) first = s;
      // An infinite price ends the plan; the shorter runs already collected stay valid.
      if (!std::isfinite(s.price)) break;
      cost += s.price;
      m.apply(s);
      const double gain = m.rate() - rate0;
      // Runs that add nothing are dropped, which keeps paybackSeconds from dividing by zero. The
      // loop goes on, since a longer run may still gain.
      if (gain > 0) runs.push_back(Bundle{first, gain, cost, i + 1});
    }
  }
  return runs;
}

double paybackSeconds(const Bundle& b, double coins, double rate, const Income& income) {
  const double earning = income.coinsPerSecond(rate);
  // The wait covers the cost of the whole run, not just its first step. With 100 coins, cost 600,
  // gain 1, rate 2 and the default income, saving takes 500 / 100 = 5 s and earning it back 600 /
  // 50 = 12 s, so 17 s.
  const double saving = b.cost > coins ? (earning > 0 ? (b.cost - coins) / earning : kForever) : 0;
  return saving + b.cost / (income.coinsPerVisitorRate * b.gain);
}

void Planner::replan(const GameScreen& game) { replan(readAreas(game)); }

void Planner::replan(const std::array<AreaModel, 15>& areas) {
  for (auto& r : runs_) r.clear();
  replanArea(areas, 0);
}

void Planner::replanArea(const std::array<AreaModel, 15>& areas, int area) {
  offers_ = offers(areas);
  // An empty target has ratio 0 and no steps, so any run with a positive ratio beats it below.
  target_ = Bundle{};
  if (rule_ == Rule::Cheapest) {
    bool any = false;
    for (const Step& s : offers_) {
      if (!any || s.price < target_.first.price) {
        target_ = Bundle{s, s.gain, s.price, 1};
        any = true;
      }
    }
    return;
  }
  // Area 0 stands for all areas; otherwise areas are numbered from 1 and the array from 0.
  for (size_t i = 0; i < areas.size(); ++i)
    if (area == 0 || static_cast<int>(i) + 1 == area) runs_[i] = areaRuns(areas[i]);
  if (rule_ == Rule::Ratio) {
    for (const auto& runs : runs_)
      for (const Bundle& b : runs)
        if (b.ratio() > target_.ratio()) target_ = b;
  }
}

void Planner::retarget(double coins, double rate, const Income& income) {
  if (rule_ != Rule::Greedy) return;
  double best = kForever;
  for (const auto& runs : runs_) {
    for (const Bundle& b : runs) {
      const double t = paybackSeconds(b, coins, rate, income);
      // Ties keep the earlier run. If no run has a finite payback, the previous target stays.
      if (t < best) {
        best = t;
        target_ = b;
      }
    }
  }
}

std::vector<Bundle> Planner::bestTargets(double coins, double rate, const Income& income, size_t k) const {
  std::vector<std::pair<double, const Bundle*>> ranked;
  for (const auto& runs : runs_)
    for (const Bundle& b : runs) ranked.emplace_back(paybackSeconds(b, coins, rate, income), &b);
  // The stable order makes ties fall as in retarget, so the first entry is the run retarget would
  // pick.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Bundle> out;
  for (const auto& [t, b] : ranked) {
    if (out.size() >= k || !std::isfinite(t)) break;
    bool same = false;
    // Many runs share a first purchase; only the soonest of them is kept.
    for (const Bundle& o : out) same = same || (o.first.area == b->first.area && o.first.kind == b->first.kind);
    if (!same) out.push_back(*b);
  }
  return out;
}

double Planner::nextPriceAbove(double coins) const {
  // Infinity comes back when nothing costs more than the coins at hand.
  double next = target_.steps > 0 && target_.first.price > coins ? target_.first.price : kForever;
  for (const Step& o : offers_)
    if (o.price > coins && o.price < next) next = o.price;
  return next;
}

Choice Planner::choose(double coins, double rate, const Income& income) const {
  Choice c;
  const Step& t = target_.first;
  c.target = t;
  c.step = t;
  if (target_.steps == 0) return c;
  if (coins >= t.price) {
    c.buyNow = true;
    return c;
  }
  if (rule_ == Rule::Cheapest) return c;
  const double earning = income.coinsPerSecond(rate);
  const double wait = earning > 0 ? (t.price - coins) / earning : kForever;
  double bestRatio = 0;
  for (const Step& o : offers_) {
    if (o.gain <= 0 || o.price > coins) continue;
    const double payback = o.price / (income.coinsPerVisitorRate * o.gain);
    // Suppose the target is 600 coins short and earning is 50 a second, a wait of 12 s. An offer
    // at 100 coins gaining 0.2 pays back in 10 s and may be bought; at gain 0.1 it needs 20 s and
    // is passed over.
    if (payback >= wait) continue;
    const double r = o.gain / o.price;
    if (r > bestRatio) {
      bestRatio = r;
      c.step = o;
      c.buyNow = true;
      c.filler = true;
    }
  }
  return c;
}

}  // namespace zoo::sim
