/*
 * Blends, copies and fills rectangles of 32-bit pixels row by row, and measures which part of each
 * row is not clear. The drawing functions step through rows by pitch and choose a row loop by
 * opacity and, for pictures, direction, which keeps those choices out of the loops over pixels.
 * Blends and partly transparent fills share the arithmetic of mix, so they round alike.
 */
#include "platform/sdl/pixel_rows.h"

#include <algorithm>
#include <cstddef>

// The row loops are written so that the compiler turns them into vector code (eight pixels a
// step with AVX2, chosen at start-up where the processor has it; four with SSE2 otherwise).
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__EMSCRIPTEN__)
#define ZOO_ROW_LOOP __attribute__((target_clones("avx2", "default"), optimize("tree-vectorize")))
#else
#define ZOO_ROW_LOOP
#endif

namespace zoo::pixels {

namespace {

// (s * a + d * (255 - a)) / 255, rounded, for the two 8-bit channels of each 16-bit lane
// (red and blue at once), and for green.
inline std::uint32_t mix(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
  const std::uint32_t ia = 255 - a;
  // A lane reaches at most 255 * 255 + 128 = 65153, which fits 16 bits, so blue never carries into
  // red.
  std::uint32_t rb = (s & 0x00ff00ffu) * a + (d & 0x00ff00ffu) * ia + 0x00800080u;
  // Adding t >> 8 before the final shift divides by 255 without a division; the inner mask keeps
  // red's low bits out of blue's lane. With s 200, d 100 and a 128, t is 38300 + 128 = 38428, plus
  // 150 makes 38578, and >> 8 gives 150.
  rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
  std::uint32_t g = (s & 0x0000ff00u) * a + (d & 0x0000ff00u) * ia + 0x00008000u;
  g = ((g + ((g >> 8) & 0x0000ff00u)) >> 8) & 0x0000ff00u;
  return 0xff000000u | rb | g;
}

// __restrict promises that s and d do not overlap; this holds for the other row loops that take
// both.
ZOO_ROW_LOOP void blendRow(const std::uint32_t* __restrict s, std::uint32_t* __restrict d, int n) {
  for (int i = 0; i < n; ++i) d[i] = mix(s[i], d[i], s[i] >> 24);
}

ZOO_ROW_LOOP void blendRowFaded(const std::uint32_t* __restrict s, std::uint32_t* __restrict d, int n,
                                std::uint32_t mod) {
  for (int i = 0; i < n; ++i) {
    // Adding 127 rounds to the nearest: alpha 100 at mod 130 is 13127 / 255 = 51, where plain
    // division gives 50.
    const std::uint32_t a = ((s[i] >> 24) * mod + 127) / 255;
    d[i] = mix(s[i], d[i], a);
  }
}

ZOO_ROW_LOOP void copyRow(const std::uint32_t* __restrict s, std::uint32_t* __restrict d, int n) {
  for (int i = 0; i < n; ++i) d[i] = s[i] | 0xff000000u;
}

// The same, reading s leftwards from s[0]: s[-i] lands on d[i].
ZOO_ROW_LOOP void blendRowMirrored(const std::uint32_t* __restrict s, std::uint32_t* __restrict d, int n) {
  for (int i = 0; i < n; ++i) d[i] = mix(s[-i], d[i], s[-i] >> 24);
}

ZOO_ROW_LOOP void blendRowFadedMirrored(const std::uint32_t* __restrict s, std::uint32_t* __restrict d, int n,
                                        std::uint32_t mod) {
  for (int i = 0; i < n; ++i) {
    const std::uint32_t a = ((s[-i] >> 24) * mod + 127) / 255;
    d[i] = mix(s[-i], d[i], a);
  }
}

ZOO_ROW_LOOP void copyRowMirrored(const std::uint32_t* __restrict s, std::uint32_t* __restrict d, int n) {
  for (int i = 0; i < n; ++i) d[i] = s[-i] | 0xff000000u;
}

ZOO_ROW_LOOP void fillRow(std::uint32_t rgb, std::uint32_t a, std::uint32_t* __restrict d, int n) {
  for (int i = 0; i < n; ++i) d[i] = mix(rgb, d[i], a);
}

}  // namespace

void blendOver(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h,
               std::uint8_t alphaMod, bool mirrored) {
  // At zero opacity dst stays wholly untouched, its high byte included.
  if (w <= 0 || alphaMod == 0) return;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* s = src + static_cast<std::ptrdiff_t>(y) * srcPitch;
    std::uint32_t* d = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
    // Mirrored rows need w - 1 readable pixels to the left of s.
    if (mirrored) {
      if (alphaMod == 255) blendRowMirrored(s, d, w);
      else blendRowFadedMirrored(s, d, w, alphaMod);
    } else if (alphaMod == 255) {
      blendRow(s, d, w);
    } else {
      blendRowFaded(s, d, w, alphaMod);
    }
  }
}

void copyOpaque(const std::uint32_t* src, int srcPitch, std::uint32_t* dst, int dstPitch, int w, int h, bool mirrored) {
  if (w <= 0) return;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* s = src + static_cast<std::ptrdiff_t>(y) * srcPitch;
    std::uint32_t* d = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
    if (mirrored) copyRowMirrored(s, d, w);
    else copyRow(s, d, w);
  }
}

void fillOver(std::uint32_t rgb, std::uint8_t alpha, std::uint32_t* dst, int dstPitch, int w, int h) {
  if (w <= 0 || alpha == 0) return;
  // mix ignores the high byte of rgb, but std::fill writes the value as it is, so it is set here.
  const std::uint32_t opaque = rgb | 0xff000000u;
  for (int y = 0; y < h; ++y) {
    std::uint32_t* d = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
    if (alpha == 255) std::fill(d, d + w, opaque);
    else fillRow(rgb, alpha, d, w);
  }
}

void measureRows(const std::uint32_t* pixels, int pitch, int w, int h, std::vector<std::uint32_t>& spans) {
  // Clears what an earlier picture left in the vector.
  spans.assign(static_cast<std::size_t>(std::max(h, 0)), 0);
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    int first = 0;
    while (first < w && (row[first] >> 24) == 0) ++first;
    if (first == w) continue;
    // Needs no lower bound: the pixel at first is not clear and stops the loop.
    int end = w;
    while ((row[end - 1] >> 24) == 0) --end;
    // Both columns must fit 16 bits. Alphas 0, 0, 9, 9, 0 give first 2 and end 4, stored as
    // 0x00040002; end is at least 1, so only a clear row is 0.
    spans[static_cast<std::size_t>(y)] = static_cast<std::uint32_t>(first) | (static_cast<std::uint32_t>(end) << 16);
  }
}

}  // namespace zoo::pixels
