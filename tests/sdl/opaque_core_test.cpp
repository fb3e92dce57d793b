// The opaque core of a picture, and a copy drawn as its core copied and the rest blended,
// which must give the pixels of the whole copy blended.
#include "platform/sdl/opaque_core.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/draw_list.h"

namespace zoo {
namespace {

constexpr std::uint32_t kA = 0xff000000u;  // opaque, ARGB

// A picture from rows of characters: '#' opaque, '.' half transparent, ' ' transparent.
std::vector<std::uint32_t> picture(const std::vector<std::string>& rows) {
  std::vector<std::uint32_t> px;
  for (const auto& r : rows)
    for (char c : r) px.push_back(c == '#' ? 0xff336699u : c == '.' ? 0x80336699u : 0x00000000u);
  return px;
}

TEST(OpaqueCore, FindsTheLargestOpaqueBox) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    PixelBox expected;
  };
  const std::vector<Case> cases = {
      {"all opaque", {"###", "###"}, {0, 0, 3, 2}},
      {"nothing opaque", {"...", "   "}, {}},
      {"a soft edge all round", {".....", ".###.", ".###.", "....."}, {1, 1, 4, 3}},
      {"rounded corners: the tall middle (12) beats the wide band (10)",
       {" ### ", "#####", "#####", " ### "},
       {1, 0, 4, 4}},
      {"wider corners: the wide band wins", {"  #  ", "#####", "#####", "  #  "}, {0, 1, 5, 3}},
      {"a tall band beats a wide thin one", {"#####", "##.##", "##.##", "##.##"}, {0, 0, 2, 4}},
      {"one pixel", {"  ", " #"}, {1, 1, 2, 2}},
  };
  std::vector<int> scratch;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto px = picture(c.rows);
    const int w = static_cast<int>(c.rows[0].size()), h = static_cast<int>(c.rows.size());
    EXPECT_EQ(largestOpaqueBox(px.data(), w, h, w, kA, scratch), c.expected);
  }
  // A pitch wider than the picture: the pixels past each row are not looked at.
  const auto px = picture({"##  ", "##  "});
  EXPECT_EQ(largestOpaqueBox(px.data(), 2, 2, 4, kA, scratch), (PixelBox{0, 0, 2, 2}));
  EXPECT_TRUE(largestOpaqueBox(nullptr, 2, 2, 2, kA, scratch).empty());
}

// Two software canvases over the same backdrop: one copy drawn whole and blended, the same
// copy drawn with its core apart; at whole and fractional positions, clipped and not.
TEST(OpaqueCore, ACopyDrawnWithItsCoreApartGivesTheSamePixels) {
  auto canvas = [] {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 160, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        static_cast<std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x] =
            0xff000000u | static_cast<std::uint32_t>(x * 1237 + y * 771);
    return s;
  };
  // A 64 x 48 picture: a soft, patterned rim of 6 pixels round an opaque middle.
  const int w = 64, h = 48;
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool rim = x < 6 || y < 6 || x >= w - 6 || y >= h - 6;
      const std::uint32_t a = rim ? static_cast<std::uint32_t>((x * 37 + y * 11) % 256) : 255;
      static_cast<std::uint32_t*>(pic->pixels)[y * pic->pitch / 4 + x] =
          (a << 24) | static_cast<std::uint32_t>(x * 4 << 16 | y * 5 << 8 | 0x40);
    }
  std::vector<int> scratch;
  const PixelBox core =
      largestOpaqueBox(static_cast<const std::uint32_t*>(pic->pixels), w, h, pic->pitch / 4, kA, scratch);
  ASSERT_EQ(core, (PixelBox{6, 6, w - 6, h - 6}));

  struct Case {
    float x, y;
    bool clip;
  };
  const Case cases[] = {
      {10, 10, false},       {33.4f, 17.75f, false}, {0.5f, 0, true}, {150, 120, false},
      {20.5f, 30.25f, true}, {-7, -5, false},        {-3, 12, true}};  // past the corner by whole pixels too (a shape's
                                                                       // margin)
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.clip ? " clipped" : ""));
    SDL_Surface* a = canvas();
    SDL_Surface* b = canvas();
    SDL_Renderer* ra = SDL_CreateSoftwareRenderer(a);
    SDL_Renderer* rb = SDL_CreateSoftwareRenderer(b);
    SDL_Texture* ta = SDL_CreateTextureFromSurface(ra, pic);
    SDL_Texture* tb = SDL_CreateTextureFromSurface(rb, pic);
    const PixelBox target{0, 0, 200, 160};
    const SDL_FRect dst{c.x, c.y, static_cast<float>(w), static_cast<float>(h)};
    DrawList la, lb;
    la.addCopy(nullptr, ta, 1, dst, SDL_FLIP_NONE, SDL_Color{255, 255, 255, 255}, SDL_BLENDMODE_BLEND, target);
    const DrawCall& withCore = lb.addCopy(nullptr, tb, 1, dst, SDL_FLIP_NONE, SDL_Color{255, 255, 255, 255},
                                          SDL_BLENDMODE_BLEND, target, core);
    EXPECT_FALSE(withCore.core.empty());
    if (c.clip) {
      const SDL_Rect r{static_cast<int>(c.x) + 9, static_cast<int>(c.y) + 3, 30, 20};
      SDL_RenderSetClipRect(ra, &r);
      SDL_RenderSetClipRect(rb, &r);
    }
    issue(ra, la, la.calls[0]);
    issue(rb, lb, lb.calls[0]);
    SDL_RenderPresent(ra);
    SDL_RenderPresent(rb);
    long long differ = 0;
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 200; ++x)
        differ += static_cast<std::uint32_t*>(a->pixels)[y * a->pitch / 4 + x] !=
                  static_cast<std::uint32_t*>(b->pixels)[y * b->pitch / 4 + x];
    EXPECT_EQ(differ, 0);
    SDL_DestroyTexture(ta);
    SDL_DestroyTexture(tb);
    SDL_DestroyRenderer(ra);
    SDL_DestroyRenderer(rb);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
  }
  // Faded, stretched or left of the target's edge by a part of a pixel, the copy is drawn
  // whole as before.
  DrawList l;
  const PixelBox target{0, 0, 200, 160};
  EXPECT_TRUE(l.addCopy(nullptr, nullptr, 1, {10, 10, 64, 48}, SDL_FLIP_NONE, {255, 255, 255, 128}, SDL_BLENDMODE_BLEND,
                        target, core)
                  .core.empty());
  EXPECT_TRUE(l.addCopy(nullptr, nullptr, 1, {-0.5f, 10, 64, 48}, SDL_FLIP_NONE, {255, 255, 255, 255},
                        SDL_BLENDMODE_BLEND, target, core)
                  .core.empty());
  SDL_FreeSurface(pic);
}

}  // namespace
}  // namespace zoo
