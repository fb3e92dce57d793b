// The fifteen areas: one table of per-area constants for the one page design.
#pragma once

#include <array>
#include <string>

#include "kit/texts.h"

namespace zoo {

struct AreaInfo {
  int area;                          // 1..15
  double base;                       // level rate before any level
  double factor;                     // the level rate grows by this once per level
  bool openAtStart;                  // areas 1-5: open from the first start; 6-15: opened by a first purchase
  const char* animals[3];            // animal classes of ani1, ani2, ani3 (area 3: no third)
  T name;                            // the area's name shown on its page
  const char* backdrop;              // enclosure picture
  double levelPrice;                 // price of the first level bought (level 1 -> 2)
  std::array<double, 5> tierPrices;  // index t: price of step t -> t+1 (index 0 only for areas 6-15)
  const char* emoji;                 // the area's animal picture, for its badge and its add-animal button
  T unlockWording;                   // tier window, while a step is locked by level: the level needed in its wording
  T maxTitle;                        // tier window title at the last tier
};

inline constexpr int kAreas = 15;

// The numbers of the table, apart from its names and pictures: what a balance can change.
struct AreaBalance {
  double base = 0;
  double factor = 1;
  double levelPrice = 0;
  std::array<double, 5> tierPrices{};
  bool operator==(const AreaBalance&) const = default;
};

struct Balance {
  std::array<AreaBalance, kAreas> areas{};
  double levelGrowth = 1.1;                 // each level bought makes the next this much dearer
  std::array<double, 6> tierMultipliers{};  // by tier 0..5
  std::array<int, 5> tierStepLevels{};      // level needed for step t -> t+1, t = 0..4
  bool operator==(const Balance&) const = default;

  // The game's own numbers, always the same.
  static const Balance& builtIn();
  AreaBalance& area(int n) { return areas[static_cast<size_t>(n - 1)]; }
  const AreaBalance& area(int n) const { return areas[static_cast<size_t>(n - 1)]; }
};

// The balance in force: the built-in one unless a tool (the balance simulator) replaced it
// with useBalance before the game screen was built. The game never replaces it.
const Balance& balance();
void useBalance(const Balance& b);

// Area n (1..15), with the numbers of the balance in force.
const AreaInfo& areaInfo(int area);

// Tier multipliers ×1, ×2, ×10, ×20, ×100 for tiers 1..5 (0 for tier 0).
double tierMultiplier(int tier);

// Level needed to buy step t -> t+1 (t = 1..4): 10, 20, 100, 200; 0 for the first animal.
int tierStepLevel(int tier);

// How much dearer each level bought makes the next one (1.1).
double levelPriceGrowth();

}  // namespace zoo
