// A shape's look in target pixels, its triangles, and its picture rasterised once: the
// renderer draws shapes from these (SDL's software renderer fills triangles many times
// slower than it copies a texture).
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/display.h"

namespace zoo {

// Half the width of the soft edge a shape fades out over, in target pixels (the edge is antialiased).
constexpr double kShapeFeather = 0.5;

// What a shape looks like in target pixels, wherever it stands: its box size, corner radii
// and segments, stroke width and colours at full opacity. Two shapes with the same look draw
// the same pixels relative to their box.
struct ShapeLook {
  double width = 0, height = 0, rx = 0, ry = 0, sw = 0;
  int segments = 0;
  bool upsideDown = false, filled = false, stroked = false;
  Color fill = 0, fillBottom = 0, stroke = 0;

  std::string key() const;
};

// The triangles of a shape whose box has its top-left corner at (x0, y0), at this opacity,
// into empty vectors. The first *fanIndices indices (when asked for) are the fill's inside,
// a fan of triangles whose vertices carry the fill's own colours; the rest blend over it.
void shapeMesh(const ShapeLook& look, double x0, double y0, double alpha, std::vector<SDL_Vertex>& vertices,
               std::vector<int>& indices, int* fanIndices = nullptr);

// The shape's look rasterised into a new w x h surface (ARGB, straight alpha) with its box
// `margin` pixels in from the top-left corner, or nullptr. An opaque fill's inside is written,
// not blended, onto the empty surface: the same pixels in about half the time.
SDL_Surface* rasteriseShape(const ShapeLook& look, int w, int h, int margin);

}  // namespace zoo
