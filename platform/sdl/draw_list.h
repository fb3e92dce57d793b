// One frame of the stage as the SDL calls that draw it, in drawing order: each picture, text
// or shape that shows is one copy of a texture (or, for a shape too large to keep as a
// texture, its triangles). Two frames' lists side by side say which target pixels changed,
// so a target that still holds the last frame needs only those drawn again.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/display.h"
#include "platform/sdl/dirty_region.h"

namespace zoo {

// A colour of the game (0xRRGGBBAA) as SDL's, its alpha times `alpha`.
inline SDL_Color toSdl(Color c, double alpha = 1) {
  const double a = static_cast<double>(c & 0xff) * std::clamp(alpha, 0.0, 1.0);
  return SDL_Color{static_cast<Uint8>(c >> 24), static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8),
                   static_cast<Uint8>(std::lround(a))};
}

struct DrawCall {
  const DisplayObject* object = nullptr;  // what drew it: the same object in two frames is compared
  SDL_Texture* texture = nullptr;         // nullptr: the triangles below
  std::uint64_t textureId = 0;            // never reused, unlike a freed texture's address
  SDL_FRect dst{};
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  SDL_Color mod{255, 255, 255, 255};  // colour and alpha modulation
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
  PixelBox box;                    // the target pixels it may touch, within the target
  bool exact = false;              // copied pixel for pixel: a clip rectangle cannot change what it draws
  PixelBox core;                   // texture pixels known to be opaque (opaque_core.h); may be empty
  bool fill = false;               // a rectangle of one colour (mod) over dst's whole pixels, no texture
  bool lockable = false;           // its texture's pixels can be read (the renderer may copy it itself)
  bool alphaPixels = false;        // and they are ARGB8888 (else RGB888), when lockable
  int textureW = 0, textureH = 0;  // the texture's size, in its pixels
  PixelBox opaque;                 // target pixels it surely covers with opaque ones (what is under them never shows)
  // Where each row of its texture holds pixels that are not clear, for the renderer's own
  // blending (first column | end column << 16; 0: none); filled on the first such copy.
  std::vector<std::uint32_t>* rowSpans = nullptr;
};

struct DrawList {
  std::vector<DrawCall> calls;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  bool clears = true;  // the target is cleared first (no opaque picture covers it all)
  // The renderer places copies at whole pixels, truncating the box's corner and size (SDL's
  // software renderer): two copies whose boxes truncate alike draw the same pixels, however
  // their fractions differ (a breathing animal between two whole-pixel sizes).
  bool wholePixelCopies = false;

  void reset() {
    calls.clear();
    vertices.clear();
    indices.clear();
    clears = true;
  }
  // Adds a copy of a texture into dst; its box and exactness follow from the texture's size
  // (textureW x textureH when the caller knows it, else asked of SDL).
  DrawCall& addCopy(const DisplayObject* object, SDL_Texture* texture, std::uint64_t textureId, SDL_FRect dst,
                    SDL_RendererFlip flip, SDL_Color mod, SDL_BlendMode blend, const PixelBox& target,
                    const PixelBox& core = {}, int textureW = -1, int textureH = -1);
  // Adds a rectangle of whole target pixels filled with one colour, blended.
  DrawCall& addFill(const DisplayObject* object, const PixelBox& rect, SDL_Color color, const PixelBox& target);
  // Adds triangles (vertices in target pixels; indices count from the first of them).
  DrawCall& addTriangles(const DisplayObject* object, const std::vector<SDL_Vertex>& vertices,
                         const std::vector<int>& indices, const PixelBox& target);
};

// True when two calls (each of its own list) draw the same pixels.
bool sameDrawing(const DrawList& a, const DrawCall& ca, const DrawList& b, const DrawCall& cb);

// Working memory of markChanges, kept from frame to frame so that comparing allocates nothing.
struct FrameDiffScratch {
  std::vector<std::pair<const DisplayObject*, int>> byObject;  // the last frame's calls, sorted
  std::vector<char> kept;
  // A box that changed, with the places in this frame and the last of the call that changed
  // it (-1: not drawn in that frame); and the opaque boxes of calls the same in both frames.
  struct Change {
    PixelBox box;
    int now = -1, before = -1;
  };
  std::vector<Change> changes;
  std::vector<Change> covers;
};

// Compares two frames and marks in `region` the pixels that may differ: the boxes of calls
// added, removed, changed or drawn in another order, less what a call the same in both frames
// covers with opaque pixels above them in both (a walker behind an open window's card).
void markChanges(const DrawList& before, const DrawList& now, DirtyRegion& region, FrameDiffScratch& scratch);

// A scaled or mirrored copy (or triangles) clipped by a box can come out a little different
// from the same call unclipped, so each dirty box grows over the whole box of every such call
// it touches.
void growOverInexactCalls(const DrawList& now, DirtyRegion& region);

// Issues one call to the renderer. A blended copy drawn 1:1 at full opacity copies its
// texture's opaque core as it is and blends only the strips around it: the same pixels.
void issue(SDL_Renderer* renderer, const DrawList& list, const DrawCall& call);

}  // namespace zoo
