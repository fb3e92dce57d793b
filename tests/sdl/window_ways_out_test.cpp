// The window's ways out that came from outside the window: SIGHUP (the terminal closed) and
// SIGQUIT end the game through the pause as SIGTERM does; another window taking the focus
// lets the game save at once; and a machine with no display gets no invisible game.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/stage.h"
#include "platform/sdl/save_location.h"
#include "platform/sdl/sdl_window_app.h"

namespace zoo {
namespace {

// Sets an environment variable (or unsets it, for nullopt) for as long as it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

WindowOptions smallWindow() {
  WindowOptions options;
  options.scale = 0.5;
  options.frameRate = 200;
  options.assetsDir = std::string(ZOO_SOURCE_DIR) + "/assets";
  return options;
}

class WindowWaysOut : public ::testing::Test {
 protected:
  ScopedEnv video{"SDL_VIDEODRIVER", "offscreen"};
  ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
  // SDL's own software drawing: the GL libraries behind an accelerated offscreen window keep
  // memory to the end of the process, which the leak checker of the sanitised build reports.
  ScopedEnv render{"SDL_RENDER_DRIVER", "software"};
  ScopedEnv framebuffer{"SDL_FRAMEBUFFER_ACCELERATION", "0"};
};

TEST_F(WindowWaysOut, HangUpAndQuitSignalsLeaveThroughThePause) {
  for (int signal : {SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal);
    SdlWindowApp window(smallWindow(), "zoo.test");
    ASSERT_TRUE(window.ok()) << window.error();
    Stage stage(window.clock());
    std::vector<std::string> log;
    stage.deactivate.attach(stage, "d", [&] { log.push_back("deactivate"); });
    int frames = 0;
    const auto started = std::chrono::steady_clock::now();
    const int rc = window.run(stage, 1000, [&] {
      if (++frames == 3) std::raise(signal);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate"}));
    EXPECT_LT(window.framesStepped(), 10);
  }
  // Outside the loop the signals have their own meaning again.
  struct sigaction now {};
  sigaction(SIGHUP, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST_F(WindowWaysOut, LosingTheFocusTellsTheGameWithoutPausingIt) {
  SdlWindowApp window(smallWindow(), "zoo.test");
  ASSERT_TRUE(window.ok()) << window.error();
  Stage stage(window.clock());
  std::vector<std::string> log;
  stage.deactivate.attach(stage, "d", [&] { log.push_back("deactivate"); });
  stage.focusLost.attach(stage, "f", [&] { log.push_back("focus lost"); });
  int frames = 0;
  window.run(stage, 6, [&] {
    if (++frames == 2) {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
      SDL_PushEvent(&e);
    }
  });
  EXPECT_EQ(log, (std::vector<std::string>{"focus lost", "deactivate"}));  // the last on leaving
}

TEST(WindowWithoutDisplay, RefusesTheInvisibleDriversUnlessAskedForByName) {
  ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
  ScopedEnv display{"DISPLAY", std::nullopt};
  ScopedEnv wayland{"WAYLAND_DISPLAY", std::nullopt};
  {
    ScopedEnv video{"SDL_VIDEODRIVER", std::nullopt};
    SdlWindowApp window(smallWindow(), "zoo.test");
    EXPECT_FALSE(window.ok());
    EXPECT_EQ(window.error(), "no display");
  }
  {
    ScopedEnv video{"SDL_VIDEODRIVER", "dummy"};
    SdlWindowApp window(smallWindow(), "zoo.test");
    EXPECT_NE(window.error(), "no display");  // asked for: it is the player's choice
  }
}

TEST(SaveLocation, AnEmptyOrRelativeDataHomeCountsAsUnset) {
  char pattern[] = "/tmp/zoo_home_XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string home = pattern;
  ScopedEnv homeEnv{"HOME", home};
  for (const char* dataHome : {"", "relative/dir"}) {
    SCOPED_TRACE(std::string("XDG_DATA_HOME='") + dataHome + "'");
    ScopedEnv xdg{"XDG_DATA_HOME", std::string(dataHome)};
    EXPECT_EQ(defaultSaveDir(), home + "/.local/share/sevenday/zoo");
  }
  {
    ScopedEnv xdg{"XDG_DATA_HOME", home + "/data"};
    EXPECT_EQ(defaultSaveDir(), home + "/data/sevenday/zoo");
  }
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
}

}  // namespace
}  // namespace zoo
