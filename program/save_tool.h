// The save tool: inspect and repair a player's record from the command line.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "save/save_keys.h"

namespace zoo {

// Text of a stored value as the tool prints it ("true", "42", "0.1").
std::string storeValueText(const StoreValue& v);

// The values --save-set takes for a key: the ones the game itself can come to hold. Coins and
// prices are whole and at most 2^53 (the last whole number a 64-bit real counts exactly); a
// price is at least the area's first price; a level is at most the last one whose price the
// coins can pay; times lie between 1970 and the year 9999.
struct SettableRange {
  double min;
  double max;
  bool whole;  // a real key that holds whole values only (coins, prices)
};
inline constexpr double kMaxWholeCoins = 9007199254740992.0;  // 2^53
SettableRange settableRange(const SaveKeyInfo& key);
// The highest level area N's price progression reaches with at most kMaxWholeCoins a price.
int maxAreaLevel(int area);

// Parses VALUE as the type the save table gives KEY. False with a message when the key is not
// one of the game's or the value does not fit its type and range.
bool parseSaveAssignment(const std::string& assignment, std::string& key, StoreValue& value, std::string& error);

// --save-list: every key present, one "key=value" line each, in the table's order.
void listRecord(const KeyValueStore& store, std::ostream& out);
// --save-get: false (and nothing printed) when the key is absent or unknown.
bool getRecordKey(const KeyValueStore& store, const std::string& key, std::ostream& out, std::string& error);
// --save-set: validates every assignment first; writes and flushes only when all are good.
bool setRecordKeys(KeyValueStore& store, const std::vector<std::string>& assignments, std::string& error);

}  // namespace zoo
