// The balance simulator: plays a whole game of Seven-Day Zoo headless, from a fresh record,
// through the game's own input (taps on the real buttons, swipes between pages, the app sent
// away and back), and records how the zoo grows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/simulator/planner.h"

namespace zoo::sim {

enum class Strategy { Greedy, Cheapest, Idle, Ratio };
const char* strategyName(Strategy s);
std::optional<Strategy> parseStrategy(std::string_view name);

struct SimOptions {
  Strategy strategy = Strategy::Greedy;
  std::uint64_t seed = 1;
  // Frame rate while the player waits. The economy runs on the one-second tick of the steady
  // clock, so a low rate only makes the run faster.
  int fps = 2;
  // Frame rate while the player's hands are on the screen (page glides, taps, the tier-up
  // effect), so that a glide takes as long as on the phone. 0: the same as fps.
  int touchFps = 30;
  // Stop after this many game days at the latest; the game itself ends at the goal or at
  // the seven-day deadline.
  double days = 7;
  // After the goal: tap the ending through and play on (the game has no deadline then)
  // until the --days limit, instead of stopping there.
  bool playOn = false;
  // Connectivity reported: the video bonus comes on every 150 seconds, and the active
  // strategies take it.
  bool online = true;
  // Idle: app openings a day (evenly spaced, the first at the start) and the play in each.
  int sessionsPerDay = 4;
  double sessionSeconds = 60;
  Rule idleRule = Rule::Greedy;
  // A row of the CSV every this many game seconds (every minute in the first hour).
  double sampleSeconds = 600;
  // The hands' pace: one tap or swipe every this many milliseconds at most.
  double touchIntervalMs = 150;
};

struct Sample {
  double t = 0;  // game seconds since the start of the game
  double visitors = 0;
  double rate = 0;
  double coins = 0;
  int levels = 0, tiers = 0, animals = 0;
  int videos = 0;
};

struct Purchase {
  double t = 0;
  StepKind kind = StepKind::Level;
  int area = 0;
  double price = 0;
  bool filler = false;
};

struct SimResult {
  SimOptions options;
  std::string variant;  // the balance or settings tried, as "levelGrowth=1.15"; "" for the one run
  std::vector<Sample> samples;
  std::vector<Purchase> purchases;
  std::array<int, 15> levels{};   // levels bought, by area
  std::array<int, 15> tiers{};    // tier steps bought (1 -> 2 and up), by area
  std::array<int, 15> animals{};  // first animals bought, by area
  int videos = 0;
  int sessions = 0;  // idle: app openings
  // "ending", "gameover", or "" when the run stopped at its --days limit.
  std::string outcome;
  double goalAt = -1;          // game seconds at which the game showed its ending; -1: not reached
  bool goalByCatchUp = false;  // the ending came from a catch-up after the deadline
  double endAt = 0;
  Sample last;  // the zoo when the run ended
  double minCoins = 0;
  int failedTouches = 0;
  long long frames = 0;
  double wallSeconds = 0;  // real time the run took

  int totalLevels() const;
  int totalTiers() const;
  int totalAnimals() const;
};

// Called with every sample at each half game-day.
using ProgressFn = std::function<void(const SimResult&, const Sample&)>;

SimResult simulate(const SimOptions& options, const ProgressFn& progress = {});

}  // namespace zoo::sim
