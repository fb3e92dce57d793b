// Draws the display list into an SDL renderer: the stage's root, then its overlay, into the
// renderer's current target (a 640 x 960 stage at pixelScale() target pixels per stage unit).
//
// Pictures come from <assetsDir>/<picture>.png and stay loaded. Texts are rasterised with the
// game's font (<assetsDir>/fonts/zoo-sans.otf) only when their content changes; a text texture
// that no frame used for textIdleFrames() frames is freed, so memory stays flat however often
// the read-outs change. A missing picture or font draws nothing and is said once on stderr.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/display.h"
#include "engine/stage.h"

namespace zoo {

class StageRenderer {
 public:
  // Frames a text texture may go unused before it is freed: about three seconds at 30 fps.
  static constexpr int kDefaultTextIdleFrames = 90;
  // Colour the stage is cleared to before drawing (opaque white, 0xRRGGBBAA).
  static constexpr Color kClearColor = 0xffffffff;

  // The renderer must outlive this object; textures made here belong to it.
  StageRenderer(SDL_Renderer* renderer, std::string assetsDir);
  ~StageRenderer();
  StageRenderer(const StageRenderer&) = delete;
  StageRenderer& operator=(const StageRenderer&) = delete;

  // Target pixels per stage unit (1: a 640 x 960 target). Texts are rasterised at this scale.
  void setPixelScale(double scale);
  double pixelScale() const { return scale_; }

  // Clears the current target and draws the stage: root first, overlay above it.
  void draw(Stage& stage);

  // Textures created during the last draw (pictures loaded and texts rasterised).
  int uploadsLastFrame() const { return uploadsLastFrame_; }
  // Display objects that produced drawing during the last draw (after skipping the off-stage ones).
  int drawnLastFrame() const { return drawnLastFrame_; }
  std::size_t cachedTextCount() const { return texts_.size(); }
  void setTextIdleFrames(int frames) { textIdleFrames_ = frames; }
  int textIdleFrames() const { return textIdleFrames_; }
  // False when the game's font could not be opened (texts are then not drawn).
  bool fontAvailable();

 private:
  // Composed placement of an object: target position of its origin, scale and opacity.
  struct Placement {
    double x = 0, y = 0, sx = 1, sy = 1, alpha = 1;
  };
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;  // target pixels
    unsigned long long lastUsed = 0;
  };

  void drawNode(const DisplayObject& node, const Placement& parent);
  void drawBitmap(const Bitmap& bitmap, const Placement& at);
  void drawText(const Text& text, const Placement& at);
  void drawShape(const Shape& shape, const Placement& at);
  // Copies a texture into the local box (lx, ly, lw, lh), mirrored where the scale is negative.
  void drawTexture(SDL_Texture* texture, double lx, double ly, double lw, double lh, const Placement& at);
  // True when the target rectangle (any corner order) misses the target entirely.
  bool offTarget(double x0, double y0, double x1, double y1) const;

  SDL_Texture* picture(const std::string& name);
  TTF_Font* font(int pixels);
  const TextTexture* textTexture(const Text& text);
  SDL_Surface* rasterise(const Text& text, int& outlinePixels);
  void evictIdleTexts();

  SDL_Renderer* renderer_;
  std::string assetsDir_;
  double scale_ = 1;
  unsigned long long frame_ = 0;
  int uploads_ = 0;
  int uploadsLastFrame_ = 0;
  int drawn_ = 0;
  int drawnLastFrame_ = 0;
  int textIdleFrames_ = kDefaultTextIdleFrames;
  bool ttfStarted_ = false;
  bool fontMissing_ = false;

  std::unordered_map<std::string, SDL_Texture*> pictures_;  // nullptr: missing, said once
  std::map<int, TTF_Font*> fonts_;                           // by pixel size
  std::unordered_map<std::string, TextTexture> texts_;       // by content and style
};

}  // namespace zoo
