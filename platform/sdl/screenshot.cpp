/*
 * Gets a picture of the stage as an RGBA surface in one of two ways: drawn afresh through a
 * temporary software renderer, or read back from a renderer that already exists. The two save
 * functions each take such a surface, write it as a PNG and free it. A failure passes through
 * fail(), which puts the reason in *error when the caller gave one.
 */
#include "platform/sdl/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/sdl/stage_renderer.h"

namespace zoo {

namespace {

constexpr Uint32 kShotFormat = SDL_PIXELFORMAT_RGBA32;  // bytes R, G, B, A in memory: what PNG stores

// Returns false so that a caller can fail and return in one expression. SDL's error text is read
// here, so call this before another SDL call can replace it.
bool fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + SDL_GetError();
  return false;
}

}  // namespace

SDL_Surface* renderStageToSurface(Stage& stage, const std::string& assetsDir, std::string* error) {
  // A software renderer needs neither a window nor a video driver, so this works with no display.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(Stage::kWidth),
                                                        static_cast<int>(Stage::kHeight), 32, kShotFormat);
  if (!surface) {
    fail(error, "no surface for the screenshot");
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    fail(error, "no software renderer for the screenshot");
    SDL_FreeSurface(surface);
    return nullptr;
  }
  {
    // The inner scope ends the painter's life before SDL_DestroyRenderer, so its destructor still
    // has a live renderer. The surface outlives both and goes to the caller.
    StageRenderer painter(renderer, assetsDir);
    painter.draw(stage);
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyRenderer(renderer);
  return surface;
}

bool saveStageScreenshot(Stage& stage, const std::string& assetsDir, const std::string& pngPath, std::string* error) {
  SDL_Surface* surface = renderStageToSurface(stage, assetsDir, error);
  if (!surface) return false;
  const bool ok = IMG_SavePNG(surface, pngPath.c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok || fail(error, "cannot write " + pngPath);
}

SDL_Surface* readRenderTarget(SDL_Renderer* renderer, std::string* error) {
  int w = 0, h = 0;
  // A target texture can differ in size from the window, so its own size is used; without one the
  // output size in pixels counts.
  if (SDL_Texture* target = SDL_GetRenderTarget(renderer)) {
    SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
  } else if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) {
    fail(error, "no size for the screenshot");
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kShotFormat);
  if (!surface) {
    fail(error, "no surface for the screenshot");
    return nullptr;
  }
  if (SDL_RenderReadPixels(renderer, nullptr, kShotFormat, surface->pixels, surface->pitch) != 0) {
    fail(error, "cannot read the picture back");
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

bool saveRenderTargetPng(SDL_Renderer* renderer, const std::string& pngPath, std::string* error) {
  SDL_Surface* surface = readRenderTarget(renderer, error);
  if (!surface) return false;
  const bool ok = IMG_SavePNG(surface, pngPath.c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok || fail(error, "cannot write " + pngPath);
}

}  // namespace zoo
