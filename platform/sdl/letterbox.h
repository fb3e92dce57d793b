// Where the 640 x 960 stage stands inside a window of any size: scaled to fit, aspect kept,
// centred, with black bars on the two free sides.
#pragma once

namespace zoo {

struct Letterbox {
  double scale = 1;  // window units per stage unit
  double offsetX = 0, offsetY = 0;  // window position of the stage's top-left corner
  double width = 0, height = 0;  // size of the stage in the window

  // The stage fitted into a window of this size (in points for input, in pixels for drawing).
  static Letterbox fit(double windowW, double windowH);

  // A window point in stage coordinates (points on the bars fall outside 0..640 x 0..960).
  void toStage(double wx, double wy, double& sx, double& sy) const;
  // A stage point in window coordinates.
  void toWindow(double sx, double sy, double& wx, double& wy) const;
};

}  // namespace zoo
