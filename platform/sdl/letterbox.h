// Where the 640 x 960 stage stands inside a window of any size: scaled to fit, aspect kept,
// centred. The two free sides are filled with the scene itself: the stage's edge rows (or
// columns) stretched over the bars, so a tall phone shows more sky above and more ground
// below instead of black.
#pragma once

#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace zoo {

// One bar: the edge strip of the drawn stage (in its texture's pixels) and the window
// rectangle it is stretched over.
struct EdgeBar {
  struct Box {
    double x = 0, y = 0, w = 0, h = 0;
  };
  Box from, to;
};

struct Letterbox {
  double scale = 1;                 // window units per stage unit
  double offsetX = 0, offsetY = 0;  // window position of the stage's top-left corner
  double width = 0, height = 0;     // size of the stage in the window

  // The stage fitted into a window of this size (in points for input, in pixels for drawing).
  static Letterbox fit(double windowW, double windowH);

  // A window point in stage coordinates (points on the bars fall outside 0..640 x 0..960).
  void toStage(double wx, double wy, double& sx, double& sy) const;
  // A stage point in window coordinates.
  void toWindow(double sx, double sy, double& wx, double& wy) const;
};

// The bars around a stage drawn at `stage` (window pixels) in a window of outW x outH, from a
// stage texture of texW x texH pixels: above, below, left and right, those that have an area.
std::vector<EdgeBar> edgeBars(const EdgeBar::Box& stage, double outW, double outH, int texW, int texH);
// Draws those bars from the stage texture into the current render target (the window), over
// a black clear for any corner the bars leave.
void paintEdgeBars(SDL_Renderer* renderer, SDL_Texture* stageTexture, int texW, int texH, const EdgeBar::Box& stage,
                   int outW, int outH);

}  // namespace zoo
