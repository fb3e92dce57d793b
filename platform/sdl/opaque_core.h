// The largest box of fully opaque pixels in a picture with an alpha channel. A copy of the
// picture at its own size can then copy that box as it is and blend only the rest around it:
// SDL's software renderer copies a pixel many times faster than it blends one, and for an
// opaque pixel drawn at full opacity both give the same result. Plain pixels: no SDL.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sdl/dirty_region.h"

namespace zoo {

// The largest box (by area) of pixels whose alpha (pixel & alphaMask) is alphaMask, in a
// w x h picture of 32-bit pixels, `pitch` pixels from one row to the next; empty when there is
// none. `scratch` is working memory, reused between calls.
PixelBox largestOpaqueBox(const std::uint32_t* pixels, int w, int h, int pitch, std::uint32_t alphaMask,
                          std::vector<int>& scratch);

}  // namespace zoo
