/*
 * Turns words of the command line and of scripts into checked numbers, and quotes bad input for
 * messages; the parsers write to out only on success.
 */
#include "program/command_args.h"

#include <charconv>
#include <cmath>

namespace zoo {

std::string quotedPrefix(std::string_view text) {
  constexpr size_t kMax = 40;
  size_t cut = text.size();
  if (cut > kMax) {
    // If byte 40 continues a UTF-8 character, the cut moves back to that character's first byte.
    cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  }
  std::string out = "'";
  // Control characters (a binary file's bytes) would garble the terminal: shown as '?'.
  for (const char c : text.substr(0, cut)) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  return out + (cut < text.size() ? "…'" : "'");
}

bool parseWhole(std::string_view text, long long min, long long max, long long& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  // std::from_chars takes no '+', so it is skipped here; the next test then refuses "+-5".
  if (b != e && *b == '+') ++b;
  if (b == e || (b != text.data() && *b == '-')) return false;
  long long n = 0;
  const auto r = std::from_chars(b, e, n);
  // r.ptr must reach the end, so "12x" fails.
  if (r.ec != std::errc() || r.ptr != e || n < min || n > max) return false;
  out = n;
  return true;
}

bool parseReal(std::string_view text, double& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  if (b != e && *b == '+') ++b;
  if (b == e || (b != text.data() && *b == '-')) return false;
  double d = 0;
  const auto r = std::from_chars(b, e, d);
  if (r.ec != std::errc() || r.ptr != e || !std::isfinite(d)) return false;
  out = d;
  return true;
}

long long maxSecondsAt(int frameRate) { return kMaxFrames / (frameRate > 0 ? frameRate : 1); }

bool secondsFit(double seconds, int frameRate) {
  // The extra half frame allows for rounding to the nearest frame.
  return seconds >= 0 && seconds * frameRate < static_cast<double>(kMaxFrames) + 0.5;
}

}  // namespace zoo
