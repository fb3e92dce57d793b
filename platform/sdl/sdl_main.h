// What the program's main needs of the SDL platform: the window and a headless screenshot.
#pragma once

#include <string>

#include "engine/stage.h"

namespace zoo {

struct WindowLaunch {
  bool fullscreen = false;
  double scale = 0;
  std::string assetsDir;
  std::string saveDir;  // empty: the player's default save directory
};

// Opens the window, builds the game and plays until the player leaves. Returns the exit code.
int runWindow(const WindowLaunch& launch);

// The player's default save directory ("" when none can be had).
std::string defaultSaveDir();

// Draws the stage into a PNG without a display (SDL's offscreen or dummy video driver).
bool saveStageScreenshot(Stage& stage, const std::string& assetsDir, const std::string& pngPath, std::string* error);

}  // namespace zoo
