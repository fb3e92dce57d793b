// Where F12 puts its screenshots: the desktop's pictures folder, in a folder of the game's own.
#include "platform/sdl/screenshot_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zoo {
namespace {

namespace fs = std::filesystem;

// Home and config folder go in as arguments, so this test leaves the process environment alone;
// the real HOME and XDG_CONFIG_HOME cannot sway the result.
TEST(ScreenshotFolder, ThePicturesFolderAsTheDesktopNamesIt) {
  const std::string home = ::testing::TempDir() + "zoo-shots-home";
  const std::string config = home + "/.config";
  struct Case {
    const char* what;
    const char* userDirs;  // the user-dirs.dirs file; nullptr: none
    std::string expected;
  };
  // Values that cannot be used end at the same default as a missing file, home + "/Pictures". In
  // the case of two settings the second line is indented, so leading spaces must be accepted too:
  // $HOME/a is read first, then $HOME/b replaces it.
  const std::vector<Case> cases = {
      {"no user-dirs file", nullptr, home + "/Pictures"},
      {"below $HOME", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home + "/Bilder"},
      {"an absolute path, trailing slash dropped", "XDG_PICTURES_DIR=\"/srv/photos/\"\n", "/srv/photos"},
      {"the last setting counts", "XDG_PICTURES_DIR=\"$HOME/a\"\n  XDG_PICTURES_DIR=\"$HOME/b\"\n", home + "/b"},
      {"a comment and other keys only", "# XDG_PICTURES_DIR=\"$HOME/no\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n",
       home + "/Pictures"},
      {"$HOME alone turns the folder off", "XDG_PICTURES_DIR=\"$HOME/\"\n", home + "/Pictures"},
      {"a relative path is not taken", "XDG_PICTURES_DIR=\"Pictures2\"\n", home + "/Pictures"},
      {"a value without its closing quote", "XDG_PICTURES_DIR=\"$HOME/x\n", home + "/Pictures"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Wiped for each case, or the user-dirs.dirs of the case before would still be there when
    // userDirs is nullptr.
    fs::remove_all(home);
    fs::create_directories(config);
    // The stream is a temporary: it closes at the end of this statement, so the text is on disk
    // before picturesFolder reads it.
    if (c.userDirs) std::ofstream(config + "/user-dirs.dirs") << c.userDirs;
    EXPECT_EQ(picturesFolder(home.c_str(), nullptr), c.expected);
    EXPECT_EQ(picturesFolder(home.c_str(), ""), c.expected) << "an empty XDG_CONFIG_HOME counts as unset";
  }
  // XDG_CONFIG_HOME moves the file.
  fs::create_directories(home + "/elsewhere");
  // The file of the last case still lies in .config and yields Pictures, so Fotos can only come
  // from this one.
  std::ofstream(home + "/elsewhere/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
  EXPECT_EQ(picturesFolder(home.c_str(), (home + "/elsewhere").c_str()), home + "/Fotos");
  // No home folder: none.
  EXPECT_EQ(picturesFolder(nullptr, nullptr), "");
  EXPECT_EQ(picturesFolder("", nullptr), "");
  fs::remove_all(home);
}

TEST(ScreenshotFolder, IsMadeInThePicturesFolderOrFallsBackToTheCurrentFolder) {
  const std::string home = ::testing::TempDir() + "zoo-shots-made";
  fs::remove_all(home);
  fs::create_directories(home);
  const char* oldHome = std::getenv("HOME");
  // Copied, because the pointer from getenv may no longer hold the old value once setenv has run.
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", home.c_str(), 1);
  // screenshotFolder() takes no arguments and works from the environment; a config folder set on
  // the developer's machine would otherwise decide the answer.
  unsetenv("XDG_CONFIG_HOME");
  // Only home exists at this point, so both Pictures and the folder inside it have to be created
  // by the call.
  EXPECT_EQ(screenshotFolder(), home + "/Pictures/sevenday-zoo");
  EXPECT_TRUE(fs::is_directory(home + "/Pictures/sevenday-zoo"));
  // A file where the folder should be: the current folder.
  fs::remove_all(home + "/Pictures");
  // A regular file of that name keeps the directory from being created, even for a user with full
  // rights, which removing write permission would not.
  std::ofstream(home + "/Pictures") << "not a folder";
  EXPECT_EQ(screenshotFolder(), ".");
  unsetenv("HOME");
  EXPECT_EQ(screenshotFolder(), ".");
  // No else is needed: if HOME was unset at the start, the unsetenv above has already put that
  // back.
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
  fs::remove_all(home);
}

}  // namespace
}  // namespace zoo
