// The game in a desktop window (or a phone's screen): the window and its renderer, the real
// clock, random source, sound and application control, and the frame loop that feeds input
// to the stage, steps it at the frame rate and draws it letterboxed into the window.
//
// The stage is drawn into a texture of 640 x 960 stage units at the window's own scale (so
// texts are rasterised for the pixels they land on, and stay sharp in a large window), which
// is then copied into the window between black bars.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/stage.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_random.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/stage_renderer.h"

namespace zoo {

struct WindowOptions {
  bool fullscreen = false;
  double scale = 0;  // window size in stage units; 0: fit 90 % of the display's usable height
  std::string assetsDir;
  int frameRate = 30;
  std::string title = "七日动物园";
};

class SdlWindowApp {
 public:
  // Frames the loop may fall behind before it gives up catching up and starts afresh.
  static constexpr int kMaxLagFrames = 3;
  // Part of the usable display height a fitted window takes.
  static constexpr double kFitDisplayShare = 0.9;
  // Limits of the scale the stage is drawn at, and its step (a window resize by a few pixels
  // does not make every text be rasterised again).
  static constexpr double kMinDrawScale = 0.25;
  static constexpr double kMaxDrawScale = 3.0;
  static constexpr double kDrawScaleStep = 1.0 / 8;

  // Opens the window, its renderer and the sound device. Check ok() before run().
  SdlWindowApp(WindowOptions options, std::string applicationId);
  ~SdlWindowApp();
  SdlWindowApp(const SdlWindowApp&) = delete;
  SdlWindowApp& operator=(const SdlWindowApp&) = delete;

  bool ok() const { return window_ && renderer_ && painter_; }
  const std::string& error() const { return error_; }

  SdlClock& clock() { return clock_; }
  SdlRandom& random() { return random_; }
  SdlSound& sound() { return *sound_; }
  SdlApp& app() { return app_; }
  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  StageRenderer& painter() { return *painter_; }

  // Runs the game until the player closes the window, leaves with the back key, the game calls
  // exitApp(), or maxFrames frames (-1: no limit) have run. Each way out delivers the deactivate
  // notification (unless the app is already inactive) and one more frame step, so the game saves.
  // afterFrame runs after every frame's step and drawing. Returns 0, or 1 when the window is not ok().
  int run(Stage& stage, int maxFrames = -1, std::function<void()> afterFrame = {});

  // Frames stepped and drawn by the last or current run().
  int framesStepped() const { return framesStepped_; }
  int framesDrawn() const { return framesDrawn_; }
  // Writes what the window shows now (the stage at its drawn scale) to a PNG file.
  bool saveScreenshot(const std::string& pngPath, std::string* error);

 private:
  void drawFrame(Stage& stage);
  bool ensureTarget(double scale);

  WindowOptions options_;
  SdlClock clock_;
  SdlRandom random_;
  SdlApp app_;
  std::unique_ptr<SdlSound> sound_;
  std::string error_;
  bool videoStarted_ = false;
  bool padsStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;
  int targetW_ = 0, targetH_ = 0;
  std::unique_ptr<StageRenderer> painter_;
  int framesStepped_ = 0;
  int framesDrawn_ = 0;
};

}  // namespace zoo
