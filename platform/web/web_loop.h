// The game's frame loop in a browser page. The page must never block, so instead of the
// window's own loop (SdlWindowApp::run) the browser calls back once per display frame
// (emscripten_set_main_loop, on requestAnimationFrame); each callback feeds the events that
// came since to the stage, and steps and draws the stage when a game frame is due, at the
// game's frame rate whatever the display's.
//
// The page's visibility stands for the phone's app going to the background and back: hidden
// (visibilitychange, pagehide) delivers the deactivate notification and one frame step at
// once, so the game saves before the browser may freeze or drop the page; shown delivers
// activate, and the game credits the time away at the next step. While hidden nothing steps.
#pragma once

#include <SDL.h>

#include <functional>

#include "engine/stage.h"
#include "platform/sdl/input_translator.h"
#include "platform/sdl/sdl_window_app.h"

namespace zoo {

class WebLoop {
 public:
  // A display frame this much early still steps the game (a 60 Hz display then steps a 30 fps
  // game every second callback despite jitter).
  static constexpr double kEarlyMs = 4;

  // The window and the stage must outlive the loop.
  WebLoop(SdlWindowApp& window, Stage& stage, int frameRate);
  ~WebLoop();
  WebLoop(const WebLoop&) = delete;
  WebLoop& operator=(const WebLoop&) = delete;

  // Starts the browser's callbacks and returns at once. onLeave runs once the game has left
  // (the player confirmed leaving, or the back key went unhandled): the game has saved, the
  // callbacks have stopped.
  void start(std::function<void()> onLeave);
  // Runs once, after the first frame is on the screen (the page then fetches the music).
  void onFirstFrame(std::function<void()> f) { onFirstFrame_ = std::move(f); }

  // One display frame (the main loop's callback).
  void callback();
  // The page is hidden or being left; the game saves. Idempotent but for the frame step.
  void pageHidden();
  // The page is shown again.
  void pageShown();

  // For tests: draws the stage as it stands whole into the stage's texture and counts the
  // pixels that differ from what the frames drawn so far left there (only what changed is
  // drawn again each frame, so a fault there shows as stale pixels). -1 when nothing was
  // drawn yet or the pixels cannot be read. Changes no game state.
  long long checkRedraw();

  bool running() const { return running_; }
  bool hidden() const { return hidden_; }
  // True while the game was last told it is in front.
  bool active() const { return input_.active(); }
  int framesStepped() const { return framesStepped_; }
  // Frames whose stage was drawn (gathered and compared with the last one, what changed drawn
  // again into the stage's texture), and of those the frames put on the canvas: a frame in
  // which nothing changed leaves the canvas as it is, which the browser then shows on.
  int framesDrawn() const { return framesDrawn_; }
  int framesPresented() const { return framesPresented_; }
  // Share of the stage's texture drawn again over the frames drawn since the last resetWork().
  double redrawnShare() const { return redrawnFrames_ ? redrawnShareTotal_ / redrawnFrames_ : 0; }
  // What a game frame costs the page's thread, step and draw, in milliseconds: the mean of the
  // frames stepped since the last resetWork(), and the slowest of them.
  double workMeanMs() const { return workFrames_ ? workTotalMs_ / workFrames_ : 0; }
  double workMaxMs() const { return workMaxMs_; }
  void resetWork() {
    workTotalMs_ = workMaxMs_ = redrawnShareTotal_ = 0;
    workFrames_ = redrawnFrames_ = 0;
  }

 private:
  void step();
  void draw();
  bool ensureTarget(double scale);
  void leave();

  SdlWindowApp& window_;
  Stage& stage_;
  InputTranslator input_;
  double frameMs_;
  double nextFrame_ = 0;
  bool running_ = false;
  bool hidden_ = false;
  bool backLeaves_ = false;
  bool ownsUnhandledKey_ = false;
  std::function<void()> onLeave_;
  std::function<void()> onFirstFrame_;
  double workTotalMs_ = 0, workMaxMs_ = 0;
  int workFrames_ = 0;
  SDL_Texture* target_ = nullptr;
  int targetW_ = 0, targetH_ = 0;
  int framesStepped_ = 0;
  int framesDrawn_ = 0;
  int framesPresented_ = 0;
  double redrawnShareTotal_ = 0;
  int redrawnFrames_ = 0;
  // The canvas must be drawn again even if the stage did not change: it was resized, the
  // stage's texture is new, or the page was hidden meanwhile.
  bool presentDue_ = true;
  int presentedW_ = 0, presentedH_ = 0;
};

}  // namespace zoo
