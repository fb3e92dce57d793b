// Pictures of the stage as PNG files: drawn without any window or display (a software
// renderer on a 640 x 960 surface, for the headless driver and the tests), or read back from
// the window's own renderer.
#pragma once

#include <string>

#include "engine/stage.h"

// SDL's types by name only: the program's main includes this header, and SDL.h would rename main on some systems.
struct SDL_Renderer;
struct SDL_Surface;

namespace zoo {

// Draws the stage (pictures and the font from assetsDir) into a new 640 x 960 RGBA surface,
// which the caller frees with SDL_FreeSurface; nullptr on failure, with the reason in *error.
SDL_Surface* renderStageToSurface(Stage& stage, const std::string& assetsDir, std::string* error);

// Draws the stage as above and writes it to pngPath. False on failure, with the reason in *error.
bool saveStageScreenshot(Stage& stage, const std::string& assetsDir, const std::string& pngPath, std::string* error);

// Reads the renderer's current target back into a new RGBA surface (caller frees), or nullptr.
SDL_Surface* readRenderTarget(SDL_Renderer* renderer, std::string* error);

// Writes the renderer's current target to pngPath. False on failure, with the reason in *error.
bool saveRenderTargetPng(SDL_Renderer* renderer, const std::string& pngPath, std::string* error);

}  // namespace zoo
