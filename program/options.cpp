/*
 * Turns the command line into an Options value and produces the help and version texts. One table
 * drives both the help and the parsing: usageText prints its rows, and parseOptions builds
 * getopt_long's list from them. getopt_long then returns 256 plus a row's index, which leads back
 * to the row, whose apply function checks the value and stores it. Checks that involve several
 * options run after the scan, since options may come in any order. The first problem ends parsing
 * with a message in the result's error. The scan uses getopt's global variables, so two parses
 * must not run at the same time.
 */
#include "program/options.h"

#include <getopt.h>

#include <algorithm>
#include <cstring>

#include "build_settings.h"
#include "kit/number_text.h"
#include "program/command_args.h"

namespace zoo {

namespace {

using Group = CommandOption::Group;

// The message of --scale spells this limit out as 8, so the two must change together.
constexpr double kMaxScale = 8;
// whole builds the message of --fps from this bound, so a change here also reaches the text the
// user sees.
constexpr long long kMaxFps = 240;

// A path value: anything but the empty name (which would mean "here" to some calls and
// nothing to others).
bool path(const char* option, const std::string& v, std::string& out, std::string& error) {
  if (v.empty()) {
    error = std::string("--") + option + " needs a name, got an empty one";
    return false;
  }
  out = v;
  return true;
}

// A whole-number value from min to max ("--fps needs a whole number of frames a second from 1
// to 240, got '0'").
bool whole(const char* option, const char* what, const std::string& v, long long min, long long max, long long& out,
           std::string& error) {
  // On failure out keeps its value. what brings its own leading space, or is empty as for --seed,
  // so the message reads well either way.
  if (parseWhole(v, min, max, out)) return true;
  error = std::string("--") + option + " needs a whole number" + what + " from " + std::to_string(min) + " to " +
          std::to_string(max) + ", got " + quotedPrefix(v);
  return false;
}

// Cannot fail; it returns true so that a flag's row can be a single return statement.
bool flag(bool& target) {
  target = true;
  return true;
}

}  // namespace

// An fps of 0 stands for an option that was not given, which is possible because --fps itself
// accepts only 1 and up.
int Options::frameRate() const { return fps > 0 ? fps : settings::kFrameRate; }

const std::vector<CommandOption>& optionTable() {
  // A row with a null value name is a flag; any other row requires a value. A row's position also
  // gives its getopt code, and the order within a group is the order in the help text.
  static const std::vector<CommandOption> table = {
      {"fullscreen", nullptr, Group::Play, "start in full screen",
       [](Options& o, const std::string&, std::string&) { return flag(o.fullscreen); }},
      {"scale", "F", Group::Play, "window size as F times 640x960 (default: fit the screen)",
       [](Options& o, const std::string& v, std::string& error) {
         double d = 0;
         // parseReal has already refused infinity and NaN, so these comparisons bound d fully: 0.5
         // passes, 0 and 8.5 do not.
         if (!parseReal(v, d) || d <= 0 || d > kMaxScale) {
           error = "--scale needs a number above 0 and at most 8, got " + quotedPrefix(v);
           return false;
         }
         o.scale = d;
         return true;
       }},
      {"save-dir", "DIR", Group::Play, "keep the save record in DIR",
       [](Options& o, const std::string& v, std::string& error) { return path("save-dir", v, o.saveDir, error); }},
      {"offline", nullptr, Group::Play, "no connectivity probe: the game hears \"not reachable\"",
       [](Options& o, const std::string&, std::string&) { return flag(o.offline); }},
      {"lang", "LANG", Group::Play, "language of the game's texts: en or zh",
       [](Options& o, const std::string& v, std::string& error) {
         if (v != "en" && v != "zh") {
           error = "--lang is en or zh, got " + quotedPrefix(v);
           return false;
         }
         o.lang = v;
         return true;
       }},
      {"headless", nullptr, Group::Headless, "run without a window on a virtual clock",
       [](Options& o, const std::string&, std::string&) { return flag(o.headless); }},
      {"clock-start", "MS", Group::Headless, "wall clock at start, milliseconds since 1970 (UTC)",
       [](Options& o, const std::string& v, std::string& error) {
         double d = 0;
         if (!parseReal(v, d) || d < 0) {
           error = "--clock-start needs milliseconds since 1970, got " + quotedPrefix(v);
           return false;
         }
         o.clockStart = d;
         return true;
       }},
      {"frames", "N", Group::Headless, "run N frames (after the script)",
       [](Options& o, const std::string& v, std::string& error) {
         long long n = 0;
         // The same range as the script's wait and frames commands accept.
         if (!whole("frames", " of frames", v, 0, kMaxFrames, n, error)) return false;
         o.frames = n;
         return true;
       }},
      {"seconds", "S", Group::Headless, "run S seconds of virtual time (after the script)",
       [](Options& o, const std::string& v, std::string& error) {
         // The upper bound depends on --fps, which may come later: checked once all are read.
         double d = 0;
         if (!parseReal(v, d) || d < 0) {
           error = "--seconds needs a number of seconds of at least 0, got " + quotedPrefix(v);
           return false;
         }
         o.seconds = d;
         return true;
       }},
      {"fps", "N", Group::Headless, "virtual frames a second (default: the build's frame rate)",
       [](Options& o, const std::string& v, std::string& error) {
         long long n = 0;
         if (!whole("fps", " of frames a second", v, 1, kMaxFps, n, error)) return false;
         // n is at most kMaxFps here, so it fits an int.
         o.fps = static_cast<int>(n);
         return true;
       }},
      {"script", "FILE", Group::Headless, "timed inputs (see docs/headless-driver.md)",
       [](Options& o, const std::string& v, std::string& error) { return path("script", v, o.script, error); }},
      {"dump", "FILE", Group::Headless, "write the final state as JSON",
       [](Options& o, const std::string& v, std::string& error) { return path("dump", v, o.dump, error); }},
      {"screenshot", "FILE", Group::Headless, "write a PNG of the final stage",
       [](Options& o, const std::string& v, std::string& error) { return path("screenshot", v, o.screenshot, error); }},
      {"seed", "N", Group::Headless, "seed of the random source (default 1)",
       [](Options& o, const std::string& v, std::string& error) {
         long long n = 0;
         // Seeds are parsed as signed numbers, so LLONG_MAX is the highest one, although the value
         // is then converted to unsigned.
         if (!whole("seed", "", v, 0, LLONG_MAX, n, error)) return false;
         o.seed = static_cast<unsigned long long>(n);
         return true;
       }},
      {"save-list", nullptr, Group::SaveTool, "print every key of the record",
       [](Options& o, const std::string&, std::string&) { return flag(o.saveList); }},
      {"save-get", "KEY", Group::SaveTool, "print one key",
       [](Options& o, const std::string& v, std::string&) {
         // Each use adds a key, in the order given, whereas a repeated --scale keeps just its last
         // value.
         o.saveGet.push_back(v);
         return true;
       }},
      {"save-set", "KEY=VALUE", Group::SaveTool, "set one key (typed as the key's type); repeatable",
       [](Options& o, const std::string& v, std::string&) {
         // Kept as written: the KEY=VALUE form is not checked during parsing.
         o.saveSet.push_back(v);
         return true;
       }},
      {"probe-connectivity", "URL", Group::General,
       "one connectivity probe of URL, nothing else: exit status 0 when it answers (the window's probes run so)",
       [](Options& o, const std::string& v, std::string& error) {
         if (v.empty()) {
           error = "--probe-connectivity needs a web address";
           return false;
         }
         o.probeConnectivity = v;
         return true;
       }},
      {"assets", "DIR", Group::General, "where the pictures, fonts and sounds are",
       [](Options& o, const std::string& v, std::string& error) { return path("assets", v, o.assetsDir, error); }},
      {"help", nullptr, Group::General, "this text (also -h)",
       [](Options& o, const std::string&, std::string&) { return flag(o.help); }},
      {"version", nullptr, Group::General, "the version and the licences",
       [](Options& o, const std::string&, std::string&) { return flag(o.version); }},
  };
  return table;
}

std::string usageText() {
  // The order of the sections in the help. A group that is not listed here would have its options
  // left out of the text; the last one has no title, so a blank line alone sets it apart.
  const struct {
    Group group;
    const char* title;
  } groups[] = {{Group::Play, "Play:\n"},
                {Group::Headless, "Headless driver (no window):\n"},
                {Group::SaveTool, "Save tool:\n"},
                {Group::General, ""}};
  constexpr size_t kColumn = 24;
  std::string out = "Usage: sevenday-zoo [options]\n";
  for (const auto& g : groups) {
    out += "\n";
    out += g.title;
    for (const CommandOption& option : optionTable()) {
      if (option.group != g.group) continue;
      std::string form = std::string("--") + option.name;
      if (option.value) form.append(" ").append(option.value);
      // Pads the form to 24 characters, or to two more than its length when it is long: "--scale
      // F" is filled up to 24, while "--probe-connectivity URL" already has 24 and becomes 26, so
      // its help still stands clear of it.
      form.resize(std::max(kColumn, form.size() + 2), ' ');
      out += "  " + form + option.help + "\n";
    }
  }
  out +=
      "\nLong options may be shortened while they stay unambiguous (--head), and take their\n"
      "value after '=' too (--scale=2).\n"
      "\n"
      "Keys in the window: Left/Right pages, U or Up 升级, T or Down the tier window, Enter or\n"
      "Space buy, Backspace or X close, V video, H or F1 help, M mute, L the language on the help\n"
      "pages, Escape leave, F11 or Alt+Enter full screen, F12 a screenshot (into the pictures\n"
      "folder's sevenday-zoo/).\n"
      "\n"
      "More: man 6 sevenday-zoo; /usr/share/doc/sevenday-zoo/ once installed.\n";
  return out;
}

std::string versionText() {
  return std::string("sevenday-zoo ") + settings::kVersion +
         "\n"
         "Copyright 2026 the Seven-Day Zoo developers\n"
         "License: MIT (game), SIL OFL 1.1 (bundled fonts and emoji)\n"
         "See /usr/share/doc/sevenday-zoo/copyright once installed.\n";
}

namespace {

// The table's options that a shortened name (what stands between "--" and any "=") fits.
std::vector<std::string> optionsStartingWith(const std::string& prefix) {
  // Names are compared from their start: "se" gives --seconds and --seed, in table order. An empty
  // prefix fits every option.
  std::vector<std::string> out;
  for (const CommandOption& option : optionTable())
    if (std::strncmp(option.name, prefix.c_str(), prefix.size()) == 0) out.push_back(std::string("--") + option.name);
  return out;
}

// Explains a '?' from getopt_long, which stands for a flag given a value, an ambiguous short form
// or an unknown option. arg is the word being read, and optopt is what getopt left there.
std::string badOption(const std::string& arg, int optopt) {
  const auto& table = optionTable();
  // A known option's code means a flag was given a value: "--offline=1" leaves 259, and row 3 is
  // offline. For an unknown or ambiguous name optopt stays below 256.
  if (optopt >= 256 && static_cast<size_t>(optopt - 256) < table.size())
    return std::string("option --") + table[static_cast<size_t>(optopt - 256)].name + " takes no value";
  if (arg.rfind("--", 0) == 0) {
    // Cuts off the dashes and any value: in "--se=5" the '=' is at 4, so two characters from
    // position 2 give "se".
    const std::string name = arg.substr(2, arg.find('=') == std::string::npos ? std::string::npos : arg.find('=') - 2);
    const auto fits = optionsStartingWith(name);
    if (fits.size() > 1) {
      std::string list;
      for (const auto& f : fits) list += (list.empty() ? "" : ", ") + f;
      return "option " + quotedPrefix(arg) + " is ambiguous: " + list;
    }
  }
  return "unknown option " + quotedPrefix(arg) + " (see --help)";
}

}  // namespace

ParseResult parseOptions(const std::vector<std::string>& args) {
  ParseResult res;
  Options& o = res.options;
  const auto& table = optionTable();

  std::vector<option> longOptions;
  // The codes start at 256, above every character code, so that no row can be taken for 'h', ':'
  // or '?'.
  for (size_t i = 0; i < table.size(); ++i)
    longOptions.push_back(
        {table[i].name, table[i].value ? required_argument : no_argument, nullptr, static_cast<int>(256 + i)});
  // getopt_long finds the end of the list by this zeroed entry.
  longOptions.push_back({nullptr, 0, nullptr, 0});

  // getopt_long works on argv as main has it (and may reorder it): a copy of our own.
  std::vector<std::string> words = {"sevenday-zoo"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of words, so words must not grow or change its strings
  // while argv is in use.
  for (auto& w : words) argv.push_back(w.data());
  // argv ends in a null pointer, as main's does; argc does not count it.
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  optind = 0;  // a fresh scan (glibc: also resets its own state)
  opterr = 0;  // the messages are ours
  for (;;) {
    // The leading ':' in the short options makes a missing value come back as ':' rather than '?',
    // so the two errors get their own messages.
    const int c = getopt_long(argc, argv.data(), ":h", longOptions.data(), nullptr);
    if (c == -1) break;
    const std::string arg = optind > 0 && optind - 1 < argc ? argv[static_cast<size_t>(optind - 1)] : "";
    if (c == 'h') {
      o.help = true;
    } else if (c == ':') {
      // A code below 256 would wrap round to a huge index here; the size test then falls back to
      // the word itself.
      const size_t i = static_cast<size_t>(optopt - 256);
      res.error = std::string("option --") + (i < table.size() ? table[i].name : arg.c_str()) + " needs a value";
      return res;
    } else if (c == '?') {
      res.error = badOption(arg, optopt);
      return res;
    } else {
      const CommandOption& option = table[static_cast<size_t>(c - 256)];
      // optarg is null for a flag, and apply then gets an empty string. A false return means apply
      // has put its message into res.error.
      if (!option.apply(o, optarg ? std::string(optarg) : std::string(), res.error)) return res;
    }
  }
  // glibc moves words that are not options behind the options, so the first of them, if there is
  // one, stands at optind after the scan.
  if (optind < argc) {
    res.error = "unexpected argument " + quotedPrefix(argv[static_cast<size_t>(optind)]) + " (see --help)";
    return res;
  }

  const bool headlessOnly =
      o.clockStart || o.frames || o.seconds || !o.script.empty() || !o.dump.empty() || !o.screenshot.empty() || o.fps;
  if (headlessOnly && !o.headless) {
    res.error = "--clock-start, --frames, --seconds, --fps, --script, --dump and --screenshot need --headless";
    return res;
  }
  // Checked after the scan because the limit depends on the frame rate: at 240 frames a second,
  // 2147483647 / 240 gives 8947848 whole seconds, and 8947849 would need 2147483760 frames and is
  // refused.
  if (o.seconds && !secondsFit(*o.seconds, o.frameRate())) {
    res.error = "--seconds needs a number of seconds from 0 to " + std::to_string(maxSecondsAt(o.frameRate())) +
                " at " + std::to_string(o.frameRate()) + " frames a second, got " + numberText(*o.seconds);
    return res;
  }
  // An empty error tells the caller that the options can be used.
  return res;
}

}  // namespace zoo
