#include "platform/web/web_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace zoo {

namespace {

constexpr Uint32 kTargetFormat = SDL_PIXELFORMAT_ARGB8888;

#ifdef __EMSCRIPTEN__
void mainLoopCallback(void* loop) { static_cast<WebLoop*>(loop)->callback(); }
#endif

// The page's own visibility events drive activation (pageHidden/pageShown); the window events
// SDL derives from them arrive only at the next callback, so they are left out.
bool visibilityEvent(const SDL_Event& e) {
  if (e.type != SDL_WINDOWEVENT) return false;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED: return true;
    default: return false;
  }
}

SDL_Event appEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

}  // namespace

WebLoop::WebLoop(SdlWindowApp& window, Stage& stage, int frameRate)
    : window_(window), stage_(stage), input_(stage), frameMs_(1000.0 / std::max(1, frameRate)) {}

WebLoop::~WebLoop() {
#ifdef __EMSCRIPTEN__
  if (running_) emscripten_cancel_main_loop();
#endif
  if (ownsUnhandledKey_) stage_.onUnhandledKey = nullptr;
  if (target_) SDL_DestroyTexture(target_);
}

void WebLoop::start(std::function<void()> onLeave) {
  if (running_ || !window_.ok()) return;
  onLeave_ = std::move(onLeave);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.window(), &w, &h);
  input_.setWindowSize(w, h);
  // The back key's own meaning when no handler kept it: leave the game.
  ownsUnhandledKey_ = !stage_.onUnhandledKey;
  if (ownsUnhandledKey_) {
    stage_.onUnhandledKey = [this](Key k) {
      if (k == Key::Back) backLeaves_ = true;
    };
  }
  window_.app().clearExitRequest();
  // The stage's texture is a WebGL framebuffer's, which keeps its pixels from frame to frame:
  // only what changed is drawn again into it, clipped by the scissor test, which leaves every
  // pixel inside the clip as an unclipped draw would.
  window_.painter().setPartialRedraw(true);
  window_.painter().setExactClipping(true);
  presentDue_ = true;
  running_ = true;
  nextFrame_ = window_.clock().steadyMs();
#ifdef __EMSCRIPTEN__
  // 0 fps: on the display's frames (requestAnimationFrame); no simulated infinite loop, so
  // this returns and the page keeps the objects alive.
  emscripten_set_main_loop_arg(mainLoopCallback, this, 0, 0);
#endif
}

void WebLoop::callback() {
  if (!running_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (visibilityEvent(event)) continue;
    // A lost context or lost targets hold nothing of the last frame.
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
      window_.painter().invalidate();
      presentDue_ = true;
    }
    switch (input_.handle(event)) {
      case InputTranslator::Action::Quit: leave(); return;
      case InputTranslator::Action::StepNow:
        input_.settle();
        step();
        break;
      case InputTranslator::Action::Screenshot:        // nowhere to put it: the browser takes its own
      case InputTranslator::Action::ToggleFullscreen:  // the browser's own (F11) is full screen
      case InputTranslator::Action::None: break;
    }
  }
  if (hidden_) return;

  const double now = window_.clock().steadyMs();
  if (now + kEarlyMs < nextFrame_) return;
  nextFrame_ += frameMs_;
  // Far behind (a stall, a frozen page): start afresh rather than race to catch up.
  if (now - nextFrame_ > SdlWindowApp::kMaxLagFrames * frameMs_) nextFrame_ = now + frameMs_;

  input_.settle();
  step();
  if (backLeaves_ || window_.app().exitRequested()) {
    leave();
    return;
  }
  if (input_.active()) draw();
  const double work = window_.clock().steadyMs() - now;
  workTotalMs_ += work;
  workMaxMs_ = std::max(workMaxMs_, work);
  ++workFrames_;
  if (framesPresented_ > 0 && onFirstFrame_) {
    auto first = std::move(onFirstFrame_);
    onFirstFrame_ = nullptr;
    first();
  }
}

void WebLoop::pageHidden() {
  if (!running_) return;
  hidden_ = true;
  // As a phone's app about to go to the background: deactivate and step now, so the game saves.
  if (input_.handle(appEvent(SDL_APP_WILLENTERBACKGROUND)) == InputTranslator::Action::StepNow) {
    input_.settle();
    step();
  }
}

void WebLoop::pageShown() {
  if (!running_ || !hidden_) return;
  hidden_ = false;
  input_.handle(appEvent(SDL_APP_DIDENTERFOREGROUND));
  input_.settle();  // activate, delivered at the next step
  nextFrame_ = window_.clock().steadyMs();
  presentDue_ = true;  // the browser may have let the canvas's last picture go meanwhile
}

void WebLoop::step() {
  stage_.step();
  ++framesStepped_;
}

