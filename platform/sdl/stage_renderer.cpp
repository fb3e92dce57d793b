#include "platform/sdl/stage_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/sdl/cache_key.h"
#include "platform/sdl/opaque_core.h"
#include "platform/sdl/pixel_rows.h"
#include "platform/sdl/shape_raster.h"

namespace zoo {

namespace {

constexpr const char* kFontFile = "fonts/zoo-sans.otf";
constexpr int kMinTextPixels = 4;       // the smallest size a text shrinks to
constexpr int kEvictEveryFrames = 15;   // how often idle textures are looked for
constexpr int kMaxCornerSegments = 16;  // triangles per rounded corner, at most
constexpr double kCornerSegmentsPerRootPixel = 1.5;
// Shapes have few looks and do not change with the read-outs: they stay ten times as long as texts.
constexpr unsigned long long kShapeIdleFactor = 10;
// How many times longer than a larger picture a small one (an animal's copy) may go undrawn.
constexpr unsigned long long kSmallIdleFactor = 4;
// A shape texture has a one-pixel margin on each side for its soft edge.
constexpr int kShapeMargin = 1;
// A shape larger than this many targets, or past this many targets' worth of new shape
// textures in one frame (a shape whose size changes every frame), is drawn as triangles.
constexpr double kShapeMaxTargets = 2;
constexpr double kShapeMadePerFrameTargets = 2;
// Mixes a large texture's id into the frame's hash of the large textures drawn.
constexpr std::uint64_t kLargeDrawnMix = 0x9e3779b97f4a7c15ull;

// The lines of a text (split at '\n').
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

bool drawsItself(DisplayObject::Kind k) {
  return k == DisplayObject::Kind::Bitmap || k == DisplayObject::Kind::Text || k == DisplayObject::Kind::Shape;
}

// Frees the textures idle for longer than idleFrames(texture) frames.
template <class Map, class Idle>
void freeIdle(Map& textures, unsigned long long frame, Idle idleFrames) {
  for (auto it = textures.begin(); it != textures.end();) {
    if (it->second.texture && frame - it->second.lastUsed > idleFrames(it->second)) {
      SDL_DestroyTexture(it->second.texture);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

// Whether a picture has see-through pixels: an alpha channel, a colour key or a palette
// colour that is not opaque (as SDL decides when it makes the picture's texture).
bool surfaceHasAlpha(SDL_Surface* surface) {
  if (surface->format->Amask != 0 || SDL_HasColorKey(surface)) return true;
  if (const SDL_Palette* palette = surface->format->palette)
    for (int i = 0; i < palette->ncolors; ++i)
      if (palette->colors[i].a != SDL_ALPHA_OPAQUE) return true;
  return false;
}

template <class Map>
void freeAll(Map& textures) {
  for (auto& [key, entry] : textures)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  textures.clear();
}

}  // namespace

StageRenderer::StageRenderer(SDL_Renderer* renderer, std::string assetsDir)
    : renderer_(renderer), assetsDir_(std::move(assetsDir)) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  ttfStarted_ = TTF_Init() == 0;
  if (!ttfStarted_) std::fprintf(stderr, "zoo: text drawing is off: %s\n", TTF_GetError());
}

StageRenderer::~StageRenderer() {
  freeAll(pictures_);
  freeAll(texts_);
  freeAll(shapes_);
  if (font_) TTF_CloseFont(font_);
  if (ttfStarted_) TTF_Quit();
}

void StageRenderer::setPixelScale(double scale) {
  if (scale > 0) scale_ = scale;
}

void StageRenderer::setPartialRedraw(bool on) {
  partial_ = on;
  lastValid_ = false;
}

std::size_t StageRenderer::loadedPictureCount() const {
  std::size_t n = 0;
  for (const auto& [name, pic] : pictures_) n += pic.texture != nullptr;
  return n;
}

void StageRenderer::draw(Stage& stage) {
  ++frame_;
  uploads_ = 0;
  shapePixelsMade_ = 0;
  prescaledPixelsMade_ = 0;
  largeDrawn_ = 0;
  bounds_ = PixelBox{0, 0, static_cast<int>(std::lround(Stage::kWidth * scale_)),
                     static_cast<int>(std::lround(Stage::kHeight * scale_))};

  // What draws, in order; an opaque picture that fills the whole target (a page's backdrop)
  // hides everything before it, which is left out, the clearing too.
  items_.clear();
  skippedLastFrame_ = 0;
  const Placement top{0, 0, scale_, scale_, 1};
  gather(stage.root(), top);
  gather(stage.overlay(), top);
  gathered_ = static_cast<int>(items_.size());
  const std::size_t cover = findCover();
  PixelBox hidden;
  const std::size_t occluder = findOccluder(cover == items_.size() ? 0 : cover, hidden);
  list_.reset();
  list_.clears = cover == items_.size();
  list_.wholePixelCopies = software_;
  for (std::size_t i = cover == items_.size() ? 0 : cover; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (i < occluder && hidden.contains(reach(item))) continue;  // under the occluder's opaque pixels
    switch (item.node->kind()) {
      case DisplayObject::Kind::Bitmap: addBitmap(static_cast<const Bitmap&>(*item.node), item.at); break;
      case DisplayObject::Kind::Text: addText(static_cast<const Text&>(*item.node), item.at); break;
      case DisplayObject::Kind::Shape: addShape(static_cast<const Shape&>(*item.node), item.at); break;
      case DisplayObject::Kind::Container:
      case DisplayObject::Kind::Clip: break;
    }
  }

  // Drawn whole, or only where it differs from the last frame.
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  bool whole = !partial_ || !lastValid_ || target != lastTarget_ || scale_ != lastScale_;
  DirtyRegion region(bounds_);
  if (!whole) {
    markChanges(last_, list_, region, diffScratch_);
    if (!exactClipping_) growOverInexactCalls(list_, region);
    whole = static_cast<double>(region.area()) > kWholeFrameShare * static_cast<double>(bounds_.area());
  }
  redrawnBoxes_.clear();
  if (whole) {
    paint(nullptr);
    redrawnPixels_ = bounds_.area();
    redrawnBoxes_.push_back(bounds_);
  } else {
    for (const PixelBox& box : region.boxes()) paint(&box);
    SDL_RenderSetClipRect(renderer_, nullptr);
    redrawnPixels_ = region.area();
    redrawnBoxes_ = region.boxes();
  }
  std::swap(last_, list_);
  lastValid_ = true;
  lastTarget_ = target;
  lastScale_ = scale_;

  for (const std::string& name : originalsToFree_) {
    auto it = pictures_.find(name);
    if (it != pictures_.end() && it->second.texture && !(it->second.lastUsed == frame_ && it->second.usedAsItIs)) {
      SDL_DestroyTexture(it->second.texture);
      pictures_.erase(it);
    }
  }
  originalsToFree_.clear();
  bool freed = false;
  restFrames_ = largeDrawn_ == lastLargeDrawn_ ? restFrames_ + 1 : 0;
  lastLargeDrawn_ = largeDrawn_;
  if (restFrames_ == kRestFrames) freed = evictUndrawn();
  if (frame_ % kEvictEveryFrames == 0) evictIdle();
  if (static_cast<double>(pixelsMadeSinceTrim_) > kUndrawnKeepTargets * static_cast<double>(bounds_.area())) {
    pixelsMadeSinceTrim_ = 0;
    freed = trimUndrawn() || freed;
  }
#if defined(__GLIBC__)
  // What the pictures of pages gone by held goes back to the system, not to the heap's free list.
  if (freed) malloc_trim(0);
#endif
  (void)freed;
  uploadsLastFrame_ = uploads_;
}

void StageRenderer::gather(const DisplayObject& node, const Placement& parent) {
  if (!node.visible || node.alpha <= 0) return;
  Placement at;
  at.x = parent.x + parent.sx * node.x;
  at.y = parent.y + parent.sy * node.y;
  at.sx = parent.sx * node.scaleX;
  at.sy = parent.sy * node.scaleY;
  at.alpha = parent.alpha * std::min(node.alpha, 1.0);
  if (at.sx == 0 || at.sy == 0) return;  // flat: draws nothing
  if (node.hasDrawBounds()) {            // a page off the target: nothing inside it can show
    const Rect& b = node.drawBounds();
    if (offTarget(at.x + at.sx * b.x, at.y + at.sy * b.y, at.x + at.sx * (b.x + b.w), at.y + at.sy * (b.y + b.h))) {
      ++skippedLastFrame_;
      return;
    }
  }
  if (drawsItself(node.kind())) items_.push_back({&node, at});
  for (const auto& child : node.children()) gather(*child, at);
}

std::size_t StageRenderer::findCover() {
  const double targetW = bounds_.x1, targetH = bounds_.y1;
  for (std::size_t i = items_.size(); i-- > 0;) {
    if (items_[i].node->kind() != DisplayObject::Kind::Bitmap) continue;
    const auto& b = static_cast<const Bitmap&>(*items_[i].node);
    const Placement& at = items_[i].at;
    double x0 = at.x + at.sx * (-b.ax * b.w), x1 = x0 + at.sx * b.w;
    double y0 = at.y + at.sy * (-b.ay * b.h), y1 = y0 + at.sy * b.h;
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    if (b.w <= 0 || b.h <= 0 || x0 > 0 || y0 > 0 || x1 < targetW || y1 < targetH || toSdl(b.tint, at.alpha).a != 255)
      continue;
    const PictureInfo* info = pictureInfo(b.picture);
    if (info && !info->hasAlpha) return i;
  }
  return items_.size();
}

std::size_t StageRenderer::findOccluder(std::size_t from, PixelBox& hidden) {
  hidden = {};
  if (!software_) return items_.size();
  for (std::size_t i = items_.size(); i-- > from;) {
    if (items_[i].node->kind() != DisplayObject::Kind::Shape) continue;
    const auto& shape = static_cast<const Shape&>(*items_[i].node);
    const Placement& at = items_[i].at;
    const double x0 = std::min(at.x, at.x + at.sx * shape.w), x1 = std::max(at.x, at.x + at.sx * shape.w);
    const double y0 = std::min(at.y, at.y + at.sy * shape.h), y1 = std::max(at.y, at.y + at.sy * shape.h);
    if (x0 > 0 || y0 > 0 || x1 < bounds_.x1 || y1 < bounds_.y1) continue;
    if (std::lround(255 * std::clamp(at.alpha, 0.0, 1.0)) != 255) return items_.size();
    ShapeLook look;
    double lx = 0, ly = 0;
    const Texture* tex = shapeLookAt(shape, at, look, lx, ly) ? shapeTextureFor(look) : nullptr;
    if (!tex || tex->core.empty()) return items_.size();
    const int dx = static_cast<int>(std::lround(lx)) - kShapeMargin;
    const int dy = static_cast<int>(std::lround(ly)) - kShapeMargin;
    hidden = PixelBox{tex->core.x0 + dx, tex->core.y0 + dy, tex->core.x1 + dx, tex->core.y1 + dy}.clippedTo(bounds_);
    return i;
  }
  return items_.size();
}

PixelBox StageRenderer::reach(const Item& item) const {
  // The node's box in target pixels, grown by what its drawing may reach past it: a pixel of
  // smoothing and rounding, and for a text (never wider than its box) two lines' height (and
  // outline) above and below it.
  const DisplayObject& node = *item.node;
  const Placement& at = item.at;
  double lx = 0, ly = 0, w = 0, h = 0, growX = 2, growY = 2;
  if (node.kind() == DisplayObject::Kind::Bitmap) {
    const auto& b = static_cast<const Bitmap&>(node);
    lx = -b.ax * b.w;
    ly = -b.ay * b.h;
    w = b.w;
    h = b.h;
  } else if (node.kind() == DisplayObject::Kind::Text) {
    const auto& t = static_cast<const Text&>(node);
    w = t.w;
    h = t.h;
    growY += std::fabs(at.sy) * (t.size + std::max(t.outlineWidth, 0.0)) * 2;
  } else {
    const auto& s = static_cast<const Shape&>(node);
    w = s.w;
    h = s.h;
  }
  const double x0 = at.x + at.sx * lx, x1 = at.x + at.sx * (lx + w);
  const double y0 = at.y + at.sy * ly, y1 = at.y + at.sy * (ly + h);
  return PixelBox{
      static_cast<int>(std::floor(std::min(x0, x1) - growX)), static_cast<int>(std::floor(std::min(y0, y1) - growY)),
      static_cast<int>(std::ceil(std::max(x0, x1) + growX)), static_cast<int>(std::ceil(std::max(y0, y1) + growY))};
}

void StageRenderer::paint(const PixelBox* clip) {
  if (clip) {
    const SDL_Rect r{clip->x0, clip->y0, clip->x1 - clip->x0, clip->y1 - clip->y0};
    SDL_RenderSetClipRect(renderer_, &r);
  }
  // Within a box, what lies under the last call that covers all of it with opaque pixels
  // never shows (the page under a window's card): drawing starts there.
  std::size_t first = 0;
  if (clip) {
    for (std::size_t i = list_.calls.size(); i-- > 0;) {
      const PixelBox& o = list_.calls[i].opaque;
      if (!o.empty() && o.contains(*clip)) {
        first = i;
        break;
      }
    }
  }
  if (list_.clears && first == 0) {
    const SDL_Color clear = toSdl(kClearColor);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    if (clip) {
      // A clearing that keeps to the clip: SDL_RenderClear would clear the whole target.
      const SDL_Rect r{clip->x0, clip->y0, clip->x1 - clip->x0, clip->y1 - clip->y0};
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_RenderFillRect(renderer_, &r);
    } else {
      SDL_RenderClear(renderer_);
    }
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // Where the renderer draws into the window's own pixels, 1:1 copies are made here; the
  // rest goes through SDL, whose queue is run before any of ours follows its calls.
  const PixelBox area = clip ? *clip : bounds_;
  bool queued = true;
  for (std::size_t i = first; i < list_.calls.size(); ++i) {
    const DrawCall& call = list_.calls[i];
    if (clip && !call.box.intersects(*clip)) continue;
    if (direct_ && ownCopy(call, area, queued)) continue;
    issue(renderer_, list_, call);
    queued = true;
  }
}

bool StageRenderer::ownCopy(const DrawCall& call, const PixelBox& area, bool& queued) {
  if (call.fill) {
    // A rectangle of one colour (a window's veil): blended here, eight pixels a step.
    const PixelBox box = call.box.clippedTo(area);
    if (box.empty()) return true;
    if (queued) {
      SDL_RenderFlush(renderer_);
      queued = false;
    }
    const std::uint32_t rgb = (std::uint32_t{call.mod.r} << 16) | (std::uint32_t{call.mod.g} << 8) | call.mod.b;
    pixels::fillOver(rgb, call.mod.a, pixelAt(box.x0, box.y0), direct_->pitch / 4, box.x1 - box.x0, box.y1 - box.y0);
    return true;
  }
  if (!call.exact || !copiesItself(call)) return false;
  const int w = call.textureW, h = call.textureH;
  // Where SDL would put it: the box's corner truncated, the texture's own size.
  const int x0 = static_cast<int>(call.dst.x), y0 = static_cast<int>(call.dst.y);
  const PixelBox box = PixelBox{x0, y0, x0 + w, y0 + h}.clippedTo(area).clippedTo(bounds_);
  if (box.empty()) return true;
  // Blended by its alpha (and opacity), or copied: an opaque picture, or one drawn unblended.
  const bool blend = call.blend == SDL_BLENDMODE_BLEND && call.alphaPixels;
  const bool mirrored = call.flip == SDL_FLIP_HORIZONTAL;
  void* pixels = nullptr;
  int pitch = 0;
  if (queued) {
    SDL_RenderFlush(renderer_);
    queued = false;
  }
  if (SDL_LockTexture(call.texture, nullptr, &pixels, &pitch) != 0) return false;
  const auto* texels = static_cast<const Uint32*>(pixels);
  const int texelPitch = pitch / 4;
  // Blended, each row only where the texture's row is not clear (around an animal's outline).
  std::vector<std::uint32_t>* spans = blend ? call.rowSpans : nullptr;
  if (spans && spans->empty()) pixels::measureRows(texels, texelPitch, w, h, *spans);
  // The part `b` of the box (target pixels), blended or copied from where it lies in the
  // texture; mirrored, the target's column x shows the texture's column w - 1 - (x - x0).
  auto part = [&](const PixelBox& b, bool blended) {
    if (b.empty()) return;
    const int dstPitch = direct_->pitch / 4;
    auto rows = [&](int bx0, int by0, int bx1, int by1) {
      const int column = mirrored ? w - 1 - (bx0 - x0) : bx0 - x0;
      const Uint32* src = texels + static_cast<std::ptrdiff_t>(by0 - y0) * texelPitch + column;
      if (blended)
        pixels::blendOver(src, texelPitch, pixelAt(bx0, by0), dstPitch, bx1 - bx0, by1 - by0, call.mod.a, mirrored);
      else pixels::copyOpaque(src, texelPitch, pixelAt(bx0, by0), dstPitch, bx1 - bx0, by1 - by0, mirrored);
    };
    if (!blended || !spans) {
      rows(b.x0, b.y0, b.x1, b.y1);
      return;
    }
    for (int y = b.y0; y < b.y1; ++y) {
      const std::uint32_t span = (*spans)[static_cast<std::size_t>(y - y0)];
      const int first = static_cast<int>(span & 0xffffu), end = static_cast<int>(span >> 16);
      // The row's columns that are not clear, where they land on the target.
      const int from = std::max(b.x0, mirrored ? x0 + w - end : x0 + first);
      const int to = std::min(b.x1, mirrored ? x0 + w - first : x0 + end);
      if (from < to) rows(from, y, to, y + 1);
    }
  };
  // A texture's opaque core (a window's card) is copied, only the strips around it blended
  // (a mirrored call has none: its core would stand mirrored).
  const PixelBox core =
      blend && !mirrored && call.mod.a == 255 && !call.core.empty()
          ? PixelBox{x0 + call.core.x0, y0 + call.core.y0, x0 + call.core.x1, y0 + call.core.y1}.clippedTo(box)
          : PixelBox{};
  if (core.empty()) {
    part(box, blend);
  } else {
    part(core, false);
    part(PixelBox{box.x0, box.y0, box.x1, core.y0}, true);
    part(PixelBox{box.x0, core.y1, box.x1, box.y1}, true);
    part(PixelBox{box.x0, core.y0, core.x0, core.y1}, true);
    part(PixelBox{core.x1, core.y0, box.x1, core.y1}, true);
  }
  SDL_UnlockTexture(call.texture);
  return true;
}

bool StageRenderer::offTarget(double x0, double y0, double x1, double y1) const {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  return x1 <= 0 || y1 <= 0 || x0 >= Stage::kWidth * scale_ || y0 >= Stage::kHeight * scale_;
}

SDL_FRect StageRenderer::copyBox(double lx, double ly, double lw, double lh, const Placement& at,
                                 SDL_RendererFlip& flip) const {
  double x0 = at.x + at.sx * lx, x1 = at.x + at.sx * (lx + lw);
  double y0 = at.y + at.sy * ly, y1 = at.y + at.sy * (ly + lh);
  int f = SDL_FLIP_NONE;
  if (x0 > x1) {
    std::swap(x0, x1);
    f |= SDL_FLIP_HORIZONTAL;
  }
  if (y0 > y1) {
    std::swap(y0, y1);
    f |= SDL_FLIP_VERTICAL;
  }
  flip = static_cast<SDL_RendererFlip>(f);
  return SDL_FRect{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                   static_cast<float>(y1 - y0)};
}

void StageRenderer::addCopy(const DisplayObject& node, const Texture& texture, double lx, double ly, double lw,
                            double lh, const Placement& at, SDL_Color mod, SDL_BlendMode blend, bool mirrored) {
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  SDL_FRect dst = copyBox(lx, ly, lw, lh, at, flip);
  if (mirrored) flip = SDL_FLIP_NONE;
  // A texture drawn at its own size up to rounding (a text at the scale it was rasterised
  // for) is copied at exactly its size: a plain copy, not a stretch by a hair.
  if (std::fabs(dst.w - static_cast<float>(texture.w)) < 1e-3f) dst.w = static_cast<float>(texture.w);
  if (std::fabs(dst.h - static_cast<float>(texture.h)) < 1e-3f) dst.h = static_cast<float>(texture.h);
  DrawCall& call = list_.addCopy(&node, texture.texture, texture.id, dst, flip, mod, blend, bounds_, texture.core,
                                 texture.w, texture.h);
  ownable(call, texture);
  // Mirrored sideways at its own size, a copy the renderer makes itself is pixel for pixel
  // too, the same under any clip.
  if (flip == SDL_FLIP_HORIZONTAL && direct_ && copiesItself(call))
    call.exact = static_cast<int>(dst.w) == texture.w && static_cast<int>(dst.h) == texture.h;
}

bool StageRenderer::copiesItself(const DrawCall& call) {
  if (!call.lockable || (call.flip != SDL_FLIP_NONE && call.flip != SDL_FLIP_HORIZONTAL) || call.mod.r != 255 ||
      call.mod.g != 255 || call.mod.b != 255)
    return false;
  // An opaque picture faded is SDL's to draw.
  return (call.blend == SDL_BLENDMODE_BLEND && call.alphaPixels) || call.mod.a == 255;
}

PixelBox StageRenderer::findCore(const Uint32* pixels, int w, int h, int pitch, Uint32 alphaMask) {
  const long long area = static_cast<long long>(w) * h;
  if (!software_ || area < kCoreMinPixels) return {};
  const PixelBox core = largestOpaqueBox(pixels, w, h, pitch, alphaMask, coreScratch_);
  return core.area() >= kCoreMinPixels && core.area() * 4 >= area ? core : PixelBox{};
}

SDL_Texture* StageRenderer::lockableTexture(Uint32 format, int w, int h, const void* pixels, int pitch) {
  SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (t && SDL_UpdateTexture(t, nullptr, pixels, pitch) != 0) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  return t;
}

bool StageRenderer::adopt(SDL_Surface* surface, Texture& into, SDL_ScaleMode scaling, bool core) {
  into.texture = nullptr;
  into.w = surface->w;
  into.h = surface->h;
  into.core = {};
  into.lockable = false;
  // For the window's own copies: the pixels in a texture they can be read from, in the format
  // SDL would have chosen (with an alpha channel or without).
  if (lockable()) {
    const Uint32 format = surfaceHasAlpha(surface) ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
    SDL_Surface* same = surface->format->format == format ? surface : SDL_ConvertSurfaceFormat(surface, format, 0);
    if (same) {
      into.texture = lockableTexture(format, same->w, same->h, same->pixels, same->pitch);
      into.lockable = into.texture != nullptr;
      if (same != surface) SDL_FreeSurface(same);
    }
  }
  if (!into.texture) into.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  if (core && into.texture && surface->format->BytesPerPixel == 4 && surface->format->Amask != 0 &&
      SDL_LockSurface(surface) == 0) {
    into.core = findCore(static_cast<const Uint32*>(surface->pixels), surface->w, surface->h, surface->pitch / 4,
                         surface->format->Amask);
    SDL_UnlockSurface(surface);
  }
  SDL_FreeSurface(surface);
  if (!into.texture) return false;
  pixelsMadeSinceTrim_ += static_cast<long long>(into.w) * into.h;
  Uint32 format = 0;
  into.hasAlpha =
      SDL_QueryTexture(into.texture, &format, nullptr, nullptr, nullptr) != 0 || SDL_ISPIXELFORMAT_ALPHA(format);
  into.id = nextTextureId_++;
  into.lastUsed = frame_;
  SDL_SetTextureBlendMode(into.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(into.texture, scaling);
  return true;
}

StageRenderer::Texture* StageRenderer::picture(const std::string& name) {
  auto it = pictures_.find(name);
  if (it == pictures_.end()) {
    const std::string path = assetsDir_ + "/" + name + ".png";
    Texture entry;
    if (SDL_Surface* surface = IMG_Load(path.c_str())) {
      if (isLarge(surface->w, surface->h)) freeLargeGoneBy();
      // At a pixel scale other than 1 an opaque picture (a backdrop) is drawn through its
      // scaled copy, made in RGB888 (no alpha): its texture is made in that format too, so
      // that SDL scales it straight into the copy. From another format SDL converts it and
      // scales it into a temporary picture of the copy's size first (8 MB more for a
      // backdrop at 1.5). The same pixels.
      const bool opaque = !surfaceHasAlpha(surface);
      if (opaque && software_ && scale_ != 1 && surface->format->format != SDL_PIXELFORMAT_RGB888) {
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0);
        SDL_FreeSurface(surface);
        surface = rgb;
      }
      if (surface && adopt(surface, entry, SDL_ScaleModeLinear, !opaque)) {
        if (opaque) entry.hasAlpha = false;
        ++uploads_;
        pictureInfo_[name] = PictureInfo{entry.w, entry.h, entry.hasAlpha};
      } else {
        std::fprintf(stderr, "zoo: picture %s could not be uploaded: %s\n", name.c_str(), SDL_GetError());
      }
    } else {
      std::fprintf(stderr, "zoo: picture %s is missing (%s)\n", name.c_str(), IMG_GetError());
    }
    it = pictures_.emplace(name, entry).first;
  }
  if (it->second.lastUsed != frame_) it->second.usedAsItIs = false;
  it->second.lastUsed = frame_;
  return &it->second;
}

const StageRenderer::PictureInfo* StageRenderer::pictureInfo(const std::string& name) {
  auto it = pictureInfo_.find(name);
  if (it != pictureInfo_.end()) return &it->second;
  picture(name);  // loads it (or learns it is missing) once
  it = pictureInfo_.find(name);
  return it == pictureInfo_.end() ? nullptr : &it->second;
}

bool StageRenderer::stretchedCopy(const Texture& original, Uint32 format, int w, int h, bool wantCore, Texture& entry) {
  // Both textures' pixels in memory: the original is scaled straight into the copy, as SDL
  // scales into a target (SDL_SoftStretchLinear), with no target texture nor a reading back.
  // A backdrop's copy is then one the window copies itself, and making it holds no second
  // screen's worth of pixels.
  if (!lockable() || !original.lockable) return false;
  SDL_Texture* copy = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!copy) return false;
  void *from = nullptr, *to = nullptr;
  int fromPitch = 0, toPitch = 0;
  bool made = false;
  if (SDL_LockTexture(original.texture, nullptr, &from, &fromPitch) == 0) {
    if (SDL_LockTexture(copy, nullptr, &to, &toPitch) == 0) {
      SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(from, original.w, original.h, 32, fromPitch, format);
      SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(to, w, h, 32, toPitch, format);
      made = src && dst && SDL_SoftStretchLinear(src, nullptr, dst, nullptr) == 0;
      if (made && wantCore) entry.core = findCore(static_cast<const Uint32*>(to), w, h, toPitch / 4, 0xff000000u);
      SDL_FreeSurface(src);
      SDL_FreeSurface(dst);
      SDL_UnlockTexture(copy);
    }
    SDL_UnlockTexture(original.texture);
  }
  if (!made) {
    SDL_DestroyTexture(copy);
    return false;
  }
  entry.texture = copy;
  entry.lockable = true;
  return true;
}

bool StageRenderer::renderedCopy(const Texture& original, Uint32 format, int w, int h, SDL_RendererFlip flip,
                                 bool wantCore, Texture& entry) {
  entry.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!entry.texture) return false;
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  SDL_Rect clip{};
  const bool clipped = SDL_RenderIsClipEnabled(renderer_);
  if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
  SDL_SetRenderTarget(renderer_, entry.texture);
  SDL_SetTextureColorMod(original.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(original.texture, 255);
  SDL_SetTextureBlendMode(original.texture, SDL_BLENDMODE_NONE);  // its own pixels, alpha and all
  const bool drawn = SDL_RenderCopyEx(renderer_, original.texture, nullptr, nullptr, 0, nullptr, flip) == 0;
  // For the window's own copies, the pixels are read straight into a texture they can be
  // read from again (no third picture's worth of memory in between); otherwise into a
  // buffer, for the opaque core only.
  // A large opaque copy (a backdrop) made this way stays SDL's: reading it into a second
  // texture would hold two screens' worth of it while a page comes in.
  const bool largeOpaque = !original.hasAlpha && isLarge(w, h);
  SDL_Texture* open = drawn && lockable() && !largeOpaque
                          ? SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h)
                          : nullptr;
  void* openPixels = nullptr;
  int openPitch = 0;
  if (open && SDL_LockTexture(open, nullptr, &openPixels, &openPitch) == 0) {
    if (SDL_RenderReadPixels(renderer_, nullptr, format, openPixels, openPitch) == 0) {
      if (wantCore) entry.core = findCore(static_cast<const Uint32*>(openPixels), w, h, openPitch / 4, 0xff000000u);
    } else {
      SDL_UnlockTexture(open);
      SDL_DestroyTexture(open);
      open = nullptr;
    }
    if (open) SDL_UnlockTexture(open);
  } else if (open) {
    SDL_DestroyTexture(open);
    open = nullptr;
  }
  if (drawn && !open && wantCore) {
    readBack_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (SDL_RenderReadPixels(renderer_, nullptr, format, readBack_.data(), w * 4) == 0)
      entry.core = findCore(readBack_.data(), w, h, w, 0xff000000u);
  }
  SDL_SetRenderTarget(renderer_, target);
  if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
  if (open) {
    SDL_DestroyTexture(entry.texture);
    entry.texture = open;
    entry.lockable = true;
  }
  std::vector<Uint32>().swap(readBack_);  // a picture's worth of memory: not kept
  if (!drawn) {
    SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
  }
  return drawn;
}

const StageRenderer::Texture* StageRenderer::prescaled(const std::string& name, int w, int h, SDL_RendererFlip flip) {
  const PictureInfo* info = pictureInfo(name);
  if (!info || w <= 0 || h <= 0) return nullptr;
  if (flip == SDL_FLIP_NONE ? (w == info->w && h == info->h) : !prescaleAll_) return nullptr;
  const long long area = static_cast<long long>(w) * h;
  if (area > 4 * bounds_.area() || (!prescaleAll_ && area * kPrescaleShare < bounds_.area())) return nullptr;
  // Built in a string kept from call to call: a frame looks up some hundred keys, each longer
  // than a string holds without allocating.
  std::string& key = pictureKey_;
  key.assign(name);
  key.push_back('\0');
  appendWord(key, static_cast<std::uint32_t>(w));
  appendWord(key, static_cast<std::uint32_t>(h));
  if (flip != SDL_FLIP_NONE) appendWord(key, static_cast<std::uint32_t>(flip));
  auto it = pictures_.find(key);
  if (it == pictures_.end()) {
    if (prescaleAll_ && prescaledPixelsMade_ + static_cast<double>(area) >
                            kPrescaleMadePerFrameTargets * static_cast<double>(bounds_.area()))
      return nullptr;
    // The original, unless this frame drew it as it is, is needed only to make the copy.
    const bool loaded = pictures_.count(name) != 0;
    Texture* original = picture(name);
    if (!original->texture) return nullptr;
    const bool drawnAsItIs = loaded && original->lastUsed == frame_ && original->usedAsItIs;
    Texture entry;
    // An opaque picture's copy has no alpha channel: the window's pixels have none either, so
    // copying it there is a plain copy of rows rather than a pass that strips the alpha.
    const Uint32 format = original->hasAlpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
    if (isLarge(w, h)) freeLargeGoneBy();
    const bool wantCore = original->hasAlpha && area >= kCoreMinPixels;
    const bool made = (flip == SDL_FLIP_NONE && stretchedCopy(*original, format, w, h, wantCore, entry)) ||
                      renderedCopy(*original, format, w, h, flip, wantCore, entry);
    if (!made) return nullptr;
    prescaledPixelsMade_ += static_cast<double>(area);
    entry.w = w;
    entry.h = h;
    pixelsMadeSinceTrim_ += area;
    entry.hasAlpha = original->hasAlpha;
    entry.id = nextTextureId_++;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    ++uploads_;
    if (!drawnAsItIs) {
      // A large original (a backdrop) goes now. A small one (an animal, whose steps and
      // breaths take many sizes) stays for the next size rather than being read from its
      // file again; one in between may make another size of copy this frame (the same emoji
      // drawn at two sizes): it is freed at the frame's end, not decoded again.
      if (isLarge(*original)) {
        SDL_DestroyTexture(original->texture);
        pictures_.erase(name);
      } else if (!isSmall(original->w, original->h)) {
        originalsToFree_.push_back(name);
      }
    }
    it = pictures_.emplace(key, entry).first;
  }
  it->second.lastUsed = frame_;
  return &it->second;
}

void StageRenderer::addBitmap(const Bitmap& bitmap, const Placement& at) {
  if (bitmap.w <= 0 || bitmap.h <= 0) return;
  const double lx = -bitmap.ax * bitmap.w, ly = -bitmap.ay * bitmap.h;
  if (offTarget(at.x + at.sx * lx, at.y + at.sy * ly, at.x + at.sx * (lx + bitmap.w), at.y + at.sy * (ly + bitmap.h)))
    return;
  const Texture* pic = nullptr;
  bool mirrored = false;  // the texture is mirrored already
  const SDL_Color tint = toSdl(bitmap.tint, at.alpha);
  if (software_) {
    // Scaled ahead to the whole-pixel size SDL would stretch it to.
    // A mirrored picture (a walker facing right) gets a mirrored copy of its own: SDL's
    // software renderer mirrors a picture through a temporary copy on every draw, and a
    // mirrored copy is not the same under a clip, so what changed would grow over it. Into
    // the window's own pixels, the renderer mirrors it as it copies (copiesItself): no copy.
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    const SDL_FRect box = copyBox(lx, ly, bitmap.w, bitmap.h, at, flip);
    const bool mirrorsItself =
        flip == SDL_FLIP_HORIZONTAL && direct_ && lockable() && tint.r == 255 && tint.g == 255 && tint.b == 255;
    if (!bitmap.seenInPassing)
      pic = prescaled(bitmap.picture, static_cast<int>(box.w), static_cast<int>(box.h),
                      mirrorsItself ? SDL_FLIP_NONE : flip);
    mirrored = pic && flip != SDL_FLIP_NONE && !mirrorsItself;
  }
  if (!pic) {
    Texture* original = picture(bitmap.picture);
    original->usedAsItIs = true;
    pic = original;
  }
  if (!pic->texture) return;
  if (isLarge(*pic)) largeDrawn_ = (largeDrawn_ ^ pic->id) * kLargeDrawnMix;
  // A picture without an alpha channel drawn fully opaque is copied, not blended: the same
  // pixels, and SDL's software renderer copies a full-screen backdrop many times faster.
  const bool opaque = tint.a == 255 && !pic->hasAlpha;
  addCopy(bitmap, *pic, lx, ly, bitmap.w, bitmap.h, at, tint, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND,
          mirrored);
}

bool StageRenderer::fontAvailable() { return font(kMinTextPixels) != nullptr; }

TTF_Font* StageRenderer::font(int pixels) {
  if (!ttfStarted_ || fontMissing_) return nullptr;
  if (font_) {
    // One font, set to the size asked for: each size opened apart kept a face, its tables and
    // a glyph cache of its own (a text's fitting tries several sizes), and read the font file
    // again, in small pieces, to open it.
    if (pixels != fontPixels_) {
      if (TTF_SetFontSize(font_, pixels) != 0) return nullptr;
      fontPixels_ = pixels;
    }
    return font_;
  }
  // The font file is read into memory once and the font opened from there: its glyphs are
  // read again at every size change (a text's fitting tries several), and from a file each
  // piece was a seek and a read of the disk (some thousand calls a second at rest).
  const std::string path = assetsDir_ + "/" + kFontFile;
  std::size_t size = 0;
  fontBytes_.reset(static_cast<unsigned char*>(SDL_LoadFile(path.c_str(), &size)));
  SDL_RWops* bytes = fontBytes_ ? SDL_RWFromConstMem(fontBytes_.get(), static_cast<int>(size)) : nullptr;
  font_ = bytes ? TTF_OpenFontRW(bytes, 1, pixels) : nullptr;
  if (!font_) {
    fontBytes_.reset();
    fontMissing_ = true;
    std::fprintf(stderr, "zoo: font %s is missing, texts are not drawn (%s)\n", path.c_str(), TTF_GetError());
    return nullptr;
  }
  fontPixels_ = pixels;
  return font_;
}

int StageRenderer::outlinePixelsAt(const Text& text, int px) const {
  // The outline shrinks with the text.
  if (text.outline == 0 || text.outlineWidth <= 0) return 0;
  const double outlineTarget = std::max(1.0, text.outlineWidth * scale_);
  return std::max(1, static_cast<int>(std::lround(outlineTarget * px / (text.size * scale_))));
}

int StageRenderer::fittedTextPixels(const Text& text) {
  const double boxW = text.w * scale_, boxH = text.h * scale_;
  const std::vector<std::string> lines = splitLines(text.text);
  auto outlineAt = [&](int px) { return outlinePixelsAt(text, px); };
  // The largest whole pixel size up to the text's own size whose lines fit the box width
  // (and, for several lines, the box height); the sizes that fit run up to one size, so halve the range.
  auto fits = [&](int px) {
    TTF_Font* f = font(px);
    if (!f) return false;
    const int outlinePx = outlineAt(px);
    int widest = 0;
    for (const auto& line : lines) {
      int w = 0, h = 0;
      if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    }
    if (widest + 2 * outlinePx > boxW) return false;
    if (lines.size() > 1 && TTF_FontLineSkip(f) * static_cast<double>(lines.size()) + 2 * outlinePx > boxH)
      return false;
    return true;
  };
  const int largest = std::max(kMinTextPixels, static_cast<int>(std::floor(text.size * scale_)));
  if (!font(largest)) return 0;
  int best = kMinTextPixels;
  if (fits(largest)) {
    best = largest;
  } else {
    for (int lo = kMinTextPixels, hi = largest - 1; lo <= hi;) {
      const int mid = (lo + hi) / 2;
      if (fits(mid)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
  }
  return best;
}

SDL_Surface* StageRenderer::rasterise(const Text& text, int& outlinePixels) {
  const std::vector<std::string> lines = splitLines(text.text);
  const int best = fittedTextPixels(text);
  TTF_Font* f = best > 0 ? font(best) : nullptr;
  if (!f) return nullptr;
  outlinePixels = outlinePixelsAt(text, best);

  const bool multiline = lines.size() > 1;
  if (multiline) {
    TTF_SetFontWrappedAlign(f, text.align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : text.align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                            : TTF_WRAPPED_ALIGN_CENTER);
  }
  auto render = [&](SDL_Color c) {
    return multiline ? TTF_RenderUTF8_Blended_Wrapped(f, text.text.c_str(), c, 0)
                     : TTF_RenderUTF8_Blended(f, text.text.c_str(), c);
  };
  SDL_Surface* fill = render(toSdl(text.color));
  if (!fill || outlinePixels == 0) return fill;

  // The outline is the same text drawn with a widened stroke, under the fill.
  TTF_SetFontOutline(f, outlinePixels);
  SDL_Surface* back = render(toSdl(text.outline));
  TTF_SetFontOutline(f, 0);
  if (!back) return fill;
  SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
  SDL_Rect dst{outlinePixels, outlinePixels, fill->w, fill->h};
  SDL_BlitSurface(fill, nullptr, back, &dst);
  SDL_FreeSurface(fill);
  return back;
}

const StageRenderer::Texture* StageRenderer::textTexture(const Text& text) {
  std::string& key = textKey_;  // kept from call to call, as pictureKey_
  key.assign(text.text);
  key.push_back('\0');
  for (double v : {text.size, text.w, text.h, text.outlineWidth, scale_}) appendNumber(key, v);
  for (std::uint32_t v : {text.color, text.outline, static_cast<std::uint32_t>(text.align)}) appendWord(key, v);

  auto it = texts_.find(key);
  if (it == texts_.end()) {
    int outlinePixels = 0;
    SDL_Surface* surface = rasterise(text, outlinePixels);
    if (!surface) return nullptr;
    Texture entry;
    if (!adopt(surface, entry, SDL_ScaleModeLinear)) return nullptr;
    ++uploads_;
    it = texts_.emplace(key, entry).first;
  }
  it->second.lastUsed = frame_;
  return &it->second;
}

void StageRenderer::addText(const Text& text, const Placement& at) {
  if (text.text.empty() || text.w <= 0 || text.h <= 0 || text.size <= 0) return;
  if (offTarget(at.x, at.y, at.x + at.sx * text.w, at.y + at.sy * text.h)) return;
  const Texture* tt = textTexture(text);
  if (!tt) return;
  // The texture's size in stage units; a text too wide even at the smallest size is drawn smaller.
  double w = tt->w / scale_, h = tt->h / scale_;
  if (w > text.w) {
    h *= text.w / w;
    w = text.w;
  }
  const double lx = text.align == Align::Left ? 0 : text.align == Align::Right ? text.w - w : (text.w - w) / 2;
  const double ly = (text.h - h) / 2;
  const SDL_Color mod{255, 255, 255, static_cast<Uint8>(std::lround(255 * at.alpha))};
  addCopy(text, *tt, lx, ly, w, h, at, mod, SDL_BLENDMODE_BLEND);
}

const StageRenderer::Texture* StageRenderer::shapeTexture(const ShapeLook& look, int w, int h) {
  std::string key = look.key();
  auto it = shapes_.find(key);
  const double targetPixels = static_cast<double>(bounds_.area());
  const double pixels = static_cast<double>(w) * h;
  if (it == shapes_.end()) {
    if (pixels > kShapeMaxTargets * targetPixels ||
        shapePixelsMade_ + pixels > kShapeMadePerFrameTargets * targetPixels)
      return nullptr;
    shapePixelsMade_ += pixels;
    SDL_Surface* surface = rasteriseShape(look, w, h, kShapeMargin);
    Texture entry;
    if (!surface || !adopt(surface, entry, SDL_ScaleModeNearest, true)) return nullptr;
    entry.madeIn = frame_;
    it = shapes_.emplace(std::move(key), entry).first;
  }
  it->second.lastUsed = frame_;
  return &it->second;
}

bool StageRenderer::shapeLookAt(const Shape& shape, const Placement& at, ShapeLook& look, double& x0,
                                double& y0) const {
  if (shape.w <= 0 || shape.h <= 0) return false;
  x0 = at.x;
  y0 = at.y;
  double x1 = at.x + at.sx * shape.w, y1 = at.y + at.sy * shape.h;
  if (offTarget(x0, y0, x1, y1)) return false;
  look.upsideDown = y0 > y1;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  look.width = x1 - x0;
  look.height = y1 - y0;
  // A radius past half a side rounds that side fully: half of both sides gives an ellipse.
  look.rx = std::min(std::max(shape.radius, 0.0) * std::fabs(at.sx), look.width / 2);
  look.ry = std::min(std::max(shape.radius, 0.0) * std::fabs(at.sy), look.height / 2);
  look.segments =
      look.rx < kShapeFeather || look.ry < kShapeFeather
          ? 0
          : std::clamp(static_cast<int>(std::ceil(std::sqrt(std::max(look.rx, look.ry)) * kCornerSegmentsPerRootPixel)),
                       2, kMaxCornerSegments);
  look.filled = (shape.fill & 0xff) != 0 || (shape.fillBottom & 0xff) != 0;
  look.stroked = shape.stroke != 0 && shape.strokeWidth > 0;
  if (!look.filled && !look.stroked) return false;
  look.fill = shape.fill;
  look.fillBottom = shape.fillBottom;
  if (look.stroked) {
    look.stroke = shape.stroke;
    look.sw = std::min(shape.strokeWidth * std::min(std::fabs(at.sx), std::fabs(at.sy)),
                       std::min(look.width, look.height) / 2);
  }
  return true;
}

const StageRenderer::Texture* StageRenderer::shapeTextureFor(const ShapeLook& look) {
  const int w = static_cast<int>(std::ceil(look.width)) + 2 * kShapeMargin;
  const int h = static_cast<int>(std::ceil(look.height)) + 2 * kShapeMargin;
  return shapeTexture(look, w, h);
}

void StageRenderer::addShape(const Shape& shape, const Placement& at) {
  ShapeLook look;
  double x0 = 0, y0 = 0;
  if (!shapeLookAt(shape, at, look, x0, y0)) return;

  // In a window, a plain rectangle of one colour on whole target pixels (the veil behind a
  // window) is filled as it is: no texture the size of the screen to keep, nor to read.
  if (prescaleAll_ && look.filled && !look.stroked && look.rx == 0 && look.ry == 0 &&
      (look.fillBottom == 0 || look.fillBottom == look.fill)) {
    const auto whole = [](double v) { return std::fabs(v - std::round(v)) < 1e-6; };
    const double x1 = x0 + look.width, y1 = y0 + look.height;
    if (whole(x0) && whole(y0) && whole(x1) && whole(y1)) {
      const PixelBox rect{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                          static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1))};
      list_.addFill(&shape, rect, toSdl(look.fill, at.alpha), bounds_);
      return;
    }
  }
  // Copied 1:1 from the look's texture, its box on whole target pixels (at most half a
  // pixel's shift), so a page gliding by reuses its textures; its opacity is the texture's alpha.
  if (const Texture* tex = shapeTextureFor(look)) {
    // A large shape (a splash's sky) counts among the large pictures drawn: when it goes, the
    // screen at rest frees it and what else it showed.
    if (isLarge(*tex)) largeDrawn_ = (largeDrawn_ ^ tex->id) * kLargeDrawnMix;
    const SDL_FRect dst{static_cast<float>(std::lround(x0) - kShapeMargin),
                        static_cast<float>(std::lround(y0) - kShapeMargin), static_cast<float>(tex->w),
                        static_cast<float>(tex->h)};
    const SDL_Color mod{255, 255, 255, static_cast<Uint8>(std::lround(255 * std::clamp(at.alpha, 0.0, 1.0)))};
    ownable(list_.addCopy(&shape, tex->texture, tex->id, dst, SDL_FLIP_NONE, mod, SDL_BLENDMODE_BLEND, bounds_,
                          tex->core, tex->w, tex->h),
            *tex);
    return;
  }
  // Too large or too many new ones this frame: the triangles themselves.
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  shapeMesh(look, x0, y0, at.alpha, vertices, indices);
  if (!indices.empty()) list_.addTriangles(&shape, vertices, indices, bounds_);
}

void StageRenderer::freeLargeGoneBy() {
  // Large blocks are mapped on their own (SdlWindowApp's mmap threshold): freed, they are
  // back with the system at once, before the new one is made.
  freeIdle(pictures_, frame_,
           [&](const Texture& t) { return isLarge(t) ? 1ull : std::numeric_limits<unsigned long long>::max(); });
}

bool StageRenderer::evictUndrawn() {
  const std::size_t before = pictures_.size() + texts_.size() + shapes_.size();
  const auto undrawn = [](const Texture&) { return 0ull; };
  freeIdle(pictures_, frame_, undrawn);
  freeIdle(texts_, frame_, undrawn);
  freeIdle(shapes_, frame_, undrawn);
  return pictures_.size() + texts_.size() + shapes_.size() != before;
}

bool StageRenderer::trimUndrawn() {
  struct Undrawn {
    unsigned long long lastUsed;
    long long pixels;
    std::unordered_map<std::string, Texture>* map;
    const std::string* key;
  };
  std::vector<Undrawn> undrawn;
  bool freed = false;
  // Texts and shapes within one budget, pictures within their own, larger one: an animal's
  // steps and breaths take many sizes of copy in turn, each drawn again within a stride or a
  // breath, and would be made again and again under the texts' budget.
  const auto trim = [&](std::initializer_list<std::unordered_map<std::string, Texture>*> maps, double targets) {
    undrawn.clear();
    long long pixels = 0;
    for (auto* map : maps) {
      for (const auto& [key, t] : *map) {
        if (!t.texture || t.lastUsed == frame_) continue;
        undrawn.push_back({t.lastUsed, static_cast<long long>(t.w) * t.h, map, &key});
        pixels += undrawn.back().pixels;
      }
    }
    const auto keep = static_cast<long long>(targets * static_cast<double>(bounds_.area()));
    if (pixels <= keep) return;
    std::sort(undrawn.begin(), undrawn.end(),
              [](const Undrawn& a, const Undrawn& b) { return a.lastUsed < b.lastUsed; });
    for (const Undrawn& u : undrawn) {
      if (pixels <= keep) break;
      auto it = u.map->find(*u.key);
      SDL_DestroyTexture(it->second.texture);
      u.map->erase(it);
      pixels -= u.pixels;
      freed = true;
    }
  };
  trim({&texts_, &shapes_}, kUndrawnKeepTargets);
  trim({&pictures_}, kUndrawnPictureTargets);
  return freed;
}

void StageRenderer::evictIdle() {
  const auto textIdle = static_cast<unsigned long long>(textIdleFrames_);
  const auto pictureIdle = static_cast<unsigned long long>(pictureIdleFrames_);
  freeIdle(texts_, frame_, [&](const Texture&) { return textIdle; });
  // An animal's scaled copies wait longer: one standing still for a while walks off again
  // in the sizes it walked in before (the copies undrawn stay within kUndrawnPictureTargets).
  freeIdle(pictures_, frame_,
           [&](const Texture& t) { return isSmall(t.w, t.h) ? kSmallIdleFactor * pictureIdle : pictureIdle; });
  // A shape drawn in one frame only (one whose size changes as it moves) is kept no longer
  // than a text: a long wait for each of its many looks would add up to many megabytes.
  freeIdle(shapes_, frame_,
           [&](const Texture& t) { return t.lastUsed == t.madeIn ? textIdle : kShapeIdleFactor * textIdle; });
}

}  // namespace zoo
