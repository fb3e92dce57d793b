/*
 * Computes how the stage sits in a window and fills what is left around it. fit() yields the scale
 * and offsets that toStage and toWindow apply in opposite directions. edgeBars works out the
 * strips without drawing, and paintEdgeBars draws them.
 */
#include "platform/sdl/letterbox.h"

#include <SDL.h>

#include <algorithm>

#include "engine/stage.h"

namespace zoo {

Letterbox Letterbox::fit(double windowW, double windowH) {
  Letterbox box;
  // The default scale of 1 keeps toStage from dividing by zero.
  if (windowW <= 0 || windowH <= 0) return box;  // a window with no area: identity, nothing drawn
  // The tighter side decides: 1080 x 2400 gives min(1.6875, 2.5) = 1.6875, a stage 1080 x 1620 and
  // offsetY 390.
  box.scale = std::min(windowW / Stage::kWidth, windowH / Stage::kHeight);
  box.width = Stage::kWidth * box.scale;
  box.height = Stage::kHeight * box.scale;
  box.offsetX = (windowW - box.width) / 2;
  box.offsetY = (windowH - box.height) / 2;
  return box;
}

void Letterbox::toStage(double wx, double wy, double& sx, double& sy) const {
  sx = (wx - offsetX) / scale;
  sy = (wy - offsetY) / scale;
}

void Letterbox::toWindow(double sx, double sy, double& wx, double& wy) const {
  wx = offsetX + sx * scale;
  wy = offsetY + sy * scale;
}

std::vector<EdgeBar> edgeBars(const EdgeBar::Box& stage, double outW, double outH, int texW, int texH) {
  std::vector<EdgeBar> bars;
  if (texW <= 0 || texH <= 0) return bars;
  const double tw = texW, th = texH;
  const double right = stage.x + stage.w, bottom = stage.y + stage.h;
  auto add = [&](EdgeBar::Box from, EdgeBar::Box to) {
    // A side the stage reaches or overruns gives a size of zero or less and is dropped.
    if (to.w > 0 && to.h > 0) bars.push_back(EdgeBar{from, to});
  };
  add({0, 0, tw, 1}, {stage.x, 0, stage.w, stage.y});                  // sky above
  add({0, th - 1, tw, 1}, {stage.x, bottom, stage.w, outH - bottom});  // ground below
  add({0, 0, 1, th}, {0, stage.y, stage.x, stage.h});                  // left
  add({tw - 1, 0, 1, th}, {right, stage.y, outW - right, stage.h});    // right
  return bars;
}

void paintEdgeBars(SDL_Renderer* renderer, SDL_Texture* stageTexture, int texW, int texH, const EdgeBar::Box& stage,
                   int outW, int outH) {
  const std::vector<EdgeBar> bars = edgeBars(stage, outW, outH, texW, texH);
  // Without bars the target is not even cleared. Otherwise the clear wipes all of it, so the stage
  // must be drawn afterwards.
  if (bars.empty()) return;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  for (const EdgeBar& b : bars) {
    const SDL_Rect from{static_cast<int>(b.from.x), static_cast<int>(b.from.y), static_cast<int>(b.from.w),
                        static_cast<int>(b.from.h)};
    const SDL_FRect to{static_cast<float>(b.to.x), static_cast<float>(b.to.y), static_cast<float>(b.to.w),
                       static_cast<float>(b.to.h)};
    SDL_RenderCopyF(renderer, stageTexture, &from, &to);
  }
}

}  // namespace zoo
