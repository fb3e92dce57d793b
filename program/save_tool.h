// The save tool: inspect and repair a player's record from the command line.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/platform.h"

namespace zoo {

// Text of a stored value as the tool prints it ("true", "42", "0.1").
std::string storeValueText(const StoreValue& v);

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
