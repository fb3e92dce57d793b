// A software-rendered canvas for the renderer's tests: a fresh assets folder with the game's
// font and a small test picture, a surface the stage is drawn into, and pixel reading.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/sdl/stage_renderer.h"

namespace zoo::render_test {

namespace fs = std::filesystem;

inline constexpr Color kRed = 0xff0000ff;
inline constexpr Color kBlue = 0x0000ffff;
inline constexpr Color kWhite = 0xffffffff;

struct Rgba {
  int r, g, b, a;
};

// A fresh assets folder with the game's font and a two-coloured test picture ("test/halves":
// left half red, right half blue, 20 x 10).
class TempAssets {
 public:
  TempAssets() {
    char pattern[] = "/tmp/zoo-render-XXXXXX";
    dir_ = mkdtemp(pattern);
    fs::create_directories(dir_ / "fonts");
    fs::create_directories(dir_ / "test");
    fs::copy_file(fs::path(ZOO_SOURCE_DIR) / "assets/fonts/zoo-sans.otf", dir_ / "fonts/zoo-sans.otf");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect left{0, 0, 10, 10}, right{10, 0, 10, 10};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    IMG_SavePNG(s, (dir_ / "test/halves.png").c_str());
    SDL_FreeSurface(s);
  }
  ~TempAssets() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string dir() const { return dir_.string(); }
  fs::path path() const { return dir_; }

 private:
  fs::path dir_;
};

// How a canvas draws: as screenshots do, or as the window does (pixels without alpha, as an
// X11 window's, with the painter making its 1:1 copies itself into them).
enum class Drawing { Screenshot, Window };

// A software renderer on a stage-sized (times scale) surface.
class Canvas {
 public:
  explicit Canvas(const std::string& assets, double scale = 1, Drawing drawing = Drawing::Screenshot)
      : window_(drawing == Drawing::Window) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(640 * scale), static_cast<int>(960 * scale), 32,
                                              window_ ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    painter_ = std::make_unique<StageRenderer>(renderer_, assets);
    painter_->setPixelScale(scale);
    if (window_) {
      painter_->setScaleEveryPicture(true);
      painter_->setOwnCopies(true);
    }
  }
  ~Canvas() {
    painter_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  void draw(Stage& stage) {
    painter_->setDirectPixels(window_ ? surface_ : nullptr);
    painter_->draw(stage);
    painter_->setDirectPixels(nullptr);
    SDL_RenderPresent(renderer_);
  }
  Rgba at(int x, int y) const {
    const Uint32 p =
        *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(p, surface_->format, &r, &g, &b, &a);
    return Rgba{r, g, b, a};
  }
  // Pixels darker than mid grey inside and outside a rectangle.
  void countDark(int x0, int y0, int x1, int y1, int& inside, int& outside) const {
    inside = outside = 0;
    for (int y = 0; y < surface_->h; ++y)
      for (int x = 0; x < surface_->w; ++x) {
        const Rgba c = at(x, y);
        if (c.r + c.g + c.b >= 3 * 128) continue;
        (x >= x0 && x < x1 && y >= y0 && y < y1 ? inside : outside)++;
      }
  }
  StageRenderer& painter() { return *painter_; }
  SDL_Surface* surface() const { return surface_; }

 private:
  bool window_;
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::unique_ptr<StageRenderer> painter_;
};

inline ::testing::AssertionResult near(Rgba c, Color want, int tolerance = 6) {
  const int r = static_cast<int>(want >> 24), g = static_cast<int>((want >> 16) & 0xff),
            b = static_cast<int>((want >> 8) & 0xff);
  if (std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << c.r << "," << c.g << "," << c.b << ") wanted (" << r << "," << g
                                       << "," << b << ")";
}

}  // namespace zoo::render_test
