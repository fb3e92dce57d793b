/*
 * Turns KEY=VALUE text into typed values for a KeyValueStore and prints stored values back as
 * text. An assignment is split, its key looked up in the save table, and its value checked against
 * the range settableRange works out from the key's name, type and area. Setting runs in two
 * passes, parsing everything before the store is touched, then flushing once. Reading goes
 * straight to the store, so it also shows keys the table lacks.
 */
#include "program/save_tool.h"

#include <cmath>
#include <ostream>

#include "balance/area_table.h"
#include "kit/number_text.h"
#include "program/command_args.h"
#include "save/save_keys.h"

namespace zoo {

std::string storeValueText(const StoreValue& v) {
  // The stored type decides the text: a bool prints as true, an integer as 1. The last line
  // assumes a double, and std::get throws on anything else.
  if (std::holds_alternative<bool>(v)) return std::get<bool>(v) ? "true" : "false";
  if (std::holds_alternative<std::int64_t>(v)) return std::to_string(std::get<std::int64_t>(v));
  return numberText(std::get<double>(v));
}

namespace {

constexpr double kMaxSeconds = 253402300799.0;  // the last second of the year 9999
// The added 999 admits the final second's last millisecond.
constexpr double kMaxMs = kMaxSeconds * 1000 + 999;

// The area a key of the table belongs to ("ani12coin" -> 12), 0 for the game's own keys.
int areaOf(const SaveKeyInfo& key) {
  for (int n = 1; n <= kAreaCount; ++n)
    if (key.name == areaLevelKey(n) || key.name == areaTierKey(n) || key.name == areaPriceKey(n)) return n;
  // Callers use 0 as false, so their area tests also keep 0 from reaching the area tables.
  return 0;
}

std::string rangeText(const SaveKeyInfo& key, const SettableRange& r) {
  std::string out = key.name + " is ";
  // Int is tested first because its fallback range is marked whole too and would otherwise be
  // described as coins.
  if (key.type == SaveType::Int) out += "a whole number";
  else if (r.whole) out += "a whole number of coins";
  else out += "a number";
  out += " from " + numberText(r.min) + " to " + numberText(r.max);
  const int area = areaOf(key);
  if (area && key.name == areaPriceKey(area)) out += " (the area's first price is " + numberText(r.min) + ")";
  return out;
}

}  // namespace

int maxAreaLevel(int area) {
  // The level-up window's progression: each price is the last one times 1.1, halves upward.
  // The last level reached is the first whose price no coin total can pay.
  double price = areaInfo(area).levelPrice;  // what level 1 -> 2 costs
  int level = 1;
  // A first price of 10 runs 10, 11, 12 (from 12.1), 13, one level each. The first price must be
  // at least 5 for the loop to end: 5 rounds up to 6, but 4 gives 4.4 and stays 4.
  while (price <= kMaxWholeCoins) {
    ++level;
    price = roundHalfUp(price * 1.1);
  }
  return level;
}

SettableRange settableRange(const SaveKeyInfo& key) {
  const int area = areaOf(key);
  if (key.type == SaveType::Bool) return {0, 1, true};
  if (key.name == "oldtime" || key.name == "tim4") return {0, kMaxSeconds, true};
  if (key.name == "videocdtime") return {0, kMaxMs, false};
  if (key.name == "gest") return {0, kMaxWholeCoins, false};
  if (key.name == "coin") return {0, kMaxWholeCoins, true};
  if (area && key.name == areaLevelKey(area)) return {0, static_cast<double>(maxAreaLevel(area)), true};
  if (area && key.name == areaTierKey(area)) return {0, static_cast<double>(kMaxTier), true};
  if (area && key.name == areaPriceKey(area)) return {areaInfo(area).levelPrice, kMaxWholeCoins, true};
  // Keys without a rule above keep the table's own bounds.
  return {key.min, key.max, key.type == SaveType::Int};
}

bool parseSaveAssignment(const std::string& assignment, std::string& key, StoreValue& value, std::string& error) {
  const size_t eq = assignment.find('=');
  // The first "=" splits, so later ones belong to the value; an empty key is refused here.
  if (eq == std::string::npos || eq == 0) {
    error = "--save-set needs KEY=VALUE, got " + quotedPrefix(assignment);
    return false;
  }
  key = assignment.substr(0, eq);
  const std::string text = assignment.substr(eq + 1);
  const SaveKeyInfo* info = findSaveKey(key);
  if (!info) {
    error = quotedPrefix(key) + " is not a key of the save record (see --save-list and docs/save-format.md)";
    return false;
  }
  const SettableRange range = settableRange(*info);
  const std::string got = ", got " + quotedPrefix(text);
  switch (info->type) {
    case SaveType::Bool:
      if (text == "true" || text == "1") {
        value = true;
      } else if (text == "false" || text == "0") {
        value = false;
      } else {
        error = key + " is true or false" + got;
        return false;
      }
      return true;
    case SaveType::Int: {
      long long n = 0;
      if (!parseWhole(text, static_cast<long long>(range.min), static_cast<long long>(range.max), n)) {
        error = rangeText(*info, range) + got;
        return false;
      }
      value = static_cast<std::int64_t>(n);
      return true;
    }
    case SaveType::Real: {
      double d = 0;
      // The floor test refuses 12.5 where only whole values fit, though the key is stored as a
      // real.
      if (!parseReal(text, d) || d < range.min || d > range.max || (range.whole && d != std::floor(d))) {
        error = rangeText(*info, range) + got;
        return false;
      }
      value = d == 0 ? 0.0 : d;  // never -0
      return true;
    }
  }
  return false;
}

void listRecord(const KeyValueStore& store, std::ostream& out) {
  for (const auto& k : saveKeys()) {
    auto v = store.get(k.name);
    if (v) out << k.name << "=" << storeValueText(*v) << "\n";
  }
  // Keys the game does not know (kept, never deleted) come last.
  for (const auto& k : store.keys()) {
    // Known keys were printed by the first loop, so skipping them avoids duplicates.
    if (findSaveKey(k)) continue;
    auto v = store.get(k);
    if (v) out << k << "=" << storeValueText(*v) << "\n";
  }
}

bool getRecordKey(const KeyValueStore& store, const std::string& key, std::ostream& out, std::string& error) {
  // The store is asked before the table, so an unknown key that is present still prints; the table
  // only picks the error message.
  auto v = store.get(key);
  if (!v) {
    error = findSaveKey(key) ? key + " is not in the record" : "'" + key + "' is not a key of the save record";
    return false;
  }
  out << storeValueText(*v) << "\n";
  return true;
}

bool setRecordKeys(KeyValueStore& store, const std::vector<std::string>& assignments, std::string& error) {
  std::vector<std::pair<std::string, StoreValue>> parsed;
  for (const auto& a : assignments) {
    std::string key;
    StoreValue value;
    if (!parseSaveAssignment(a, key, value, error)) return false;
    parsed.emplace_back(key, value);
  }
  // Values are set in argument order, so when a key is repeated the last one stands.
  for (auto& [k, v] : parsed) store.set(k, v);
  if (!store.flush()) {
    error = "could not write the record out";
    return false;
  }
  return true;
}

}  // namespace zoo
