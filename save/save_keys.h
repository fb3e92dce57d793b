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

}  // namespace zoo
