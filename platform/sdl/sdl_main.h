// What the program's main needs of the SDL platform: the game in a window, the player's save
// folder and a screenshot of a stage drawn without any display.
#pragma once

#include <string>

#include "build_settings.h"
#include "engine/session.h"
#include "platform/sdl/save_location.h"
#include "platform/sdl/screenshot.h"

namespace zoo {

struct WindowLaunch {
  bool fullscreen = false;
  double scale = 0;  // window size in stage units; 0: fit the display
  std::string assetsDir;
  std::string saveDir;                // empty: the player's default save directory
  bool offline = settings::kOffline;  // true: the connectivity probe contacts nothing
  std::string language;               // the language asked for on the command line ("en", "zh"; empty: none)
};

// The system's language for messages, as the environment names it: the first entry of
// LANGUAGE, else LC_ALL, LC_MESSAGES, LANG (the first one set); empty when none is.
std::string systemMessagesLanguage();

// Opens the window with the real clock, sound, file store and connectivity probe, has buildGame
// make the game on them, and plays until the player leaves (the game has saved by then).
// Returns the program's exit code.
int runWindow(const WindowLaunch& launch, const SessionFactory& buildGame);

}  // namespace zoo
