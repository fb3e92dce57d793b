/*
 * Turns the argument list into an Options value in one pass from left to right. An option with a
 * value takes it from the next argument, and numbers are checked before they are stored. The first
 * problem ends the pass with a text in error, so look at error before using options, which may
 * then be half filled. Whether --headless is present is checked after the pass, so its place on
 * the command line does not matter.
 */
#include "platform/cli/options.h"

#include <charconv>
#include <cmath>
#include <string>

namespace zoo {

namespace {
constexpr long long kMaxFps = 1000;
// The whole text must be one finite number. from_chars stops at the first character it cannot use,
// so "2x" fails on the end check; it does accept "inf" and "nan", which isfinite then refuses. out
// can be written even when the result is false ("2x" leaves 2), so use it only after true.
bool toDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = b + s.size();
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}
// Takes decimal digits with an optional minus. "1e3" and "2.5" leave characters over and fail, and
// a number too large for long long fails through the error code.
bool toInt(const std::string& s, long long& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = b + s.size();
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e;
}
}  // namespace

std::string usageText() {
  return "Usage: sevenday-zoo [options]\n"
         "\n"
         "Play:\n"
         "  --fullscreen            start in full screen\n"
         "  --scale F               window size as F times 640x960 (default: fit the screen)\n"
         "  --save-dir DIR          keep the save record in DIR\n"
         "\n"
         "Headless driver (no window):\n"
         "  --headless              run without a window on a virtual clock\n"
         "  --clock-start MS        wall clock at start, milliseconds since 1970 (UTC)\n"
         "  --frames N              run N frames (after the script)\n"
         "  --seconds S             run S seconds of virtual time (after the script)\n"
         "  --script FILE           timed inputs (see docs/headless-driver.md)\n"
         "  --dump FILE             write the final state as JSON\n"
         "  --screenshot FILE       write a PNG of the final stage\n"
         "  --seed N                seed of the random source (default 1)\n"
         "  --fps N                 frames a second of virtual time (default: the game's 30)\n"
         "\n"
         "Save tool:\n"
         "  --save-list             print every key of the record\n"
         "  --save-get KEY          print one key\n"
         "  --save-set KEY=VALUE    set one key (typed as the key's type); repeatable\n"
         "\n"
         "  --assets DIR            where the pictures, fonts and sounds are\n"
         "  --help                  this text\n"
         "  --version               the version\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
  ParseResult res;
  Options& o = res.options;
  // i comes by reference so that the loop skips the value just read. The next argument is taken as
  // it stands, even if it starts with "--".
  auto need = [&](size_t& i, const std::string& opt, std::string& value) {
    if (i + 1 >= args.size()) {
      res.error = "option " + opt + " needs a value";
      return false;
    }
    value = args[++i];
    return true;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    if (a == "--help" || a == "-h") {
      // Only a flag: parsing goes on, so a bad option further along still gives an error.
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--save-list") {
      o.saveList = true;
    } else if (a == "--scale") {
      if (!need(i, a, v)) return res;
      double d;
      if (!toDouble(v, d) || d <= 0 || d > 8) {
        res.error = "--scale needs a number above 0 and at most 8, got '" + v + "'";
        return res;
      }
      o.scale = d;
    } else if (a == "--save-dir") {
      if (!need(i, a, v)) return res;
      o.saveDir = v;
    } else if (a == "--assets") {
      if (!need(i, a, v)) return res;
      o.assetsDir = v;
    } else if (a == "--clock-start") {
      if (!need(i, a, v)) return res;
      double d;
      if (!toDouble(v, d) || d < 0) {
        res.error = "--clock-start needs milliseconds since 1970, got '" + v + "'";
        return res;
      }
      o.clockStart = d;
    } else if (a == "--frames") {
      if (!need(i, a, v)) return res;
      long long n;
      if (!toInt(v, n) || n < 0) {
        res.error = "--frames needs a whole number of frames, got '" + v + "'";
        return res;
      }
      o.frames = n;
    } else if (a == "--seconds") {
      if (!need(i, a, v)) return res;
      double d;
      if (!toDouble(v, d) || d < 0) {
        res.error = "--seconds needs a number of seconds, got '" + v + "'";
        return res;
      }
      o.seconds = d;
    } else if (a == "--seed") {
      if (!need(i, a, v)) return res;
      long long n;
      // Negative numbers are refused before the cast to unsigned, which would turn -1 into
      // 18446744073709551615.
      if (!toInt(v, n) || n < 0) {
        res.error = "--seed needs a whole number, got '" + v + "'";
        return res;
      }
      o.seed = static_cast<unsigned long long>(n);
    } else if (a == "--fps") {
      if (!need(i, a, v)) return res;
      long long n;
      // 0 is refused because Options uses it for the game's own rate, and the check after the loop
      // reads it as not given. The upper limit also keeps the cast to int in range.
      if (!toInt(v, n) || n < 1 || n > kMaxFps) {
        res.error = "--fps needs a whole number of frames a second from 1 to " + std::to_string(kMaxFps) + ", got '" + v + "'";
        return res;
      }
      o.fps = static_cast<int>(n);
    } else if (a == "--script") {
      if (!need(i, a, v)) return res;
      o.script = v;
    } else if (a == "--dump") {
      if (!need(i, a, v)) return res;
      o.dump = v;
    } else if (a == "--screenshot") {
      if (!need(i, a, v)) return res;
      o.screenshot = v;
    } else if (a == "--save-get") {
      if (!need(i, a, v)) return res;
      // Repeats add up here in the order given; for an option that holds a single value, the last
      // one wins.
      o.saveGet.push_back(v);
    } else if (a == "--save-set") {
      if (!need(i, a, v)) return res;
      o.saveSet.push_back(v);
    } else {
      res.error = "unknown option '" + a + "' (see --help)";
      return res;
    }
  }
  // The optional values are tested for presence, not size, so "--frames 0" without --headless is
  // an error too. An empty file name counts as not given.
  const bool headlessOnly = o.clockStart || o.frames || o.seconds || !o.script.empty() || !o.dump.empty() ||
                            !o.screenshot.empty() || o.fps > 0;
  if (headlessOnly && !o.headless) {
    res.error = "--clock-start, --frames, --seconds, --fps, --script, --dump and --screenshot need --headless";
  }
  return res;
}

}  // namespace zoo
