// The game in a desktop window (or a phone's screen): the window and its renderer, the real
// clock, random source, sound and application control, and the frame loop that feeds input
// to the stage, steps it at the frame rate and draws it letterboxed into the window.
//
// The stage is drawn at the window's own scale (so texts are rasterised for the pixels they
// land on, and stay sharp in a large window); window_frame.h says how it reaches the window.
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
#include "platform/sdl/window_frame.h"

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
  static constexpr double kMinDrawScale = WindowFrame::kMinDrawScale;
  static constexpr double kMaxDrawScale = WindowFrame::kMaxDrawScale;
  static constexpr double kDrawScaleStep = WindowFrame::kDrawScaleStep;
  // While the window is hidden (the game paused), the loop sleeps on the event queue and steps
  // the stage this often instead of at the frame rate: a second, the game's clock tick.
  static constexpr double kHiddenStepMs = 1000;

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

  // Frames stepped and drawn by the last or current run(); frames presented (a frame where
  // nothing changed is drawn but not presented with the software renderer).
  int framesStepped() const { return framesStepped_; }
  int framesDrawn() const { return framesDrawn_; }
  long long framesPresented() const { return frame_ ? frame_->framesPresented() : 0; }
  // How the window is drawn (null until the window is ok()).
  const WindowFrame* frame() const { return frame_.get(); }
  // Writes what the window shows now (the stage at its drawn scale) to a PNG file.
  bool saveScreenshot(const std::string& pngPath, std::string* error);

 private:
  void drawFrame(Stage& stage);
  void noteFrameCost(double drawMs);
  static constexpr int kReportFrames = 150;  // five seconds at 30 frames a second
  static constexpr int kPadLookFrames = 15;  // with no gamepad open, one is looked for this often
  // What the first frame need not wait for: the audio device and the gamepads.
  void finishStartUp();

  WindowOptions options_;
  SdlClock clock_;
  SdlRandom random_;
  SdlApp app_;
  std::unique_ptr<SdlSound> sound_;
  std::string error_;
  bool videoStarted_ = false;
  bool padsStarted_ = false;
  bool startUpFinished_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<StageRenderer> painter_;
  std::unique_ptr<WindowFrame> frame_;
  int framesStepped_ = 0;
  int framesDrawn_ = 0;
  // ZOO_REPORT_FRAMES=1: what the frames cost, summed over a few seconds and said on stderr.
  struct FrameReport {
    bool on = false;
    int frames = 0;
    double drawMs = 0, sentShare = 0, gathered = 0, skipped = 0, calls = 0, uploads = 0;
  } report_;
};

}  // namespace zoo
