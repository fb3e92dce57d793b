#include "platform/sdl/screenshot_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zoo {

namespace {

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file (shell syntax, one KEY="value" a
// line, $HOME the only variable allowed), or "" when the file does not set it.
std::string picturesFromUserDirs(const std::string& file, const std::string& home) {
  std::ifstream in(file);
  std::string line, found;
  const std::string key = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    const auto open = start + key.size();
    const auto close = line.find('"', open);
    if (close == std::string::npos) continue;
    std::string value = line.substr(open, close - open);
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    else if (value.empty() || value[0] != '/') continue;  // only absolute paths or $HOME/...
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    // The last setting counts, as in the shell.
    found = std::filesystem::path(value) == std::filesystem::path(home) ? std::string() : value;
  }
  return found;
}

}  // namespace

std::string picturesFolder(const char* home, const char* xdgConfigHome) {
  if (!home || !*home) return {};
  const std::string h = home;
  const std::string config = xdgConfigHome && *xdgConfigHome == '/' ? std::string(xdgConfigHome) : h + "/.config";
  std::string pictures = picturesFromUserDirs(config + "/user-dirs.dirs", h);
  if (pictures.empty()) pictures = h + "/Pictures";
  return pictures;
}

std::string screenshotFolder() {
  const std::string pictures = picturesFolder(std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME"));
  if (pictures.empty()) return ".";
  const std::string folder = pictures + "/" + kScreenshotSubfolder;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    static bool said = false;
    if (!said)
      std::fprintf(stderr, "zoo: cannot make %s (%s): screenshots go to the current folder\n", folder.c_str(),
                   ec.message().c_str());
    said = true;
    return ".";
  }
  return folder;
}

}  // namespace zoo
