/*
 * Turns a balance into key = value text and back, and lists what differs between two balances.
 * Reading goes from the file to its text, from there line by line to one setter, and that setter
 * owns the list of valid keys and their ranges. The writer uses the same key names, so its output
 * can be fed straight back to the reader. Errors travel as messages, with an empty string for
 * success, and the reader puts the file name and line number in front of the setter's message.
 */
#include "tools/simulator/balance_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zoo::sim {

namespace {

// Carriage returns count as blanks here, so files with Windows line endings read the same. The
// result is a view into the caller's text and lives only as long as that text.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A number: decimal, with an optional exponent and '_' or ',' nowhere (lists use commas).
bool parseNumber(std::string_view text, double& out) {
  // strtod needs a terminated string, which a view does not promise, hence the copy. The output is
  // written only on success.
  const std::string s(trim(text));
  if (s.empty()) return false;
  std::string digits;
  for (char ch : s)
    if (ch != '_' && ch != '\'') digits += ch;  // 1_000_000 and 1'000'000 allowed
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(digits.c_str(), &end);
  // The whole text must be used up, so "12x" fails. 1e999 fails on ERANGE, and "inf" or "nan",
  // which strtod accepts, fail the finite test.
  if (*end || errno == ERANGE || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// An empty item is an error, because parseNumber refuses blank text: "1,,2" and "1,2," both fail.
// After a failure the output still holds the items read before the bad one, so callers use it only
// on success.
bool parseList(std::string_view text, std::vector<double>& out) {
  out.clear();
  size_t from = 0;
  while (true) {
    const size_t comma = text.find(',', from);
    double v = 0;
    if (!parseNumber(text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from), v))
      return false;
    out.push_back(v);
    if (comma == std::string_view::npos) return true;
    from = comma + 1;
  }
}

// Takes bare digits only, with no sign or blanks. The limit of three digits keeps the sum at 999
// or less, so it cannot overflow before the range test. An empty or non-digit rest fails, which is
// how a key such as "tierPrices" is kept from passing as an indexed "tierPrice".
bool parseIndex(std::string_view s, int lo, int hi, int& out) {
  if (s.empty() || s.size() > 3) return false;
  int v = 0;
  for (char ch : s) {
    if (ch < '0' || ch > '9') return false;
    v = v * 10 + (ch - '0');
  }
  if (v < lo || v > hi) return false;
  out = v;
  return true;
}

// substr cuts off at the end of a shorter text, so such a text simply compares unequal.
bool startsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

std::string listText(const double* v, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += (i ? ", " : "") + exactNumber(v[i]);
  return out;
}

// An empty result means the value is accepted. With zeroAllowed only negative numbers are refused,
// and the message changes to match.
std::string positive(std::string_view key, double v, bool zeroAllowed = false) {
  if (v > 0 || (zeroAllowed && v == 0)) return "";
  return std::string(key) + (zeroAllowed ? " must not be negative" : " must be positive");
}

}  // namespace

// Tries one significant digit, then two, and so on, until the text parses back to the same value;
// 17 digits are enough for any finite double. So 0.1 stops at "0.1" and 1.25 at three digits.
// 1500000 stops as "1.5e+06", and the last step then rewrites it as "1500000".
std::string exactNumber(double v) {
  char buf[64];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  // Whole numbers without an exponent, as the table writes them.
  if (std::fabs(v) < 1e16 && v == std::floor(v)) std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

// The key names here must stay the ones setBalanceValue accepts, or a written file can no longer
// be read. Numbers go through exactNumber so that no digits are lost on the way; the step levels
// are integers and are printed directly.
std::string balanceText(const Balance& b) {
  std::ostringstream out;
  out << "# Seven-Day Zoo balance: the numbers of the area table (docs/simulator.md, \"Balance files\").\n"
      << "# One key = value a line; '#' starts a comment; a list is comma-separated.\n\n"
      << "# Each level bought makes the next this many times dearer (rounded half up).\n"
      << "levelGrowth = " << exactNumber(b.levelGrowth) << "\n"
      << "# Multipliers of tiers 0..5 (tier 0: no animal yet).\n"
      << "tierMultipliers = " << listText(b.tierMultipliers.data(), b.tierMultipliers.size()) << "\n"
      << "# Level needed to buy the tier step t -> t+1, t = 0..4 (0: the first animal).\n"
      << "tierStepLevels = ";
  for (size_t i = 0; i < b.tierStepLevels.size(); ++i) out << (i ? ", " : "") << b.tierStepLevels[i];
  out << "\n\n# Per area: base rate (visitors/s at level 1), factor (the rate grows by it once per\n"
      << "# level), levelPrice (the first level bought), tierPrices (step t -> t+1, t = 0..4; index 0\n"
      << "# is the first animal of areas 6-15).\n";
  // Areas are numbered from 1, in the keys as well as in the calls to area().
  for (int n = 1; n <= kAreas; ++n) {
    const AreaBalance& a = b.area(n);
    const std::string k = "area" + std::to_string(n) + ".";
    out << "\n"
        << k << "base = " << exactNumber(a.base) << "\n"
        << k << "factor = " << exactNumber(a.factor) << "\n"
        << k << "levelPrice = " << exactNumber(a.levelPrice) << "\n"
        << k << "tierPrices = " << listText(a.tierPrices.data(), a.tierPrices.size()) << "\n";
  }
  return out.str();
}

// The balance changes only when the whole value has been accepted: numbers are parsed into locals
// and lists are checked before they are copied. Any error therefore leaves it as it was.
std::string setBalanceValue(Balance& b, std::string_view key, std::string_view value) {
  key = trim(key);
  value = trim(value);
  const std::string k(key);
  auto number = [&](double& v) -> std::string {
    if (!parseNumber(value, v)) return k + " wants a number, got '" + std::string(value) + "'";
    return "";
  };
  // Count and signs are checked over the full list before the first element is stored, so a bad
  // fifth number does not leave four new ones behind.
  auto list = [&](double* dst, size_t n) -> std::string {
    std::vector<double> v;
    if (!parseList(value, v) || v.size() != n)
      return k + " wants " + std::to_string(n) + " comma-separated numbers, got '" + std::string(value) + "'";
    for (size_t i = 0; i < n; ++i)
      if (v[i] < 0) return k + " must not have negative numbers";
    for (size_t i = 0; i < n; ++i) dst[i] = v[i];
    return "";
  };
  double v = 0;
  int idx = 0;
  if (key == "levelGrowth") {
    if (auto e = number(v); !e.empty()) return e;
    if (auto e = positive(key, v); !e.empty()) return e;
    b.levelGrowth = v;
    return "";
  }
  if (key == "tierMultipliers") return list(b.tierMultipliers.data(), b.tierMultipliers.size());
  if (key == "tierStepLevels") {
    // Goes through doubles because the list helper writes doubles while the levels are integers.
    // The cap of 1e6 also keeps the later cast within the range of int.
    double levels[5];
    if (auto e = list(levels, 5); !e.empty()) return e;
    for (int i = 0; i < 5; ++i) {
      if (levels[i] != std::floor(levels[i]) || levels[i] > 1e6) return k + " wants whole levels";
    }
    for (int i = 0; i < 5; ++i) b.tierStepLevels[static_cast<size_t>(i)] = static_cast<int>(levels[i]);
    return "";
  }
  // The 14 skipped characters are the length of the prefix, so "tierMultiplier3" leaves "3". The
  // prefix test comes first and guarantees that substr starts inside the key.
  if (startsWith(key, "tierMultiplier") && parseIndex(key.substr(14), 0, 5, idx)) {
    if (auto e = number(v); !e.empty()) return e;
    if (auto e = positive(key, v, true); !e.empty()) return e;
    b.tierMultipliers[static_cast<size_t>(idx)] = v;
    return "";
  }
  if (startsWith(key, "tierStepLevel") && parseIndex(key.substr(13), 0, 4, idx)) {
    if (auto e = number(v); !e.empty()) return e;
    if (v < 0 || v != std::floor(v) || v > 1e6) return k + " wants a whole level";
    b.tierStepLevels[static_cast<size_t>(idx)] = static_cast<int>(v);
    return "";
  }
  // For "area12.levelPrice" the dot is at position 6, so the two characters from position 4 give
  // area 12 and the field is what follows the dot. A number out of range or an unknown field drops
  // through to the message at the end.
  if (startsWith(key, "area")) {
    const size_t dot = key.find('.');
    int n = 0;
    if (dot != std::string_view::npos && parseIndex(key.substr(4, dot - 4), 1, kAreas, n)) {
      AreaBalance& a = b.area(n);
      const std::string_view field = key.substr(dot + 1);
      if (field == "base" || field == "factor" || field == "levelPrice") {
        if (auto e = number(v); !e.empty()) return e;
        // A base rate of zero is allowed; factor and levelPrice must be above zero.
        if (auto e = positive(key, v, field == "base"); !e.empty()) return e;
        (field == "base" ? a.base : field == "factor" ? a.factor : a.levelPrice) = v;
        return "";
      }
      if (field == "tierPrices") return list(a.tierPrices.data(), a.tierPrices.size());
      if (startsWith(field, "tierPrice") && parseIndex(field.substr(9), 0, 4, idx)) {
        if (auto e = number(v); !e.empty()) return e;
        if (auto e = positive(key, v, true); !e.empty()) return e;
        a.tierPrices[static_cast<size_t>(idx)] = v;
        return "";
      }
    }
  }
  // The opening words of this message are tested by isBalanceKey and by applySetting in the lab,
  // so they have to change together.
  return "unknown balance key '" + k + "' (levelGrowth, tierMultipliers, tierMultiplierT, tierStepLevels, " +
         "tierStepLevelT, areaN.base, areaN.factor, areaN.levelPrice, areaN.tierPrices, areaN.tierPriceT)";
}

// Tries to set the key on a throwaway balance and looks only at the kind of error.
// "tierMultipliers" refuses the single value "1" because of its count, yet still counts as a key,
// since the message is a different one.
bool isBalanceKey(std::string_view key) {
  Balance probe = Balance::builtIn();
  const std::string err = setBalanceValue(probe, key, "1");
  return err.rfind("unknown balance key", 0) != 0;
}

// Lines take effect one after another: a repeated key ends with its last value, and after an error
// the lines above the bad one have already been applied. A caller that needs all or nothing should
// read into a copy.
std::string readBalanceText(Balance& b, std::string_view text, const std::string& where) {
  int line = 0;
  size_t from = 0;
  while (from < text.size()) {
    size_t eol = text.find('\n', from);
    // The last line may lack its newline; it then ends with the text.
    if (eol == std::string_view::npos) eol = text.size();
    std::string_view l = text.substr(from, eol - from);
    from = eol + 1;
    ++line;
    // The comment is cut before the line is trimmed and tested, so a line with only a comment is
    // skipped but still counted.
    if (const size_t hash = l.find('#'); hash != std::string_view::npos) l = l.substr(0, hash);
    l = trim(l);
    if (l.empty()) continue;
    // Splits at the first '='; a second one ends up in the value, where number parsing rejects it.
    const size_t eq = l.find('=');
    if (eq == std::string_view::npos) return where + ":" + std::to_string(line) + ": expected key = value";
    const std::string err = setBalanceValue(b, l.substr(0, eq), l.substr(eq + 1));
    if (!err.empty()) return where + ":" + std::to_string(line) + ": " + err;
  }
  return "";
}

// An empty file is no error and changes nothing.
std::string readBalanceFile(Balance& b, const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return "cannot read balance file " + path;
  std::ostringstream s;
  s << f.rdbuf();
  return readBalanceText(b, s.str(), path);
}

// Lists are compared element by element under their indexed keys, so each entry names a single
// number that setBalanceValue can set again. The comparison is exact, with no tolerance, and
// exactNumber writes enough digits to reproduce the value.
std::vector<std::string> balanceDifferences(const Balance& base, const Balance& b) {
  std::vector<std::string> out;
  auto one = [&](const std::string& key, double x, double y) {
    if (x != y) out.push_back(key + "=" + exactNumber(y));
  };
  one("levelGrowth", base.levelGrowth, b.levelGrowth);
  for (size_t t = 0; t < b.tierMultipliers.size(); ++t)
    one("tierMultiplier" + std::to_string(t), base.tierMultipliers[t], b.tierMultipliers[t]);
  for (size_t t = 0; t < b.tierStepLevels.size(); ++t)
    one("tierStepLevel" + std::to_string(t), base.tierStepLevels[t], b.tierStepLevels[t]);
  for (int n = 1; n <= kAreas; ++n) {
    const std::string k = "area" + std::to_string(n) + ".";
    const AreaBalance &x = base.area(n), &y = b.area(n);
    one(k + "base", x.base, y.base);
    one(k + "factor", x.factor, y.factor);
    one(k + "levelPrice", x.levelPrice, y.levelPrice);
    for (size_t t = 0; t < 5; ++t) one(k + "tierPrice" + std::to_string(t), x.tierPrices[t], y.tierPrices[t]);
  }
  return out;
}

}  // namespace zoo::sim
