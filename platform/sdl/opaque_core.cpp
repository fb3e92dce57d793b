#include "platform/sdl/opaque_core.h"

namespace zoo {

PixelBox largestOpaqueBox(const std::uint32_t* pixels, int w, int h, int pitch, std::uint32_t alphaMask,
                          std::vector<int>& scratch) {
  PixelBox best;
  if (!pixels || w <= 0 || h <= 0 || alphaMask == 0) return best;
  // Row by row, the height of the opaque column standing on each pixel of the row, and the
  // largest rectangle under that skyline (a stack of rising heights).
  scratch.assign(static_cast<std::size_t>(2 * (w + 1)), 0);
  int* heights = scratch.data();
  int* stack = scratch.data() + w + 1;
  long long bestArea = 0;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < w; ++x) heights[x] = (row[x] & alphaMask) == alphaMask ? heights[x] + 1 : 0;
    int top = 0;
    for (int x = 0; x <= w; ++x) {
      const int hx = x < w ? heights[x] : 0;
      while (top > 0 && heights[stack[top - 1]] >= hx) {
        const int tall = heights[stack[--top]];
        const int left = top > 0 ? stack[top - 1] + 1 : 0;
        const long long area = static_cast<long long>(tall) * (x - left);
        if (area > bestArea) {
          bestArea = area;
          best = PixelBox{left, y - tall + 1, x, y + 1};
        }
      }
      stack[top++] = x;
    }
  }
  return best;
}

}  // namespace zoo