bool WebLoop::ensureTarget(double scale) {
  const int w = std::max(1, static_cast<int>(std::lround(Stage::kWidth * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(Stage::kHeight * scale)));
  if (target_ && w == targetW_ && h == targetH_) return true;
  if (target_) SDL_DestroyTexture(target_);
  target_ = SDL_CreateTexture(window_.renderer(), kTargetFormat, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target_) {
    targetW_ = targetH_ = 0;
    std::fprintf(stderr, "zoo: no drawing target: %s\n", SDL_GetError());
    return false;
  }
  window_.painter().invalidate();  // a new texture holds nothing drawn yet
  presentDue_ = true;
  SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
  // The stage is cleared to an opaque colour: the target is copied into the canvas, not blended.
  SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
  targetW_ = w;
  targetH_ = h;
  return true;
}

void WebLoop::draw() {
  SDL_Renderer* renderer = window_.renderer();
  int pw = 0, ph = 0;
  if (SDL_GetRendererOutputSize(renderer, &pw, &ph) != 0 || pw <= 0 || ph <= 0) return;
  const Letterbox box = Letterbox::fit(pw, ph);
  // The stage is drawn at the canvas's own pixel scale (devicePixelRatio included) and copied
  // pixel for pixel, so texts are rasterised for the pixels they land on. A page is resized
  // seldom (a turn of the phone), so no step rounding as in a desktop window.
  const double scale = std::clamp(box.scale, SdlWindowApp::kMinDrawScale, SdlWindowApp::kMaxDrawScale);
  if (!ensureTarget(scale)) return;

  StageRenderer& painter = window_.painter();
  SDL_SetRenderTarget(renderer, target_);
  painter.setPixelScale(scale);
  painter.draw(stage_);
  SDL_SetRenderTarget(renderer, nullptr);
  ++framesDrawn_;
  const long long redrawn = painter.redrawnPixelsLastFrame();
  redrawnShareTotal_ += static_cast<double>(redrawn) / (static_cast<double>(targetW_) * targetH_);
  ++redrawnFrames_;

  // Nothing changed and the canvas is as it was: no drawing and no present. A WebGL canvas
  // whose drawing buffer is left alone stays on the screen as it is, and the browser composes
  // no new frame for it (a frame drawn costs the whole canvas, 1170 x 2532 pixels on a phone).
  if (redrawn == 0 && !presentDue_ && pw == presentedW_ && ph == presentedH_) return;

  SDL_FRect dst{static_cast<float>(box.offsetX), static_cast<float>(box.offsetY), static_cast<float>(box.width),
                static_cast<float>(box.height)};
  if (scale == box.scale) {
    dst = SDL_FRect{static_cast<float>(std::round(box.offsetX)), static_cast<float>(std::round(box.offsetY)),
                    static_cast<float>(targetW_), static_cast<float>(targetH_)};
  }
  // The bars of a tall (or wide) page continue the scene's sky and ground (over a clear of
  // the canvas); without bars, the canvas is cleared here, once.
  if (edgeBars({dst.x, dst.y, dst.w, dst.h}, pw, ph, targetW_, targetH_).empty()) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  paintEdgeBars(renderer, target_, targetW_, targetH_, {dst.x, dst.y, dst.w, dst.h}, pw, ph);
  SDL_RenderCopyF(renderer, target_, nullptr, &dst);
  SDL_RenderPresent(renderer);
  ++framesPresented_;
  presentDue_ = false;
  presentedW_ = pw;
  presentedH_ = ph;
}

namespace {

bool readTarget(SDL_Renderer* renderer, int w, int h, std::vector<Uint32>& pixels) {
  pixels.assign(static_cast<std::size_t>(w) * h, 0);
  return SDL_RenderReadPixels(renderer, nullptr, kTargetFormat, pixels.data(), w * 4) == 0;
}

}  // namespace

long long WebLoop::checkRedraw() {
  if (!target_ || framesDrawn_ == 0) return -1;
  SDL_Renderer* renderer = window_.renderer();
  StageRenderer& painter = window_.painter();
  std::vector<Uint32> kept, whole;
  SDL_SetRenderTarget(renderer, target_);
  bool read = readTarget(renderer, targetW_, targetH_, kept);
  painter.invalidate();
  painter.draw(stage_);
  read = read && readTarget(renderer, targetW_, targetH_, whole);
  SDL_SetRenderTarget(renderer, nullptr);
  presentDue_ = true;
  if (!read) return -1;
  long long differ = 0;
  for (std::size_t i = 0; i < kept.size(); ++i) differ += kept[i] != whole[i];
  return differ;
}

void WebLoop::leave() {
  if (!running_) return;
  // As the window does on its way out: deactivate, one more step, so the game saves.
  input_.deactivate();
  step();
  running_ = false;
#ifdef __EMSCRIPTEN__
  emscripten_cancel_main_loop();
#endif
  if (ownsUnhandledKey_) {
    stage_.onUnhandledKey = nullptr;
    ownsUnhandledKey_ = false;
  }
  if (onLeave_) {
    auto done = std::move(onLeave_);
    onLeave_ = nullptr;
    done();
  }
}

}  // namespace zoo
