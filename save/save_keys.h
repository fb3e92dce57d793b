// Every key of the save record: its type and the values a reader accepts. A stored value of
// the wrong type or outside its range reads as absent, so a damaged record can never push
// the game into a state it could not reach by playing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zoo {

enum class SaveType { Bool, Int, Real };

struct SaveKeyInfo {
  std::string name;
  SaveType type;
  double min;  // inclusive range of Int and Real keys
  double max;
  bool whole = false;  // a Real key that only ever holds whole numbers (coins, prices)
  // The least absolute value the game accepts (a negative coin total or price is read as its
  // absolute value, so the sign does not count here): no price is below the first one.
  double leastMagnitude = 0;
};

inline constexpr int kAreaCount = 15;
inline constexpr int kMaxTier = 5;

// The language the player chose on the help screen: 0 Chinese, 1 English; absent: the
// system's language decides at each start.
inline constexpr const char* kLanguageKey = "lang";
inline constexpr int kLanguageZh = 0, kLanguageEn = 1;

// The whole table, areas expanded (ani1Lv ... ani15coin).
const std::vector<SaveKeyInfo>& saveKeys();
const SaveKeyInfo* findSaveKey(std::string_view name);

std::string areaLevelKey(int area);  // "ani3Lv"
std::string areaTierKey(int area);   // "ani3ber"
std::string areaPriceKey(int area);  // "ani3coin"

// The highest level area n can reach by buying: every level's price on the way is a finite
// number of coins. A stored level above it reads as absent.
int highestAreaLevel(int area);

}  // namespace zoo
