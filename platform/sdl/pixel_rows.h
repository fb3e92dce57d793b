// The software window's own copies of 1:1 pictures onto its pixels: rows of 32-bit pixels
// (blue in the low byte, then green, red, and alpha or nothing in the high byte, SDL's
// ARGB8888 and RGB888) blended or copied onto the window's, several pixels at a time. SDL's
// software renderer blends one pixel per step; a page at rest spends most of its drawing time
// there, blending the boxes that changed.
#pragma once

#include <cstdint>
#include <vector>

namespace zoo::pixels {

// Blends w x h pixels of `src` (alpha in the high byte, times alphaMod / 255) over `dst`,
// rounding each channel to the nearest: an opaque pixel comes out as itself, a clear one
// leaves dst as it was. Pitches in pixels. The high byte of dst becomes 0xff (opaque).
// `mirrored`: each row of src is read leftwards from the pixel src points at (a walker
// facing the other way), so no mirrored copy of the picture is needed.
void blendOver(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h,
               std::uint8_t alphaMod, bool mirrored = false);

// Copies w x h pixels as they are, the high byte set to 0xff; `mirrored` as for blendOver.
void copyOpaque(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h,
                bool mirrored = false);

// For each of h rows of w pixels (alpha in the high byte): the first column whose pixel is not
// clear and the column past the last one, as first | end << 16 (0 for a clear row).
void measureRows(const std::uint32_t* pixels, int pitch, int w, int h, std::vector<std::uint32_t>& spans);

// Blends one colour (0x00RRGGBB) at opacity `alpha` over w x h pixels of `dst`, rounding as
// blendOver does; at 255 the pixels are set to it. The high byte of dst becomes 0xff.
void fillOver(std::uint32_t rgb, std::uint8_t alpha, std::uint32_t* dst, int dstPitch, int w, int h);

}  // namespace zoo::pixels
