#include "save/save_keys.h"

#include <cmath>
#include <limits>

#include "balance/area_table.h"
#include "kit/number_text.h"

namespace zoo {

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kInt32Max = 2147483647;
// Whole seconds since 1970 up to the year 9999.
constexpr double kMaxSeconds = 253402300799.0;

std::vector<SaveKeyInfo> buildTable() {
  std::vector<SaveKeyInfo> t = {
      {"ft", SaveType::Bool, 0, 1},
      {"oldtime", SaveType::Int, 0, kMaxSeconds},
      {"tim4", SaveType::Int, 0, kMaxSeconds},
      {"gest", SaveType::Real, 0, std::numeric_limits<double>::max()},
      {"coin", SaveType::Real, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), true},
      {"cflag", SaveType::Bool, 0, 1},
      {"soundd", SaveType::Bool, 0, 1},
      {"videocdtime", SaveType::Real, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max()},
      {kLanguageKey, SaveType::Int, 0, 1},
  };
  for (int n = 1; n <= kAreaCount; ++n) {
    t.push_back({areaLevelKey(n), SaveType::Int, 0, static_cast<double>(highestAreaLevel(n))});
    t.push_back({areaTierKey(n), SaveType::Int, 0, kMaxTier});
    // No level's price is below the first one.
    t.push_back({areaPriceKey(n), SaveType::Real, -std::numeric_limits<double>::max(),
                 std::numeric_limits<double>::max(), true, areaInfo(n).levelPrice});
  }
  (void)kInf;
  return t;
}
}  // namespace

const std::vector<SaveKeyInfo>& saveKeys() {
  static const std::vector<SaveKeyInfo> table = buildTable();
  return table;
}

const SaveKeyInfo* findSaveKey(std::string_view name) {
  for (const auto& k : saveKeys())
    if (k.name == name) return &k;
  return nullptr;
}

int highestAreaLevel(int area) {
  // Each purchase makes the next level dearer by the price growth, rounded to whole coins, as the level-up
  // window does; the last level bought is the one whose price was still finite.
  double price = areaInfo(area).levelPrice;
  int level = 1;
  while (std::isfinite(price) && level < kInt32Max) {
    ++level;
    price = roundHalfUp(price * levelPriceGrowth());
  }
  return level;
}

std::string areaLevelKey(int area) { return "ani" + std::to_string(area) + "Lv"; }
std::string areaTierKey(int area) { return "ani" + std::to_string(area) + "ber"; }
std::string areaPriceKey(int area) { return "ani" + std::to_string(area) + "coin"; }

}  // namespace zoo
