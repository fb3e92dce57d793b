// One frame of the stage shown in a window: drawn at the window's drawing scale, letterboxed,
// and presented.
//
// With SDL's software renderer and a window the stage fills exactly (no bars, no stretch),
// the stage is drawn straight into the window's own pixels, only what changed, and only those
// boxes are sent to the screen (SDL_UpdateWindowSurfaceRects); a frame where nothing changed
// sends nothing. Otherwise the stage is drawn into a target texture of its own, which is
// copied into the window between black bars and presented, every frame.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/stage.h"
#include "platform/sdl/stage_renderer.h"

namespace zoo {

class WindowFrame {
 public:
  // Limits of the scale the stage is drawn at, and its step (a window resize by a few pixels
  // does not make every text be rasterised again).
  static constexpr double kMinDrawScale = 0.25;
  static constexpr double kMaxDrawScale = 3.0;
  static constexpr double kDrawScaleStep = 1.0 / 8;

  // The window, its renderer and the painter must outlive this object.
  WindowFrame(SDL_Window* window, SDL_Renderer* renderer, StageRenderer& painter);
  ~WindowFrame();
  WindowFrame(const WindowFrame&) = delete;
  WindowFrame& operator=(const WindowFrame&) = delete;

  // Draws the stage and shows it. False when the window could not be drawn into.
  bool draw(Stage& stage);

  // The screen lost what the window showed (it was covered or unmapped): the next frame
  // sends the whole window, whether or not the stage changed.
  void exposed() { sendWhole_ = true; }
  // The renderer's targets lost their pixels: the next frame is drawn whole.
  void invalidate();

  // True when the last frame was drawn straight into the window (software renderer, exact fit).
  bool direct() const { return direct_; }
  // Window pixels sent to the screen by the last frame (0: nothing changed, nothing presented).
  long long presentedPixelsLastFrame() const { return presented_; }
  // Frames presented so far (frames where nothing changed are not).
  long long framesPresented() const { return framesPresented_; }

  // Writes what the window shows now (the stage at its drawn scale) to a PNG file.
  bool saveScreenshot(const std::string& pngPath, std::string* error);

 private:
  bool ensureTarget(int w, int h);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  StageRenderer& painter_;
  bool software_ = false;
  bool direct_ = false;
  bool drawn_ = false;  // a frame has been drawn (a screenshot has something to read)
  bool sendWhole_ = true;
  SDL_Surface* windowSurface_ = nullptr;  // the window's pixels the last direct frame drew into
  int windowW_ = 0, windowH_ = 0;
  SDL_Texture* target_ = nullptr;
  int targetW_ = 0, targetH_ = 0;
  long long presented_ = 0;
  long long framesPresented_ = 0;
  std::vector<SDL_Rect> rects_;
};

}  // namespace zoo
