// The part of the drawing target that must be drawn again this frame: a few boxes of target
// pixels. Boxes that overlap or touch are merged into their bounding box, and past a handful
// the new box joins the one it grows least, so drawing them stays cheap however many small
// changes a frame has. Plain geometry: no SDL.
#pragma once

#include <cstddef>
#include <vector>

namespace zoo {

// A box of target pixels, x0 <= x < x1 and y0 <= y < y1; empty when it has no pixel.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  bool empty() const { return x1 <= x0 || y1 <= y0; }
  long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  bool intersects(const PixelBox& o) const {
    return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  bool contains(const PixelBox& o) const { return o.x0 >= x0 && o.x1 <= x1 && o.y0 >= y0 && o.y1 <= y1; }
  // Overlapping or sharing an edge: merging them wastes nothing.
  bool touches(const PixelBox& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
  PixelBox unitedWith(const PixelBox& o) const;
  PixelBox clippedTo(const PixelBox& o) const;
  bool operator==(const PixelBox&) const = default;
};

class DirtyRegion {
 public:
  // At most this many boxes are kept apart.
  static constexpr std::size_t kMaxBoxes = 8;

  explicit DirtyRegion(PixelBox bounds) : bounds_(bounds) {}

  // Adds a box (clipped to the bounds; an empty one is ignored).
  void add(const PixelBox& box);
  void clear() { boxes_.clear(); }
  // The whole bounds are dirty.
  void addAll() { add(bounds_); }

  const std::vector<PixelBox>& boxes() const { return boxes_; }
  bool empty() const { return boxes_.empty(); }
  // Pixels inside the boxes (they do not overlap).
  long long area() const;
  const PixelBox& bounds() const { return bounds_; }

 private:
  void mergeTouching(std::size_t grown);

  PixelBox bounds_;
  std::vector<PixelBox> boxes_;
};

}  // namespace zoo
