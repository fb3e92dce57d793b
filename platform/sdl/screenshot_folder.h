// Where the window's screenshots (F12) go: the user's pictures folder, as the desktop names it,
// in a folder of the game's own. The launcher starts the game in the home folder, where a
// screenshot would be lost among the user's files.
#pragma once

#include <string>

namespace zoo {

inline constexpr const char* kScreenshotSubfolder = "sevenday-zoo";

// The pictures folder, from what the environment says (any of them may be null):
//   1. XDG_PICTURES_DIR in $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs without
//      XDG_CONFIG_HOME), "$HOME/..." or an absolute path; a value of "$HOME" alone means the
//      user turned the folder off, and counts as not set;
//   2. otherwise ~/Pictures;
//   3. without a home folder: "" (the current folder).
std::string picturesFolder(const char* home, const char* xdgConfigHome);

// <pictures folder>/sevenday-zoo for this process's environment, created if needed; "." when
// there is no home folder or the folder cannot be made (said once on stderr).
std::string screenshotFolder();

}  // namespace zoo
