// A shape's picture comes out the same whichever way its inside is filled: rasteriseShape
// writes an opaque fill's inside rather than blending it, and must give the pixels of the
// whole mesh blended onto an empty surface (what the headless screenshots were made of).
#include "platform/sdl/shape_raster.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace zoo {
namespace {

// The whole mesh blended onto an empty surface, colours then made straight again.
SDL_Surface* blendedReference(const ShapeLook& look, int w, int h, int margin) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  shapeMesh(look, margin, margin, 1, v, idx);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
  SDL_RenderPresent(r);
  SDL_DestroyRenderer(r);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      const Uint32 p = row[x], a = p >> 24;
      if (a == 0 || a == 255) continue;
      auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
      row[x] = (a << 24) | (un((p >> 16) & 0xff) << 16) | (un((p >> 8) & 0xff) << 8) | un(p & 0xff);
    }
  }
  return s;
}

ShapeLook look(double w, double h, double r, Color fill, Color bottom, double stroke = 0, Color strokeColour = 0) {
  ShapeLook l;
  l.width = w;
  l.height = h;
  l.rx = std::min(r, w / 2);
  l.ry = std::min(r, h / 2);
  l.segments = l.rx < kShapeFeather || l.ry < kShapeFeather
                   ? 0
                   : std::clamp(static_cast<int>(std::ceil(std::sqrt(std::max(l.rx, l.ry)) * 1.5)), 2, 16);
  l.fill = fill;
  l.fillBottom = bottom;
  l.filled = (fill & 0xff) != 0 || (bottom & 0xff) != 0;
  l.stroked = stroke > 0 && strokeColour != 0;
  l.stroke = strokeColour;
  l.sw = stroke;
  return l;
}

TEST(ShapeRaster, AnOpaqueInsideWrittenGivesThePixelsOfTheBlendedMesh) {
  std::vector<ShapeLook> looks = {
      look(640, 960, 0, 0x8fd3f4ff, 0xd8f1fcff),                  // the sky: a full-stage gradient
      look(520, 170, 40, 0xfff6e0ff, 0, 4, 0x8a5a2bff),           // a panel with a stroke
      look(520, 170, 40, 0x00000040, 0),                          // its see-through shadow
      look(262, 104, 52, 0xff8a1eff, 0xe06a00ff, 3, 0xffffffff),  // a rounded gradient button
      look(40, 40, 20, 0xffa030ff, 0),                            // a disc
      look(85.5, 18.25, 9, 0x00000055, 0),                        // a walker's shadow, fractional
      look(300, 6, 3, 0x33aa55ff, 0x2277ffff),                    // a thin bar
      look(12, 300, 0, 0xffffffff, 0, 2, 0x000000ff),             // a tall sharp box
      look(100, 60, 30, 0, 0, 5, 0x224466ff),                     // a stroke only
      look(90, 90, 45, 0xff0000ff, 0x0000ff80),                   // opaque top, see-through bottom
  };
  std::mt19937 rng(18);
  auto u = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto colour = [&](bool opaque) {
    return static_cast<Color>(rng() & 0xffffff00u) | (opaque ? 0xffu : static_cast<Color>(rng() & 0xff));
  };
  for (int i = 0; i < 40; ++i) {
    ShapeLook l = look(u(2, 400), u(2, 300), u(0, 80), colour(i % 3 != 0), i % 2 ? colour(i % 3 != 0) : 0,
                       i % 4 == 0 ? u(1, 8) : 0, colour(true));
    l.upsideDown = i % 5 == 0;
    looks.push_back(l);
  }
  for (std::size_t i = 0; i < looks.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "look " << i << ": " << looks[i].width << "x" << looks[i].height);
    const int w = static_cast<int>(std::ceil(looks[i].width)) + 2, h = static_cast<int>(std::ceil(looks[i].height)) + 2;
    SDL_Surface* fast = rasteriseShape(looks[i], w, h, 1);
    SDL_Surface* ref = blendedReference(looks[i], w, h, 1);
    ASSERT_NE(fast, nullptr);
    int rows = 0;
    for (int y = 0; y < h; ++y)
      rows += std::memcmp(static_cast<Uint8*>(fast->pixels) + y * fast->pitch,
                          static_cast<Uint8*>(ref->pixels) + y * ref->pitch, static_cast<std::size_t>(w) * 4) != 0;
    EXPECT_EQ(rows, 0);
    SDL_FreeSurface(fast);
    SDL_FreeSurface(ref);
  }
}

}  // namespace
}  // namespace zoo
