/*
 * Holds the constants of the areas and serves them with the balance in force. kTable is the fixed
 * source: makeBuiltIn() lifts its numbers into a Balance, and Current pairs such a balance with a
 * working copy of the table. useBalance() rewrites the numbers in both, while names, pictures and
 * wording stay those of kTable. The lookup functions read this one shared Current, so a reference
 * obtained earlier from balance() or areaInfo() shows the new numbers after a replacement.
 */
#include "balance/area_table.h"

#include <algorithm>

namespace zoo {

namespace {

constexpr bool kOpen = true;
constexpr bool kLocked = false;
// Every area but the last words its tier window alike; the last area has its own wording.
constexpr T kUsual = T::UnlockAtLevel;
constexpr T kUsualMax = T::TierMax;

// Tier step prices in coins. Index 0 (the first animal) is sold only in the locked areas.
// Areas 1-5: B, 100 B, 1,000 B, 10,000 B. Areas 6-15: P, 10 P, 100 P, 1,000 P, 10,000 P.
constexpr std::array<AreaInfo, kAreas> kTable = {{
    {1,
     0.1,
     1.02,
     kOpen,
     {"Ani1", "Kaba2", "Kaba3"},
     T::Area1,
     "bg/area01",
     60,
     {0, 1'000, 100'000, 1'000'000, 10'000'000},
     "emoji/hippo",
     kUsual,
     kUsualMax},
    {2,
     0.3,
     1.02,
     kOpen,
     {"Ani2", "Kujya2", "Kujya3"},
     T::Area2,
     "bg/area02",
     105,
     {0, 2'000, 200'000, 2'000'000, 20'000'000},
     "emoji/peacock",
     kUsual,
     kUsualMax},
    {3,
     0.6,
     1.02,
     kOpen,
     {"Ani3", "Kan2", nullptr},
     T::Area3,
     "bg/area03",
     150,
     {0, 4'000, 400'000, 4'000'000, 40'000'000},
     "emoji/kangaroo",
     kUsual,
     kUsualMax},
    {4,
     0.9,
     1.02,
     kOpen,
     {"Ani4", "Sai2", "Sai3"},
     T::Area4,
     "bg/area04",
     195,
     {0, 8'000, 800'000, 8'000'000, 80'000'000},
     "emoji/rhino",
     kUsual,
     kUsualMax},
    {5,
     1.2,
     1.02,
     kOpen,
     {"Ani5", "Tora2", "Tora3"},
     T::Area5,
     "bg/area05",
     240,
     {0, 16'000, 1'600'000, 16'000'000, 160'000'000},
     "emoji/tiger",
     kUsual,
     kUsualMax},
    {6,
     1.5,
     1.03,
     kLocked,
     {"Rpan1", "Rpan2", "Rpan3"},
     T::Area6,
     "bg/area06",
     300,
     {48'000, 480'000, 4'800'000, 48'000'000, 480'000'000},
     "emoji/redpanda",
     kUsual,
     kUsualMax},
    {7,
     2.3,
     1.03,
     kLocked,
     {"Wani1", "Wani2", "Wani3"},
     T::Area7,
     "bg/area07",
     900,
     {192'000, 1'920'000, 19'200'000, 192'000'000, 1'920'000'000},
     "emoji/crocodile",
     kUsual,
     kUsualMax},
    {8,
     3.5,
     1.03,
     kLocked,
     {"Gori1", "Gori2", "Gori3"},
     T::Area8,
     "bg/area08",
     2100,
     {576'000, 5'760'000, 57'600'000, 576'000'000, 5'760'000'000},
     "emoji/gorilla",
     kUsual,
     kUsualMax},
    {9,
     5.3,
     1.03,
     kLocked,
     {"Arupaka1", "Arupaka2", "Arupaka3"},
     T::Area9,
     "bg/area09",
     4500,
     {2'304'000, 23'040'000, 230'400'000, 2'304'000'000, 23'040'000'000},
     "emoji/alpaca",
     kUsual,
     kUsualMax},
    {10,
     8,
     1.03,
     kLocked,
     {"Kirin1", "Kirin2", "Kirin3"},
     T::Area10,
     "bg/area10",
     9300,
     {6'912'000, 69'120'000, 691'200'000, 6'912'000'000, 69'120'000'000},
     "emoji/giraffe",
     kUsual,
     kUsualMax},
    {11,
     20,
     1.04,
     kLocked,
     {"Kapi1", "Kapi2", "Kapi3"},
     T::Area11,
     "bg/area11",
     3100,
     {27'648'000, 276'480'000, 2'764'800'000, 27'648'000'000, 276'480'000'000},
     "emoji/capybara",
     kUsual,
     kUsualMax},
    {12,
     60,
     1.04,
     kLocked,
     {"Reo1", "Reo2", "Reo3"},
     T::Area12,
     "bg/area12",
     3900,
     {82'944'000, 829'440'000, 8'294'400'000, 82'944'000'000, 829'440'000'000},
     "emoji/lion",
     kUsual,
     kUsualMax},
    {13,
     180,
     1.04,
     kLocked,
     {"Pan1", "Pan2", "Pan3"},
     T::Area13,
     "bg/area13",
     4800,
     {331'776'000, 3'317'760'000, 33'177'600'000, 331'776'000'000, 3'317'760'000'000},
     "emoji/panda",
     kUsual,
     kUsualMax},
    {14,
     540,
     1.04,
     kLocked,
     {"Zou1", "Zou2", "Zou3"},
     T::Area14,
     "bg/area14",
     5800,
     {995'328'000, 9'953'280'000, 99'532'800'000, 995'328'000'000, 9'953'280'000'000},
     "emoji/elephant",
     kUsual,
     kUsualMax},
    {15,
     1620,
     1.05,
     kLocked,
     {"Kuma1", "Kuma2", "Kuma3"},
     T::Area15,
     "bg/area15",
     6900,
     {3'981'312'000, 39'813'120'000, 398'131'200'000, 3'981'312'000'000, 39'813'120'000'000},
     "emoji/bear",
     T::UnlockAtLevelLast,
     T::TierMaxLast},
}};

// Indexed by tier, so there is one entry more than there are steps: step t leads from entry t to
// entry t+1. Step 2, for instance, goes from 2 to 10 and needs level 20, the entry at index 2
// below. Tier 0 multiplies by 0.
constexpr std::array<double, 6> kTierMultipliers = {0, 1, 2, 10, 20, 100};
constexpr std::array<int, 5> kTierStepLevels = {0, 10, 20, 100, 200};
constexpr double kLevelPriceGrowth = 1.1;

// Each row is stored under its own area number, and the rows carry each number from 1 to 15 once,
// so no slot keeps the defaults of AreaBalance. Numbers that belong to no single area are set
// after the loop.
Balance makeBuiltIn() {
  Balance b;
  for (const AreaInfo& info : kTable)
    b.area(info.area) = AreaBalance{info.base, info.factor, info.levelPrice, info.tierPrices};
  b.levelGrowth = kLevelPriceGrowth;
  b.tierMultipliers = kTierMultipliers;
  b.tierStepLevels = kTierStepLevels;
  return b;
}

// The balance in force, and the table with its numbers (names and pictures from kTable).
struct Current {
  // Both members start from the same constants, so they agree before useBalance() is ever called.
  Balance balance = makeBuiltIn();
  std::array<AreaInfo, kAreas> table = kTable;
};

// The static is built on the first call and from compile-time constants alone, so it can be used
// while other static objects are still being set up.
Current& current() {
  static Current c;
  return c;
}

}  // namespace

// A separate object from the balance in force, so useBalance() leaves it alone, and passing it to
// useBalance() brings the original numbers back.
const Balance& Balance::builtIn() {
  static const Balance b = makeBuiltIn();
  return b;
}

const Balance& balance() { return current().balance; }

// The per-area numbers live in two places, the balance and the table, and both are written here.
// If only the balance were replaced, areaInfo() would go on giving the old prices while
// tierMultiplier() gave the new multipliers.
void useBalance(const Balance& b) {
  Current& c = current();
  c.balance = b;
  for (AreaInfo& info : c.table) {
    // Copied field by field, so a number added to AreaBalance needs a line here as well as a place
    // in makeBuiltIn().
    const AreaBalance& a = b.area(info.area);
    info.base = a.base;
    info.factor = a.factor;
    info.levelPrice = a.levelPrice;
    info.tierPrices = a.tierPrices;
  }
}

// Row n-1 must hold area n, so the order of kTable matters. Numbers out of range go to the nearest
// area: 0 gives area 1 and 16 gives area 15.
const AreaInfo& areaInfo(int area) { return current().table[static_cast<size_t>(std::clamp(area, 1, kAreas) - 1)]; }

double tierMultiplier(int tier) {
  const auto& m = balance().tierMultipliers;
  // Negative tiers are turned away before the cast, which would make them huge indexes. Tier 5
  // gives 100 and tier 6 gives 0.
  if (tier < 0 || tier >= static_cast<int>(m.size())) return 0;
  return m[static_cast<size_t>(tier)];
}

// A step outside 0..4 also gives 0, which reads as no level needed. Callers therefore have to
// settle first whether the step exists, as TierWindow does with currentStep().
int tierStepLevel(int tier) {
  const auto& l = balance().tierStepLevels;
  if (tier < 0 || tier >= static_cast<int>(l.size())) return 0;
  return l[static_cast<size_t>(tier)];
}

double levelPriceGrowth() { return balance().levelGrowth; }

}  // namespace zoo
