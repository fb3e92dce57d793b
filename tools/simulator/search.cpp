#include "tools/simulator/search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <unordered_map>

#include "balance/area_table.h"
#include "game/game_screen.h"

namespace zoo::sim {

namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();

Income paperIncome(bool online) {
  Income in;
  in.coinsPerVisitorRate = GameScreen::kCoinsPerVisitor;
  if (online) in.extraCoinsPerSecond = GameScreen::kVideoBonus / (GameScreen::kVideoCooldownMs / 1000.0);
  return in;
}

double totalRate(const std::array<AreaModel, 15>& areas) {
  double r = 0;
  for (const AreaModel& m : areas) r += m.rate();
  return r;
}

// The zoo on paper: between purchases the rate is constant, the visitors grow by the rate
// and the coins by 50 a visitor plus the averaged video bonus.
struct State {
  std::array<AreaModel, 15> areas;
  double t = 0, coins = GameScreen::kStartCoins, visitors = 0, rate = 0;
  int node = -1;                // the last purchase in the plan tree
  std::vector<Step> tail;       // fillers bought since, while saving (advance)
  mutable double measure = -1;  // the search's measure, once computed
};

// The time at which the goal comes with no further purchase.
double finishNow(const State& s, double horizon) {
  if (s.visitors >= GameScreen::kGoal) return s.t;
  if (s.rate <= 0) return kForever;
  const double at = s.t + (GameScreen::kGoal - s.visitors) / s.rate;
  return at <= horizon ? at : kForever;
}

struct Node {
  int parent;
  Step step;
};

std::vector<Step> planOf(const std::vector<Node>& nodes, int node) {
  std::vector<Step> plan;
  for (int i = node; i >= 0; i = nodes[static_cast<size_t>(i)].parent)
    plan.push_back(nodes[static_cast<size_t>(i)].step);
  std::reverse(plan.begin(), plan.end());
  return plan;
}

// Levels and tiers of every area, for telling the same zoo reached in another order.
std::uint64_t key(const std::array<AreaModel, 15>& areas) {
  std::uint64_t h = 1469598103934665603ull;
  for (const AreaModel& m : areas) {
    h = (h ^ static_cast<std::uint64_t>(m.level * 8 + m.tier + (m.locked ? 1 << 30 : 0))) * 1099511628211ull;
  }
  return h;
}

// One-second ticks of the economy, as many as pass before the planner could choose anything
// else (the coins reach a price, the next retarget, the goal, `until`): the same sums as
// ticking one at a time and asking the planner each second. True at the goal.
bool tick(State& s, const Planner& planner, const Income& income, double retargetAt, double until) {
  const double earning = income.coinsPerSecond(s.rate);
  double ticks = 1;
  if (earning > 0) {
    const double next = planner.nextPriceAbove(s.coins);
    double quiet = std::isfinite(next) ? std::floor((next - s.coins) / earning) : 1e9;
    quiet = std::min(quiet, std::floor(retargetAt - s.t));
    quiet = std::min(quiet, std::floor(until - s.t));
    ticks = std::max(1.0, std::min(quiet, 1e6));
  }
  for (double i = 0; i < ticks; ++i) {
    s.t += 1;
    s.visitors += s.rate;
    s.coins += earning;
    if (s.visitors >= GameScreen::kGoal) return true;
  }
  return false;
}

}  // namespace

PaperRun paperGreedy(const SearchOptions& o) {
  const Income income = paperIncome(o.online);
  const double horizon = o.days * GameScreen::kSecondsPerDay;
  PaperRun run;
  State s;
  s.areas = freshAreas();
  s.rate = totalRate(s.areas);
  Planner planner(Rule::Greedy);
  planner.replan(s.areas);
  double retargetAt = 0;
  // One-second ticks, as the game's economy runs; purchases between ticks.
  while (s.t < horizon) {
    if (s.t >= retargetAt) {
      planner.retarget(s.coins, s.rate, income);
      retargetAt = s.t + 10;
    }
    const Choice c = planner.choose(s.coins, s.rate, income);
    if (c.buyNow) {
      AreaModel& m = s.areas[static_cast<size_t>(c.step.area - 1)];
      s.coins -= c.step.price;
      m.apply(c.step);
      s.rate = totalRate(s.areas);
      run.plan.push_back(c.step);
      planner.replanArea(s.areas, c.step.area);
      retargetAt = 0;
      continue;
    }
    if (tick(s, planner, income, retargetAt, horizon)) {
      run.goalAt = s.t;
      break;
    }
  }
  run.endVisitors = s.visitors;
  run.purchases = static_cast<int>(run.plan.size());
  return run;
}

