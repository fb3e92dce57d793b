#include "platform/sdl/dirty_region.h"

#include <algorithm>
#include <limits>

namespace zoo {

PixelBox PixelBox::unitedWith(const PixelBox& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox PixelBox::clippedTo(const PixelBox& o) const {
  PixelBox c{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  return c.empty() ? PixelBox{} : c;
}

void DirtyRegion::add(const PixelBox& box) {
  const PixelBox b = box.clippedTo(bounds_);
  if (b.empty()) return;
  for (const PixelBox& have : boxes_)
    if (have.contains(b)) return;
  boxes_.push_back(b);
  std::size_t grown = boxes_.size() - 1;
  if (boxes_.size() > kMaxBoxes) {
    // Too many apart: the new box joins the one whose bounding box grows least.
    std::size_t best = 0;
    long long bestGrowth = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i + 1 < boxes_.size(); ++i) {
      const long long growth = boxes_[i].unitedWith(b).area() - boxes_[i].area();
      if (growth < bestGrowth) {
        bestGrowth = growth;
        best = i;
      }
    }
    boxes_[best] = boxes_[best].unitedWith(b);
    boxes_.pop_back();
    grown = best;
  }
  mergeTouching(grown);
}

// The box at `grown` became larger: merge everything it now touches into it, and again
// while the merged box grows.
void DirtyRegion::mergeTouching(std::size_t grown) {
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
      if (i == grown || !boxes_[i].touches(boxes_[grown])) continue;
      boxes_[grown] = boxes_[grown].unitedWith(boxes_[i]);
      boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(i));
      if (i < grown) --grown;
      merged = true;
      break;
    }
  }
}

long long DirtyRegion::area() const {
  long long a = 0;
  for (const PixelBox& b : boxes_) a += b.area();
  return a;
}

}  // namespace zoo
