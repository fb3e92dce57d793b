// Reading the numbers and names of the command line and of script lines, with their ranges,
// and quoting what the user wrote in a message.
#pragma once

#include <climits>
#include <string>
#include <string_view>

namespace zoo {

// The most frames one run or one script line may ask for (what the frame loop counts in).
inline constexpr long long kMaxFrames = INT_MAX;

// What the user wrote, in quotes, cut to its first 40 characters ("…" after a cut; a cut never
// splits a character of UTF-8; control characters show as '?'), so a message about a long or
// binary line stays one short line.
std::string quotedPrefix(std::string_view text);

// A whole number in plain decimal digits ('+' or '-' allowed) from min to max.
bool parseWhole(std::string_view text, long long min, long long max, long long& out);
// A finite real in decimal or exponent form ('+' allowed).
bool parseReal(std::string_view text, double& out);

// The most seconds of virtual time that stay within kMaxFrames at this frame rate, whole.
long long maxSecondsAt(int frameRate);
// Whether S seconds, rounded to the nearest frame at this frame rate, stay within kMaxFrames.
bool secondsFit(double seconds, int frameRate);

}  // namespace zoo
