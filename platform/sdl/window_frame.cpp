#include "platform/sdl/window_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/sdl/letterbox.h"
#include "platform/sdl/screenshot.h"

namespace zoo {

namespace {
constexpr Uint32 kTargetFormat = SDL_PIXELFORMAT_ARGB8888;
}  // namespace

WindowFrame::WindowFrame(SDL_Window* window, SDL_Renderer* renderer, StageRenderer& painter)
    : window_(window), renderer_(renderer), painter_(painter) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

WindowFrame::~WindowFrame() {
  if (target_) SDL_DestroyTexture(target_);
}

void WindowFrame::invalidate() {
  painter_.invalidate();
  sendWhole_ = true;
}

bool WindowFrame::ensureTarget(int w, int h) {
  if (target_ && w == targetW_ && h == targetH_) return true;
  if (target_) SDL_DestroyTexture(target_);
  target_ = SDL_CreateTexture(renderer_, kTargetFormat, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target_) {
    targetW_ = targetH_ = 0;
    std::fprintf(stderr, "zoo: no drawing target: %s\n", SDL_GetError());
    return false;
  }
  painter_.invalidate();  // a new target holds nothing drawn yet
  SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
  // The stage is cleared to an opaque colour, so the target is copied, not blended, into the
  // window: the same pixels, and several times faster with the software renderer.
  SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
  targetW_ = w;
  targetH_ = h;
  return true;
}

bool WindowFrame::draw(Stage& stage) {
  presented_ = 0;
  int pw = 0, ph = 0;
  if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0 || pw <= 0 || ph <= 0) return false;
  const Letterbox box = Letterbox::fit(pw, ph);
  const double scale =
      std::clamp(std::round(box.scale / kDrawScaleStep) * kDrawScaleStep, kMinDrawScale, kMaxDrawScale);
  const int w = static_cast<int>(std::lround(Stage::kWidth * scale));
  const int h = static_cast<int>(std::lround(Stage::kHeight * scale));
  painter_.setPixelScale(scale);

  if (software_ && w == pw && h == ph) {
    // Straight into the window's pixels, which keep the last frame: a new or resized window
    // surface holds nothing of it.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return false;
    if (!direct_ || surface != windowSurface_ || pw != windowW_ || ph != windowH_) invalidate();
    windowSurface_ = surface;
    windowW_ = pw;
    windowH_ = ph;
    direct_ = true;
    if (target_) {  // the letterboxed way's target is not needed any more
      SDL_DestroyTexture(target_);
      target_ = nullptr;
      targetW_ = targetH_ = 0;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    painter_.setDirectPixels(surface);
    painter_.draw(stage);
    painter_.setDirectPixels(nullptr);
    drawn_ = true;
    const std::vector<PixelBox>& boxes = painter_.redrawnBoxesLastFrame();
    const bool whole = sendWhole_ || (boxes.size() == 1 && boxes[0].area() == static_cast<long long>(pw) * ph);
    if (whole) {
      SDL_RenderPresent(renderer_);  // the whole window surface
      presented_ = static_cast<long long>(pw) * ph;
      sendWhole_ = false;
    } else if (!boxes.empty()) {
      SDL_RenderFlush(renderer_);
      rects_.clear();
      for (const PixelBox& b : boxes) {
        rects_.push_back(SDL_Rect{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
        presented_ += b.area();
      }
      SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
    }
    if (presented_ > 0) ++framesPresented_;
    return true;
  }

  // Into a target of the stage's own, then copied into the window between bars.
  if (direct_) {
    direct_ = false;
    windowSurface_ = nullptr;
  }
  if (!ensureTarget(w, h)) return false;
  SDL_SetRenderTarget(renderer_, target_);
  painter_.draw(stage);
  SDL_SetRenderTarget(renderer_, nullptr);
  drawn_ = true;

  // The bars, if any, continue the scene's edges; a stage that fills the window leaves none.
  paintEdgeBars(renderer_, target_, w, h, {box.offsetX, box.offsetY, box.width, box.height}, pw, ph);
  const SDL_FRect dst{static_cast<float>(box.offsetX), static_cast<float>(box.offsetY), static_cast<float>(box.width),
                      static_cast<float>(box.height)};
  SDL_RenderCopyF(renderer_, target_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
  presented_ = static_cast<long long>(pw) * ph;
  sendWhole_ = false;
  ++framesPresented_;
  return true;
}

bool WindowFrame::saveScreenshot(const std::string& pngPath, std::string* error) {
  if (!drawn_ || (!direct_ && !target_)) {
    if (error) *error = "nothing drawn yet";
    return false;
  }
  if (direct_) return saveRenderTargetPng(renderer_, pngPath, error);  // the window is the stage
  SDL_SetRenderTarget(renderer_, target_);
  const bool saved = saveRenderTargetPng(renderer_, pngPath, error);
  SDL_SetRenderTarget(renderer_, nullptr);
  return saved;
}

}  // namespace zoo
