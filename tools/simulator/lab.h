// The balance lab: variants of a balance (and of the player's settings) run side by side,
// each game in its own process on the machine's cores, then checked against expectations.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "balance/area_table.h"
#include "tools/simulator/search.h"
#include "tools/simulator/simulation.h"

namespace zoo::sim {

// One thing a sweep varies: a balance key (levelGrowth, area15.levelPrice, ...) or a player
// setting (online, sessions, sessionSeconds, seed), and the values it takes, as written.
struct SweepAxis {
  std::string key;
  std::vector<std::string> values;
};

// "levelGrowth=1.05:1.20:0.05" (from, to, step; both ends included) or "online=on,off" (a
// list). Returns an error message, or "".
std::string parseSweep(const std::string& arg, SweepAxis& out);

// Sets a key of a variant: a balance key or a player setting. Error message or "".
std::string applySetting(Balance& balance, SimOptions& options, const std::string& key, const std::string& value);

struct Variant {
  std::string label;  // "levelGrowth=1.15, online=off"; "" when nothing varies
  Balance balance;
  SimOptions options;
};

// Every combination of the axes' values over the base (the first axis varies slowest).
std::vector<Variant> expandVariants(const Balance& base, const SimOptions& options, const std::vector<SweepAxis>& axes,
                                    std::string& error);

struct VariantResult {
  Variant variant;
  std::vector<SimResult> games;        // one per strategy, in the order asked
  std::optional<SearchResult> search;  // --search
};

struct LabProgress {
  int done = 0, total = 0;  // games (and searches) finished, of all
  double fraction = 0;      // of the game time of every job, the finished ones counted whole
};

struct LabOptions {
  std::vector<Strategy> strategies;
  bool search = false;
  SearchOptions searchOptions;
  int jobs = 1;
  // Half-day progress of a game, in the process that plays it (only when there is one job).
  ProgressFn gameProgress;
  // After every half day of any game, and when one ends.
  std::function<void(const LabProgress&)> progress;
  // When every game of a variant has ended (with its index).
  std::function<void(const std::vector<VariantResult>&, size_t)> variantDone;
};

// Runs every strategy (and the search) of every variant, up to `jobs` processes at a time.
// Throws std::runtime_error when a game failed.
std::vector<VariantResult> runLab(const std::vector<Variant>& variants, const LabOptions& options);

// --- Expectations (--check) --------------------------------------------------------------

// One line of an expectations file, e.g. "greedy goal between 1h and 3d",
// "idle percent below 5", "cheapest no goal", "greedy gap below 50".
struct Expectation {
  int line = 0;
  std::string text;
  Strategy strategy = Strategy::Greedy;
  enum class Kind { GoalBetween, NoGoal, PercentBelow, PercentAbove, GapBelow } kind = Kind::GoalBetween;
  double lo = 0, hi = 0;  // seconds (goal), percent (percent, gap)
};

// Error message naming the line, or "".
std::string readExpectations(const std::string& path, std::vector<Expectation>& out);

struct CheckOutcome {
  std::string variant;
  const Expectation* expectation = nullptr;
  bool ok = false;
  std::string seen;  // what the run gave, as text
};

std::vector<CheckOutcome> check(const std::vector<VariantResult>& results, const std::vector<Expectation>& es);

// The JSON summary of a lab run (and of its checks, when there were any).
std::string jsonSummary(const std::vector<VariantResult>& results, const std::vector<CheckOutcome>* checks);

// --- Reports ---------------------------------------------------------------------------

// A row per variant: its time to the goal (or share of the goal at the end) per strategy, and
// with a search the fastest order found and how far greedy is from it.
void printSweepTable(std::ostream& out, const std::vector<VariantResult>& results);
// The search's paragraph for one variant.
void printSearch(std::ostream& out, const VariantResult& result);
// One line per expectation and variant, "ok" or "FAILED".
void printChecks(std::ostream& out, const std::vector<CheckOutcome>& checks);

// Percent of the goal at the end of a game.
double percentOfGoal(const SimResult& r);
// How far greedy is from the fastest order found: the greedy rule on paper against it (the
// rule's own gap), and greedy in the game against it. "" when neither reached the goal.
std::string gapText(const SimResult& greedy, const SearchResult& s);
// The greedy rule's time on paper over the fastest order found, in percent (0: it is the
// fastest found); negative when unknown.
double gapPercent(const SearchResult& s);

}  // namespace zoo::sim
