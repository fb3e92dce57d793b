#include "platform/sdl/letterbox.h"

#include <algorithm>

#include "engine/stage.h"

namespace zoo {

Letterbox Letterbox::fit(double windowW, double windowH) {
  Letterbox box;
  if (windowW <= 0 || windowH <= 0) return box;  // a window with no area: identity, nothing drawn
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

}  // namespace zoo
