#include "kit/number_text.h"

#include <charconv>
#include <cmath>

namespace zoo {

std::string formatThousands(std::string_view s) {
  std::string out;
  size_t start = 0;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    out.push_back(s[0]);
    start = 1;
  }
  size_t end = start;
  while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
  const size_t digits = end - start;
  for (size_t i = 0; i < digits; ++i) {
    if (i > 0 && (digits - i) % 3 == 0) out.push_back(',');
    out.push_back(s[start + i]);
  }
  out.append(s.substr(end));
  return out;
}

std::string numberText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0) return "0";  // also -0
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, res.ptr);
}

double roundHalfUp(double v) {
  // floor(v + 0.5) would round twice: v + 0.5 is itself rounded to a double, which moves an
  // odd whole number from 2^52 up (whose halves are not doubles) and the double just below
  // 0.5. v - floor(v) is exact, so the fraction decides alone; a whole value stays as it is.
  const double whole = std::floor(v);
  if (!std::isfinite(v) || whole == v) return v;
  return v - whole >= 0.5 ? whole + 1 : whole;
}

double roundHundredths(double v) { return roundHalfUp(v * 100) / 100; }

}  // namespace zoo
