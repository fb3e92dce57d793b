#include "platform/sdl/draw_list.h"

#include <algorithm>
#include <cmath>

namespace zoo {

namespace {

// The pixels a call whose corners are (x0, y0) and (x1, y1) may write, generously: SDL rounds
// the box to whole pixels its own way, and a smoothed copy reaches one pixel past it.
PixelBox boxAround(double x0, double y0, double x1, double y1, const PixelBox& target) {
  const PixelBox b{
      static_cast<int>(std::floor(std::min(x0, x1))) - 1, static_cast<int>(std::floor(std::min(y0, y1))) - 1,
      static_cast<int>(std::ceil(std::max(x0, x1))) + 1, static_cast<int>(std::ceil(std::max(y0, y1))) + 1};
  return b.clippedTo(target);
}

bool sameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool sameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y && sameColour(a.color, b.color) &&
         a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

}  // namespace

DrawCall& DrawList::addCopy(const DisplayObject* object, SDL_Texture* texture, std::uint64_t textureId, SDL_FRect dst,
                            SDL_RendererFlip flip, SDL_Color mod, SDL_BlendMode blend, const PixelBox& target,
                            const PixelBox& core, int textureW, int textureH) {
  DrawCall& c = calls.emplace_back();
  c.object = object;
  c.texture = texture;
  c.textureId = textureId;
  c.dst = dst;
  c.flip = flip;
  c.mod = mod;
  c.blend = blend;
  c.box = boxAround(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h, target);
  int w = textureW, h = textureH;
  if (w < 0 || h < 0) {
    w = h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  }
  c.textureW = w;
  c.textureH = h;
  // SDL copies into whole pixels; a copy whose whole-pixel size is the texture's is a plain
  // pixel-for-pixel blit, the same under any clip rectangle.
  c.exact = flip == SDL_FLIP_NONE && static_cast<int>(dst.w) == w && static_cast<int>(dst.h) == h;
  // The core is used only where the copy lands whole pixels as they are: at full opacity,
  // blended, on or right of and below the target's corner or at a whole-pixel position (SDL
  // truncates the position: a part of the copy moved by whole pixels then lands where the
  // whole copy puts it; a shape's texture, with its margin, stands at -1 on the target's edge).
  const bool opaqueMod = mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
  auto truncatesAsAWhole = [](float v) { return v >= 0 || v == std::floor(v); };
  if (c.exact && opaqueMod && blend == SDL_BLENDMODE_BLEND && truncatesAsAWhole(dst.x) && truncatesAsAWhole(dst.y) &&
      dst.w == static_cast<float>(w) && dst.h == static_cast<float>(h))
    c.core = core;
  // What surely ends up opaque, a pixel in from each side whichever way SDL rounds the box:
  // an opaque picture copied as it is, or the opaque core of a blended one.
  const auto inset = [&](double x0, double y0, double x1, double y1) {
    return PixelBox{static_cast<int>(std::floor(x0)) + 1, static_cast<int>(std::floor(y0)) + 1,
                    static_cast<int>(std::floor(x1)) - 1, static_cast<int>(std::floor(y1)) - 1}
        .clippedTo(target);
  };
  if (c.exact && blend == SDL_BLENDMODE_NONE && mod.a == 255 && mod.r == 255 && mod.g == 255 && mod.b == 255)
    c.opaque = inset(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
  else if (!c.core.empty())
    c.opaque = inset(dst.x + c.core.x0, dst.y + c.core.y0, dst.x + c.core.x1, dst.y + c.core.y1);
  return c;
}

DrawCall& DrawList::addFill(const DisplayObject* object, const PixelBox& rect, SDL_Color color,
                            const PixelBox& target) {
  DrawCall& c = calls.emplace_back();
  c.object = object;
  c.fill = true;
  c.mod = color;
  c.dst = SDL_FRect{static_cast<float>(rect.x0), static_cast<float>(rect.y0), static_cast<float>(rect.x1 - rect.x0),
                    static_cast<float>(rect.y1 - rect.y0)};
  c.box = rect.clippedTo(target);
  c.exact = true;  // whole pixels of one colour: clipped, the same pixels
  if (color.a == 255) c.opaque = c.box;
  return c;
}

DrawCall& DrawList::addTriangles(const DisplayObject* object, const std::vector<SDL_Vertex>& vs,
                                 const std::vector<int>& is, const PixelBox& target) {
  DrawCall& c = calls.emplace_back();
  c.object = object;
  c.firstVertex = static_cast<int>(vertices.size());
  c.vertexCount = static_cast<int>(vs.size());
  c.firstIndex = static_cast<int>(indices.size());
  c.indexCount = static_cast<int>(is.size());
  vertices.insert(vertices.end(), vs.begin(), vs.end());
  indices.insert(indices.end(), is.begin(), is.end());
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (std::size_t i = 0; i < vs.size(); ++i) {
    const SDL_FPoint p = vs[i].position;
    if (i == 0 || p.x < x0) x0 = p.x;
    if (i == 0 || p.y < y0) y0 = p.y;
    if (i == 0 || p.x > x1) x1 = p.x;
    if (i == 0 || p.y > y1) y1 = p.y;
  }
  c.box = vs.empty() ? PixelBox{} : boxAround(x0, y0, x1, y1, target);
  c.exact = false;
  return c;
}

bool sameDrawing(const DrawList& a, const DrawCall& ca, const DrawList& b, const DrawCall& cb) {
  if (ca.fill != cb.fill || ca.textureId != cb.textureId || ca.flip != cb.flip || ca.blend != cb.blend ||
      !sameColour(ca.mod, cb.mod) || ca.vertexCount != cb.vertexCount || ca.indexCount != cb.indexCount)
    return false;
  if (a.wholePixelCopies && b.wholePixelCopies && ca.texture) {
    const auto whole = [](float v) { return static_cast<int>(v); };
    if (whole(ca.dst.x) != whole(cb.dst.x) || whole(ca.dst.y) != whole(cb.dst.y) ||
        whole(ca.dst.w) != whole(cb.dst.w) || whole(ca.dst.h) != whole(cb.dst.h))
      return false;
  } else if (ca.dst.x != cb.dst.x || ca.dst.y != cb.dst.y || ca.dst.w != cb.dst.w || ca.dst.h != cb.dst.h) {
    return false;
  }
  const SDL_Vertex* va = a.vertices.data() + ca.firstVertex;
  const SDL_Vertex* vb = b.vertices.data() + cb.firstVertex;
  for (int i = 0; i < ca.vertexCount; ++i)
    if (!sameVertex(va[i], vb[i])) return false;
  return std::equal(a.indices.begin() + ca.firstIndex, a.indices.begin() + ca.firstIndex + ca.indexCount,
                    b.indices.begin() + cb.firstIndex);
}

namespace {

// What of `box` may show in either frame: none of it when a call the same in both frames
// covers it with opaque pixels, drawn after the call that changed it in each frame where that
// one is drawn; less a side of it such a call covers right across.
PixelBox visiblePart(const FrameDiffScratch::Change& change, const std::vector<FrameDiffScratch::Change>& covers) {
  PixelBox b = change.box;
  for (const auto& cover : covers) {
    if ((change.now >= 0 && cover.now <= change.now) || (change.before >= 0 && cover.before <= change.before)) continue;
    const PixelBox& c = cover.box;
    if (!c.intersects(b)) continue;
    if (c.contains(b)) return {};
    if (c.x0 <= b.x0 && c.x1 >= b.x1) {  // across it: its top or its bottom goes
      if (c.y0 <= b.y0) b.y0 = c.y1;
      else if (c.y1 >= b.y1) b.y1 = c.y0;
    } else if (c.y0 <= b.y0 && c.y1 >= b.y1) {  // down it: its left or its right side goes
      if (c.x0 <= b.x0) b.x0 = c.x1;
      else if (c.x1 >= b.x1) b.x1 = c.x0;
    }
  }
  return b;
}

}  // namespace

void markChanges(const DrawList& before, const DrawList& now, DirtyRegion& region, FrameDiffScratch& scratch) {
  if (before.clears != now.clears) {
    region.addAll();
    return;
  }
  auto& byObject = scratch.byObject;
  byObject.clear();
  for (std::size_t i = 0; i < before.calls.size(); ++i)
    byObject.emplace_back(before.calls[i].object, static_cast<int>(i));
  std::sort(byObject.begin(), byObject.end());
  auto& kept = scratch.kept;
  kept.assign(before.calls.size(), 0);
  auto& changes = scratch.changes;
  auto& covers = scratch.covers;
  changes.clear();
  covers.clear();
  // A pixel comes out the same when the calls that cover it are the same, drawn in the same
  // order. Walking this frame's calls, one whose place in the last frame comes before a call
  // already walked has moved in the order: it is redrawn too.
  int latest = -1;
  for (std::size_t n = 0; n < now.calls.size(); ++n) {
    const DrawCall& c = now.calls[n];
    const int at = static_cast<int>(n);
    int j = -1;
    if (n < before.calls.size() && before.calls[n].object == c.object) {
      j = at;  // the usual case: the same object in the same place
    } else {
      auto it = std::lower_bound(byObject.begin(), byObject.end(), std::make_pair(c.object, -1));
      if (it != byObject.end() && it->first == c.object) j = it->second;
    }
    if (j < 0) {
      changes.push_back({c.box, at, -1});
      continue;
    }
    const DrawCall& old = before.calls[static_cast<std::size_t>(j)];
    kept[static_cast<std::size_t>(j)] = 1;
    if (j < latest || !sameDrawing(before, old, now, c)) {
      changes.push_back({old.box, -1, j});
      changes.push_back({c.box, at, -1});
    } else if (!c.opaque.empty()) {
      covers.push_back({c.opaque, at, j});
    }
    latest = std::max(latest, j);
  }
  for (std::size_t i = 0; i < before.calls.size(); ++i)
    if (!kept[i]) changes.push_back({before.calls[i].box, -1, static_cast<int>(i)});
  for (const auto& change : changes) {
    const PixelBox shows = visiblePart(change, covers);
    if (!shows.empty()) region.add(shows);
  }
}

void growOverInexactCalls(const DrawList& now, DirtyRegion& region) {
  bool grew = true;
  while (grew) {
    grew = false;
    for (const DrawCall& c : now.calls) {
      if (c.exact) continue;
      for (const PixelBox& b : region.boxes()) {
        if (b.intersects(c.box) && !b.contains(c.box)) {
          region.add(c.box);  // merges with the box it touches: the region only grows
          grew = true;
          break;
        }
      }
    }
  }
}

void issue(SDL_Renderer* renderer, const DrawList& list, const DrawCall& call) {
  if (call.fill) {
    const SDL_Rect r{static_cast<int>(call.dst.x), static_cast<int>(call.dst.y), static_cast<int>(call.dst.w),
                     static_cast<int>(call.dst.h)};
    SDL_SetRenderDrawBlendMode(renderer, call.mod.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, call.mod.r, call.mod.g, call.mod.b, call.mod.a);
    SDL_RenderFillRect(renderer, &r);
    return;
  }
  if (call.texture) {
    SDL_SetTextureColorMod(call.texture, call.mod.r, call.mod.g, call.mod.b);
    SDL_SetTextureAlphaMod(call.texture, call.mod.a);
    if (!call.core.empty()) {
      // The core copied, the four strips around it blended.
      const PixelBox& k = call.core;
      const int w = call.textureW, h = call.textureH;
      auto part = [&](int x0, int y0, int x1, int y1) {
        if (x1 <= x0 || y1 <= y0) return;
        const SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
        const SDL_FRect dst{call.dst.x + static_cast<float>(x0), call.dst.y + static_cast<float>(y0),
                            static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
        SDL_RenderCopyF(renderer, call.texture, &src, &dst);
      };
      SDL_SetTextureBlendMode(call.texture, SDL_BLENDMODE_NONE);
      part(k.x0, k.y0, k.x1, k.y1);
      SDL_SetTextureBlendMode(call.texture, SDL_BLENDMODE_BLEND);
      part(0, 0, w, k.y0);
      part(0, k.y1, w, h);
      part(0, k.y0, k.x0, k.y1);
      part(k.x1, k.y0, w, k.y1);
      return;
    }
    SDL_SetTextureBlendMode(call.texture, call.blend);
    if (call.flip == SDL_FLIP_NONE) SDL_RenderCopyF(renderer, call.texture, nullptr, &call.dst);
    else SDL_RenderCopyExF(renderer, call.texture, nullptr, &call.dst, 0, nullptr, call.flip);
    return;
  }
  if (call.indexCount == 0) return;
  SDL_RenderGeometry(renderer, nullptr, list.vertices.data() + call.firstVertex, call.vertexCount,
                     list.indices.data() + call.firstIndex, call.indexCount);
}

}  // namespace zoo
