// The program's command line.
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
  // Headless driver.
  bool headless = false;
  std::optional<double> clockStart;  // wall clock at start, ms since 1970
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::string script;
  std::string dump;
  std::string screenshot;
  unsigned long long seed = 1;
  int fps = 0;  // frames a second of virtual time; 0: the game's own rate
  // Save tool.
  bool saveList = false;
  std::vector<std::string> saveGet;
  std::vector<std::string> saveSet;  // KEY=VALUE
  std::string assetsDir;             // default: found beside the program
};

struct ParseResult {
  Options options;
  std::string error;  // non-empty: a bad command line
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usageText();

}  // namespace zoo
