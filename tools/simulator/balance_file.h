// A balance as a file: the numbers of the area table as a list of key = value lines, so that a
// designer can try a balance without recompiling (docs/simulator.md, "Balance files").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "areas/area_table.h"

namespace zoo::sim {

// The shortest decimal text that reads back as exactly v.
std::string exactNumber(double v);

// The whole balance as a file, every key, in the order of the table; reading it back gives
// exactly b.
std::string balanceText(const Balance& b);

// Sets one key (levelGrowth, tierMultiplier3, area15.levelPrice, area6.tierPrices, ...) from
// its text. Returns an error message, or "" when it was set.
std::string setBalanceValue(Balance& b, std::string_view key, std::string_view value);

// Whether `key` names a number of the balance.
bool isBalanceKey(std::string_view key);

// Reads the lines of a balance file over b (keys not given keep their value). Returns an
// error message naming the line, or "".
std::string readBalanceText(Balance& b, std::string_view text, const std::string& where);
// The same from a file; an unreadable file is an error.
std::string readBalanceFile(Balance& b, const std::string& path);

// The keys in which two balances differ, as "key=value" of b.
std::vector<std::string> balanceDifferences(const Balance& base, const Balance& b);

}  // namespace zoo::sim
