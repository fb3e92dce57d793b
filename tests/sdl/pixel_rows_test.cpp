// The window's own blending and copying of pixel rows: each channel rounded to the nearest,
// opaque and clear pixels exact, the opacity applied, every row length (the vector loops'
// tails), and only the box asked for written.
#include "platform/sdl/pixel_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace zoo {
namespace {

std::uint32_t channel(std::uint32_t p, int shift) { return (p >> shift) & 0xff; }

// One pixel blended the slow way: (s * a + d * (255 - a)) / 255 rounded, per channel.
std::uint32_t reference(std::uint32_t s, std::uint32_t d, std::uint32_t mod) {
  const std::uint32_t a = (channel(s, 24) * mod + 127) / 255;
  std::uint32_t out = 0xff000000u;
  for (int shift : {0, 8, 16}) {
    const std::uint32_t v = channel(s, shift) * a + channel(d, shift) * (255 - a);
    out |= ((v + 127) / 255) << shift;
  }
  return out;
}

TEST(PixelRows, BlendsLikeTheRoundedFormula) {
  struct Case {
    const char* what;
    std::uint32_t src, dst;
    std::uint8_t mod;
    std::uint32_t want;
  };
  const Case cases[] = {
      {"opaque over anything is itself", 0xff123456u, 0xffabcdefu, 255, 0xff123456u},
      {"clear leaves the window as it was", 0x00123456u, 0xffabcdefu, 255, 0xffabcdefu},
      {"half white over black", 0x80ffffffu, 0xff000000u, 255, 0xff808080u},
      {"faded by the opacity", 0xffffffffu, 0xff000000u, 51, 0xff333333u},
      {"a window pixel without alpha comes out opaque", 0xff102030u, 0x00000000u, 255, 0xff102030u},
  };
  for (const Case& c : cases) {
    std::uint32_t d = c.dst;
    pixels::blendOver(&c.src, 1, &d, 1, 1, 1, c.mod);
    EXPECT_EQ(d, c.want) << c.what;
  }
  // Every alpha, opacity and channel pair agrees with the formula, at row lengths around the
  // vector widths.
  std::mt19937 rng(7);
  for (const int w : {1, 3, 4, 7, 8, 9, 16, 33}) {
    for (const std::uint8_t mod : {std::uint8_t{255}, std::uint8_t{200}, std::uint8_t{1}}) {
      std::vector<std::uint32_t> src(static_cast<size_t>(w) * 2), dst(src.size());
      for (auto& p : src) p = rng();
      for (auto& p : dst) p = rng();
      std::vector<std::uint32_t> want(dst.size());
      for (size_t i = 0; i < dst.size(); ++i) want[i] = reference(src[i], dst[i], mod);
      pixels::blendOver(src.data(), w, dst.data(), w, w, 2, mod);
      EXPECT_EQ(dst, want) << "width " << w << ", opacity " << int(mod);
    }
  }
}

// A walker facing the other way: each row read from its right end, blended or copied.
TEST(PixelRows, MirroredRowsAreTheRowsReversed) {
  std::mt19937 rng(13);
  for (const int w : {1, 8, 9, 33}) {
    std::vector<std::uint32_t> src(static_cast<size_t>(w) * 2), reversed(src.size()), dst(src.size());
    for (auto& p : src) p = rng();
    for (auto& p : dst) p = rng();
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < w; ++x)
        reversed[static_cast<size_t>(y * w + x)] = src[static_cast<size_t>(y * w + w - 1 - x)];
    for (const std::uint8_t mod : {std::uint8_t{255}, std::uint8_t{90}}) {
      std::vector<std::uint32_t> want = dst, got = dst;
      pixels::blendOver(reversed.data(), w, want.data(), w, w, 2, mod);
      pixels::blendOver(src.data() + w - 1, w, got.data(), w, w, 2, mod, true);
      EXPECT_EQ(got, want) << "blended, width " << w << ", opacity " << int(mod);
    }
    std::vector<std::uint32_t> want = dst, got = dst;
    pixels::copyOpaque(reversed.data(), w, want.data(), w, w, 2);
    pixels::copyOpaque(src.data() + w - 1, w, got.data(), w, w, 2, true);
    EXPECT_EQ(got, want) << "copied, width " << w;
  }
}

// Where each row is not clear: blending only there leaves the same pixels.
TEST(PixelRows, MeasuresWhereEachRowIsNotClear) {
  const std::uint32_t o = 0xff102030u, c = 0x00ffffffu, h = 0x01000000u;  // opaque, clear, barely there
  const std::vector<std::uint32_t> picture = {
      c, c, c, c,  // a clear row
      c, o, c, c,  // one pixel
      h, c, c, o,  // from the first column to the last
      c, c, o, c,  //
  };
  std::vector<std::uint32_t> spans;
  pixels::measureRows(picture.data(), 4, 4, 4, spans);
  const std::vector<std::uint32_t> want = {0, 1u | 2u << 16, 0u | 4u << 16, 2u | 3u << 16};
  EXPECT_EQ(spans, want);
}

// A window's veil: one colour blended over the page as a picture of that colour would be.
TEST(PixelRows, FillsOneColourLikeAPictureOfIt) {
  std::mt19937 rng(11);
  for (const int w : {1, 7, 8, 9, 33}) {
    for (const std::uint8_t alpha : {std::uint8_t{255}, std::uint8_t{112}, std::uint8_t{1}, std::uint8_t{0}}) {
      const std::uint32_t rgb = rng() & 0x00ffffffu;
      std::vector<std::uint32_t> dst(static_cast<size_t>(w) * 2);
      for (auto& p : dst) p = rng();
      std::vector<std::uint32_t> want(dst.size());
      for (size_t i = 0; i < dst.size(); ++i)
        want[i] = alpha == 0 ? dst[i] : reference((std::uint32_t{alpha} << 24) | rgb, dst[i], 255);
      pixels::fillOver(rgb, alpha, dst.data(), w, w, 2);
      EXPECT_EQ(dst, want) << "width " << w << ", opacity " << int(alpha);
    }
  }
}

TEST(PixelRows, WritesOnlyTheBoxAskedFor) {
  // A 3 x 2 box in the middle of a 6 x 4 window, from a 4-wide picture's second column.
  std::vector<std::uint32_t> window(24, 0xff000000u), picture(4 * 2, 0xff0000ffu);
  pixels::copyOpaque(picture.data() + 1, 4, window.data() + 6 + 2, 6, 3, 2);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inside = y >= 1 && y < 3 && x >= 2 && x < 5;
      EXPECT_EQ(window[static_cast<size_t>(y * 6 + x)], inside ? 0xff0000ffu : 0xff000000u) << x << "," << y;
    }
  // A copy makes the pixels opaque whatever the picture's high byte held.
  std::uint32_t noAlpha = 0x00abcdefu, out = 0;
  pixels::copyOpaque(&noAlpha, 1, &out, 1, 1, 1);
  EXPECT_EQ(out, 0xffabcdefu);
}

}  // namespace
}  // namespace zoo
