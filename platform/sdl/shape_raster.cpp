#include "platform/sdl/shape_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/sdl/cache_key.h"
#include "platform/sdl/draw_list.h"

namespace zoo {

namespace {

SDL_Color mix(SDL_Color a, SDL_Color b, double t) {
  auto lerp = [t](Uint8 u, Uint8 v) { return static_cast<Uint8>(std::lround(u + (v - u) * t)); };
  return SDL_Color{lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

// The edge of a rounded rectangle in target pixels, clockwise from the top-right corner, with
// the outward normal at each point. segments 0: a sharp corner (one point, a diagonal normal).
struct Outline {
  std::vector<SDL_FPoint> points, normals;
};

Outline roundedOutline(double x0, double y0, double x1, double y1, double rx, double ry, int segments) {
  Outline o;
  const double cx[4] = {x1 - rx, x1 - rx, x0 + rx, x0 + rx};
  const double cy[4] = {y0 + ry, y1 - ry, y1 - ry, y0 + ry};
  const float dx[4] = {1, 1, -1, -1}, dy[4] = {-1, 1, 1, -1};
  for (int corner = 0; corner < 4; ++corner) {
    if (segments == 0) {
      o.points.push_back({static_cast<float>(dx[corner] > 0 ? x1 : x0), static_cast<float>(dy[corner] > 0 ? y1 : y0)});
      o.normals.push_back({dx[corner], dy[corner]});  // moves both sides of the corner by one
      continue;
    }
    for (int i = 0; i <= segments; ++i) {
      const double t = (corner - 1 + static_cast<double>(i) / segments) * std::numbers::pi / 2;  // -90 deg: top right
      const double c = std::cos(t), s = std::sin(t);
      o.points.push_back({static_cast<float>(cx[corner] + rx * c), static_cast<float>(cy[corner] + ry * s)});
      double nx = ry * c, ny = rx * s;  // the ellipse's normal
      const double len = std::hypot(nx, ny);
      if (len < 1e-9) nx = c, ny = s;
      else nx /= len, ny /= len;
      o.normals.push_back({static_cast<float>(nx), static_cast<float>(ny)});
    }
  }
  return o;
}

SDL_FPoint offset(SDL_FPoint p, SDL_FPoint n, double by) {
  return {static_cast<float>(p.x + n.x * by), static_cast<float>(p.y + n.y * by)};
}

SDL_Color transparent(SDL_Color c) { return SDL_Color{c.r, c.g, c.b, 0}; }

// Triangles joining two rings of n vertices that start at a and b.
void joinRings(std::vector<int>& indices, int a, int b, int n) {
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    indices.insert(indices.end(), {a + i, a + j, b + j, a + i, b + j, b + i});
  }
}

// Straight colours from what blending onto transparent black leaves (colour times alpha).
void unpremultiply(SDL_Surface* surface) {
  for (int y = 0; y < surface->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      const Uint32 p = row[x];
      const Uint32 a = p >> 24;
      if (a == 0 || a == 255) continue;
      auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
      row[x] = (a << 24) | (un((p >> 16) & 0xff) << 16) | (un((p >> 8) & 0xff) << 8) | un(p & 0xff);
    }
  }
}

}  // namespace

std::string ShapeLook::key() const {
  std::string k;
  for (double v : {width, height, rx, ry, sw}) appendNumber(k, v);
  for (std::uint32_t v :
       {static_cast<std::uint32_t>(segments), static_cast<std::uint32_t>(upsideDown),
        static_cast<std::uint32_t>(filled), static_cast<std::uint32_t>(stroked), fill, fillBottom, stroke})
    appendWord(k, v);
  return k;
}

void shapeMesh(const ShapeLook& look, double x0, double y0, double alpha, std::vector<SDL_Vertex>& vertices,
               std::vector<int>& indices, int* fanIndices) {
  if (fanIndices) *fanIndices = 0;
  const double x1 = x0 + look.width, y1 = y0 + look.height;
  const SDL_Color top = toSdl(look.fill, alpha);
  const SDL_Color bottom = look.fillBottom != 0 ? toSdl(look.fillBottom, alpha) : top;
  auto colourAt = [&](float y) {
    double t = look.height > 0 ? (y - y0) / look.height : 0;
    if (look.upsideDown) t = 1 - t;
    return mix(top, bottom, std::clamp(t, 0.0, 1.0));
  };

  const Outline outer = roundedOutline(x0, y0, x1, y1, look.rx, look.ry, look.segments);
  const int n = static_cast<int>(outer.points.size());
  auto vertex = [&](SDL_FPoint p, SDL_Color c) { vertices.push_back({p, c, {0, 0}}); };

  if (look.filled) {
    // A triangle fan around the centre (colours vary linearly in y, so the gradient stays
    // exact), then a thin ring fading to nothing for a smooth edge.
    const SDL_FPoint centre{static_cast<float>((x0 + x1) / 2), static_cast<float>((y0 + y1) / 2)};
    vertex(centre, colourAt(centre.y));
    for (int i = 0; i < n; ++i) {
      const SDL_FPoint p = offset(outer.points[i], outer.normals[i], -kShapeFeather);
      vertex(p, colourAt(p.y));
    }
    for (int i = 0; i < n; ++i) {
      const SDL_FPoint p = offset(outer.points[i], outer.normals[i], kShapeFeather);
      vertex(p, transparent(colourAt(p.y)));
    }
    for (int i = 0; i < n; ++i) indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % n});
    if (fanIndices) *fanIndices = static_cast<int>(indices.size());
    joinRings(indices, 1, 1 + n, n);
  }

  if (look.stroked) {
    // The stroke lies inside the box; its inner edge follows the outer one at the stroke's width.
    const double sw = look.sw;
    const Outline inner = roundedOutline(x0 + sw, y0 + sw, x1 - sw, y1 - sw, std::max(look.rx - sw, 0.0),
                                         std::max(look.ry - sw, 0.0), look.segments);
    const SDL_Color colour = toSdl(look.stroke, alpha);
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < n; ++i) vertex(offset(outer.points[i], outer.normals[i], -kShapeFeather), colour);
    for (int i = 0; i < n; ++i) vertex(offset(inner.points[i], inner.normals[i], kShapeFeather), colour);
    for (int i = 0; i < n; ++i) vertex(offset(outer.points[i], outer.normals[i], kShapeFeather), transparent(colour));
    for (int i = 0; i < n; ++i) vertex(offset(inner.points[i], inner.normals[i], -kShapeFeather), transparent(colour));
    joinRings(indices, base, base + n, n);
    joinRings(indices, base, base + 2 * n, n);
    joinRings(indices, base + n, base + 3 * n, n);
  }
}

