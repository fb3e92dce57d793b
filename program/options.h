// The program's command line: one table of options, from which the parser (getopt_long, so
// "--scale=2" and unambiguous abbreviations such as "--head" work), --help and the docs' option
// tables all come.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zoo {

struct Options {
  bool help = false;
  bool version = false;
  bool fullscreen = false;
  double scale = 0;  // 0: fit the display
  std::string saveDir;
  bool offline = false;  // no connectivity probe: the game hears "not reachable"
  std::string lang;      // "en" or "zh"; empty: the game's own language
  // One connectivity probe of this address and nothing else, answered by the exit status.
  std::string probeConnectivity;
  // Headless driver.
  bool headless = false;
  std::optional<double> clockStart;  // wall clock at start, ms since 1970
  std::optional<long long> frames;
  std::optional<double> seconds;
  int fps = 0;  // virtual frames a second; 0: the build's frame rate
  std::string script;
  std::string dump;
  std::string screenshot;
  unsigned long long seed = 1;
  // Save tool.
  bool saveList = false;
  std::vector<std::string> saveGet;
  std::vector<std::string> saveSet;  // KEY=VALUE
  std::string assetsDir;             // default: found beside the program

  // The headless driver's frame rate: --fps, or the build's.
  int frameRate() const;
  bool saveTool() const { return saveList || !saveGet.empty() || !saveSet.empty(); }
};

// One option: its long name (without "--"), how its value is written (nullptr: it takes
// none), the group of --help it is listed in, its line of help, and what it does to Options
// (false with a message when the value does not do).
struct CommandOption {
  enum class Group { Play, Headless, SaveTool, General };
  const char* name;
  const char* value;
  Group group;
  const char* help;
  bool (*apply)(Options& options, const std::string& value, std::string& error);
};

const std::vector<CommandOption>& optionTable();

struct ParseResult {
  Options options;
  std::string error;  // non-empty: a bad command line
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usageText();
std::string versionText();

}  // namespace zoo