SearchResult searchFastest(const SearchOptions& o) {
  const auto t0 = std::chrono::steady_clock::now();
  SearchResult result;
  result.greedy = paperGreedy(o);

  // A beam over time: the states are sorted into buckets of kBucket game seconds by the time
  // of their last purchase, and each bucket keeps the `beamWidth` states whose goal would come
  // soonest if they bought nothing more. States of one bucket are at about the same time, so
  // that measure compares what they have built by then. A state grows children by every
  // purchase offered: wait until it is affordable (in closed form), buy it.
  constexpr double kBucket = 30;
  constexpr int kRoundsPerBucket = 200;
  const Income income = paperIncome(o.online);
  const double horizon = o.days * GameScreen::kSecondsPerDay;
  const size_t width = static_cast<size_t>(std::max(1, o.beamWidth));
  std::vector<Node> nodes;
  const size_t branches = static_cast<size_t>(std::max(1, o.branches));
  std::vector<Step> bestTail;

  // Plays s forward by the greedy rule (saving for `commit` when given, else retargeting
  // every 10 s as greedy does) up to its next purchase of the target; fillers bought on the
  // way go to s.tail. False when the goal (goalAt) or the horizon came first.
  // `p` has planned st's areas.
  auto advance = [&](State& st, Planner p, const Bundle* commit, const Income& in, double until, Step& bought,
                     double& goalAt) -> bool {
    if (commit) p.setTarget(*commit);
    double retargetAt = commit ? kForever : 0;
    while (st.t < until) {
      if (st.t >= retargetAt) {
        p.retarget(st.coins, st.rate, in);
        retargetAt = st.t + 10;
      }
      const Choice c = p.choose(st.coins, st.rate, in);
      if (c.buyNow) {
        st.coins -= c.step.price;
        st.areas[static_cast<size_t>(c.step.area - 1)].apply(c.step);
        st.rate = totalRate(st.areas);
        const bool done = !commit || !c.filler || c.step.area == commit->first.area;
        if (done) {
          bought = c.step;
          return true;
        }
        st.tail.push_back(c.step);
        p.replanArea(st.areas, c.step.area);
        p.setTarget(*commit);
        continue;
      }
      if (tick(st, p, in, retargetAt, until)) {
        goalAt = st.t;
        return false;
      }
    }
    return false;
  };

  State start;
  start.areas = freshAreas();
  start.rate = totalRate(start.areas);
  double best = finishNow(start, horizon);
  int bestNode = -1;
  double bestVisitors = 0;
  // The greedy rule's time on paper is known to be reachable: nothing slower is worth keeping.
  if (result.greedy.goalAt >= 0) best = std::min(best, result.greedy.goalAt);
  const double greedyBest = best;

  // A state's measure: when the goal would come if, after a short look ahead (the single
  // purchase that pays for itself soonest, again and again, for kLookAhead seconds), nothing
  // more were bought. The look ahead shows what an area just opened is worth: its cheap levels.
  const double lookAhead = o.lookAheadSeconds;
  auto measure = [&](const State& from) {
    State s = from;
    const double until = s.t + lookAhead;
    for (int i = 0; i < 10'000; ++i) {
      const double earning = income.coinsPerSecond(s.rate);
      const Step* pick = nullptr;
      double pickWait = 0, pickPayback = kForever;
      const auto os = offers(s.areas);
      for (const Step& step : os) {
        if (step.gain <= 0) continue;
        const double wait = step.price > s.coins ? (step.price - s.coins) / earning : 0;
        const double payback = wait + step.price / (income.coinsPerVisitorRate * step.gain);
        if (payback < pickPayback) {
          pickPayback = payback;
          pick = &step;
          pickWait = wait;
        }
      }
      if (!pick || s.t + pickWait > until) break;
      s.t += pickWait;
      s.visitors += s.rate * pickWait;
      s.coins = std::max(0.0, s.coins + earning * pickWait - pick->price);
      s.areas[static_cast<size_t>(pick->area - 1)].apply(*pick);
      s.rate = totalRate(s.areas);
    }
    return s.rate > 0 ? s.t + (GameScreen::kGoal - s.visitors) / s.rate : kForever;
  };
  auto score = [&](const State& s) {
    if (s.measure < 0) s.measure = measure(s);
    return s.measure;
  };
  auto prune = [&](std::vector<State>& states, size_t keep) {
    // One state per zoo (levels and tiers), the best of them; then the best `keep`.
    std::unordered_map<std::uint64_t, size_t> seen;
    std::vector<State> unique;
    unique.reserve(states.size());
    for (State& s : states) {
      const std::uint64_t k = key(s.areas);
      if (auto it = seen.find(k); it != seen.end()) {
        if (score(s) < score(unique[it->second])) unique[it->second] = std::move(s);
        continue;
      }
      seen.emplace(k, unique.size());
      unique.push_back(std::move(s));
    }
    if (unique.size() > keep) {
      std::nth_element(unique.begin(), unique.begin() + static_cast<std::ptrdiff_t>(keep), unique.end(),
                       [&](const State& a, const State& b) { return score(a) < score(b); });
      unique.resize(keep);
    }
    states.swap(unique);
  };

  std::map<long long, std::vector<State>> buckets;
  buckets[0].push_back(start);
  while (!buckets.empty()) {
    auto first = buckets.begin();
    const long long bucket = first->first;
    std::vector<State> current = std::move(first->second);
    buckets.erase(first);
    if (bucket * kBucket >= best) break;
    if (o.progress && bucket % 20 == 0 && std::isfinite(best)) o.progress(std::min(1.0, bucket * kBucket / best));
    for (int round = 0; round < kRoundsPerBucket && !current.empty(); ++round) {
      prune(current, width);
      std::vector<State> again;  // children within this bucket
      for (const State& s : current) {
        ++result.statesExpanded;
        Planner planner(Rule::Greedy);
        planner.replan(s.areas);
        planner.retarget(s.coins, s.rate, income);
        std::vector<Bundle> alternatives = planner.bestTargets(s.coins, s.rate, income, branches);
        for (size_t k = 0; k <= alternatives.size(); ++k) {
          // k = 0: greedy's own next purchase (retargeting as it goes); k > 0: save for the
          // k-th best target, buying in between what greedy would.
          if (k == 1) continue;  // the best target is greedy's pick: child 0 has it
          if (k > 0 && k == alternatives.size()) break;
          State c = s;
          c.measure = -1;
          Step bought;
          double goalAt = -1;
          const bool more =
              advance(c, planner, k == 0 ? nullptr : &alternatives[k], income, std::min(horizon, best), bought, goalAt);
          if (goalAt >= 0 && goalAt < best) {
            best = goalAt;
            bestNode = s.node;
            bestTail = c.tail;
          }
          if (!more) continue;
          int parent = s.node;
          for (const Step& f : c.tail) {
            nodes.push_back(Node{parent, f});
            parent = static_cast<int>(nodes.size()) - 1;
          }
          nodes.push_back(Node{parent, bought});
          c.node = static_cast<int>(nodes.size()) - 1;
          c.tail.clear();
          const double done = finishNow(c, horizon);
          if (done < best) {
            best = done;
            bestNode = c.node;
            bestTail.clear();
          }
          bestVisitors = std::max(bestVisitors, c.visitors);
          const long long bk = static_cast<long long>(std::floor(c.t / kBucket));
          if (bk <= bucket) {
            again.push_back(std::move(c));
          } else {
            std::vector<State>& into = buckets[bk];
            into.push_back(std::move(c));
            if (into.size() > 4 * width) prune(into, width);
          }
        }
      }
      current.swap(again);
    }
  }
  if (bestNode < 0 && best == greedyBest && result.greedy.goalAt >= 0) {
    // Nothing faster than the greedy rule: its own order is the best found.
    result.best = result.greedy;
    result.fromGreedy = true;
  } else {
    if (std::isfinite(best)) {
      result.best.goalAt = best;
      result.best.endVisitors = GameScreen::kGoal;
    } else {
      result.best.endVisitors = bestVisitors;
    }
    result.best.plan = planOf(nodes, bestNode);
    result.best.plan.insert(result.best.plan.end(), bestTail.begin(), bestTail.end());
    result.best.purchases = static_cast<int>(result.best.plan.size());
  }
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return result;
}

}  // namespace zoo::sim