SDL_Surface* rasteriseShape(const ShapeLook& look, int w, int h, int margin) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_FillRect(surface, nullptr, 0);
  SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface);
  if (!soft) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  int fan = 0;
  shapeMesh(look, margin, margin, 1, vertices, indices, &fan);
  // Blending an opaque colour onto the empty surface writes that colour: the fill's inside is
  // written as it is, which SDL does about twice as fast. A see-through fill is blended.
  const bool opaqueFill =
      look.filled && (look.fill & 0xff) == 0xff && (look.fillBottom == 0 || (look.fillBottom & 0xff) == 0xff);
  if (!opaqueFill) fan = 0;
  const int count = static_cast<int>(vertices.size());
  bool drawn = true;
  if (fan > 0) {
    SDL_SetRenderDrawBlendMode(soft, SDL_BLENDMODE_NONE);
    drawn = SDL_RenderGeometry(soft, nullptr, vertices.data(), count, indices.data(), fan) == 0;
  }
  SDL_SetRenderDrawBlendMode(soft, SDL_BLENDMODE_BLEND);
  drawn = drawn && SDL_RenderGeometry(soft, nullptr, vertices.data(), count, indices.data() + fan,
                                      static_cast<int>(indices.size()) - fan) == 0;
  SDL_RenderPresent(soft);
  SDL_DestroyRenderer(soft);
  if (!drawn) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  unpremultiply(surface);
  return surface;
}

}  // namespace zoo
