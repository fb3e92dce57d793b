// The simulated player's head: what each area offers next, what it would bring, and which
// purchase a strategy makes. It only reads the game; the hands (simulation.cpp) do the tapping.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace zoo {
class GameScreen;
struct AreaInfo;
}  // namespace zoo

namespace zoo::sim {

enum class StepKind { Level, Tier, Animal };
const char* stepName(StepKind k);

// One purchase in one area.
struct Step {
  StepKind kind = StepKind::Level;
  int area = 0;      // 1..15
  double price = 0;  // coins
  double gain = 0;   // visitors per second it adds by itself (after the page's rounding)
};

// What the player knows of an area: enough to play its next purchases forward on paper.
struct AreaModel {
  const AreaInfo* info = nullptr;
  int level = 0;
  int tier = 0;           // the tier the rate is computed with (open areas: at least 1)
  bool locked = false;    // a closed area whose first animal is not yet bought
  double c = 0;           // level rate as the page holds it now
  double levelRate = 0;   // base grown once per level, the rate the next level builds on
  double levelPrice = 0;  // price of the next level

  // Visitors per second now, rounded as the page rounds them.
  double rate() const;
  // The next purchase offered: the first animal, else the tier step once the level allows it
  // (preferTier), else a level. Tier 5 at any level: a level.
  Step next(bool preferTier) const;
  // The state after that purchase.
  void apply(const Step& s);
};

// Reads an area's state from its page (and the price of its next level from the record, as
// the level-up window will when it opens).
AreaModel readArea(const GameScreen& game, int area);
std::array<AreaModel, 15> readAreas(const GameScreen& game);
// The areas of a fresh zoo under the balance in force, as readAreas would see them at the
// start: areas 1-5 at level 1 on their bare base, tier 1; areas 6-15 locked.
std::array<AreaModel, 15> freshAreas();

// Every single purchase offered now (a tier step only once its level condition holds).
std::vector<Step> offers(const std::array<AreaModel, 15>& areas);

// A run of purchases in one area, from its next one on.
struct Bundle {
  Step first;
  double gain = 0;  // visitors per second the whole run adds
  double cost = 0;
  int steps = 0;
  double ratio() const { return cost > 0 ? gain / cost : 0; }
};

// The runs that start with the area's next purchase, each prefix of the two plans: buy the
// tier step as soon as the level allows it, or levels only. Up to `maxSteps` purchases. Taken
// together, a few levels that open a tier step, or the levels that follow a first animal, are
// worth more than each alone.
std::vector<Bundle> areaRuns(const AreaModel& area, int maxSteps = 110);

// How the player earns, to weigh waiting against buying now.
struct Income {
  double coinsPerVisitorRate = 50;  // coins per second per visitor per second of rate
  double extraCoinsPerSecond = 0;   // the video bonus, averaged
  double coinsPerSecond(double rate) const { return coinsPerVisitorRate * rate + extraCoinsPerSecond; }
};

// Seconds until a run has paid for itself, counting the wait to save up for it first.
double paybackSeconds(const Bundle& b, double coins, double rate, const Income& income);

enum class Rule {
  Greedy,    // the run that pays for itself soonest, saving-up time included
  Ratio,     // the run with the most visitors per second per coin, however far off
  Cheapest,  // the cheapest single purchase
};

// The purchase to make now, if any, and the one being saved for.
struct Choice {
  bool buyNow = false;
  Step step;            // what to buy now (buyNow) or the next purchase of the target
  Step target;          // the target's next purchase
  bool filler = false;  // bought while saving for a dearer target
};

// Greedy and Ratio pick a target run by their measure; its next purchase is bought as soon
// as the coins allow. While saving for it, an affordable single purchase that pays for itself
// before the target could be afforded anyway (so it does not put the target off) is bought in
// between, the best per coin first.
// Cheapest: the cheapest single purchase offered, as soon as the coins allow.
class Planner {
 public:
  explicit Planner(Rule rule) : rule_(rule) {}

  // Reads the areas again (after a purchase, or when the state may have changed).
  void replan(const GameScreen& game);
  // The same from a picture of the areas (the paper game of search.cpp).
  void replan(const std::array<AreaModel, 15>& areas);
  // After a purchase in one area only: its runs again, the others' kept.
  void replanArea(const std::array<AreaModel, 15>& areas, int area);
  // Picks the target for the current coins and rate (Greedy: the wait depends on them).
  void retarget(double coins, double rate, const Income& income);
  // The choice for the current coins and rate; cheap, for every frame.
  Choice choose(double coins, double rate, const Income& income) const;
  const Bundle& target() const { return target_; }
  // Greedy's best `k` targets for the current coins and rate, soonest payback first, one per
  // first purchase (the search's alternatives to greedy's own pick).
  std::vector<Bundle> bestTargets(double coins, double rate, const Income& income, size_t k) const;
  // The lowest price of a purchase offered (or of the target's next) above `coins`: until the
  // coins reach it, choose() buys nothing it did not buy at fewer coins.
  double nextPriceAbove(double coins) const;
  // Saves for this target from now on (the search, committing to an alternative).
  void setTarget(const Bundle& b) { target_ = b; }

 private:
  Rule rule_;
  Bundle target_;
  std::array<std::vector<Bundle>, 15> runs_;  // every area's runs
  std::vector<Step> offers_;
};

}  // namespace zoo::sim
