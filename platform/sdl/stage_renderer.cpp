#include "platform/sdl/stage_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

namespace zoo {

namespace {

constexpr const char* kFontFile = "fonts/zoo-sans.otf";
constexpr int kMinTextPixels = 4;          // the smallest size a text shrinks to
constexpr int kEvictEveryFrames = 15;      // how often idle text textures are looked for
constexpr int kMaxCornerSegments = 16;     // triangles per rounded corner, at most
constexpr double kCornerSegmentsPerRootPixel = 1.5;

SDL_Color toSdl(Color c, double alpha = 1) {
  const double a = static_cast<double>(c & 0xff) * std::clamp(alpha, 0.0, 1.0);
  return SDL_Color{static_cast<Uint8>(c >> 24), static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8),
                   static_cast<Uint8>(std::lround(a))};
}

SDL_Color mix(SDL_Color a, SDL_Color b, double t) {
  auto lerp = [t](Uint8 u, Uint8 v) { return static_cast<Uint8>(std::lround(u + (v - u) * t)); };
  return SDL_Color{lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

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

void appendNumber(std::string& key, double v) {
  char buf[sizeof(double)];
  std::memcpy(buf, &v, sizeof v);
  key.append(buf, sizeof buf);
}

// A node's placement from its parent's: false when it draws nothing (hidden, transparent or flat).
template <class P>
bool place(const DisplayObject& node, const P& parent, P& at) {
  if (!node.visible || node.alpha <= 0) return false;
  at.x = parent.x + parent.sx * node.x;
  at.y = parent.y + parent.sy * node.y;
  at.sx = parent.sx * node.scaleX;
  at.sy = parent.sy * node.scaleY;
  at.alpha = parent.alpha * std::min(node.alpha, 1.0);
  return at.sx != 0 && at.sy != 0;
}

struct ShapeCache;

// The drawing under way on this thread: the objects that draw (pictures, texts, shapes) are
// counted in drawing order, and those before the one numbered `cover` are hidden by it.
struct DrawPass {
  long long next = 0;
  long long cover = 0;
  ShapeCache* shapes = nullptr;  // the drawing renderer's shape textures
};
thread_local DrawPass* tPass = nullptr;

constexpr unsigned long long kShapeIdleFactor = 10;

// The shape textures of one StageRenderer (defined with the shape drawing below).
ShapeCache& shapesOf(const void* owner);
void releaseShapes(const void* owner);
void evictIdleShapes(const void* owner, unsigned long long frame, unsigned long long idleFrames);

}  // namespace

StageRenderer::StageRenderer(SDL_Renderer* renderer, std::string assetsDir)
    : renderer_(renderer), assetsDir_(std::move(assetsDir)) {
  ttfStarted_ = TTF_Init() == 0;
  if (!ttfStarted_) std::fprintf(stderr, "zoo: text drawing is off: %s\n", TTF_GetError());
}

StageRenderer::~StageRenderer() {
  for (auto& [name, tex] : pictures_)
    if (tex) SDL_DestroyTexture(tex);
  for (auto& [key, entry] : texts_) SDL_DestroyTexture(entry.texture);
  releaseShapes(this);
  for (auto& [size, f] : fonts_) TTF_CloseFont(f);
  if (ttfStarted_) TTF_Quit();
}

void StageRenderer::setPixelScale(double scale) {
  if (scale > 0) scale_ = scale;
}

void StageRenderer::draw(Stage& stage) {
  ++frame_;
  uploads_ = 0;
  drawn_ = 0;
  const Placement top{0, 0, scale_, scale_, 1};

  // The last opaque picture (in drawing order) that fills the whole target hides everything
  // drawn before it (it is copied, not blended): that is skipped, the clearing too.
  DrawPass pass;
  const double targetW = Stage::kWidth * scale_, targetH = Stage::kHeight * scale_;
  auto findCover = [&](auto& self, const DisplayObject& node, const Placement& parent) -> void {
    Placement at;
    if (!place(node, parent, at)) return;
    if (node.kind() == DisplayObject::Kind::Bitmap || node.kind() == DisplayObject::Kind::Text ||
        node.kind() == DisplayObject::Kind::Shape) {
      const long long index = pass.next++;
      if (node.kind() == DisplayObject::Kind::Bitmap) {
        const auto& b = static_cast<const Bitmap&>(node);
        double x0 = at.x + at.sx * (-b.ax * b.w), x1 = x0 + at.sx * b.w;
        double y0 = at.y + at.sy * (-b.ay * b.h), y1 = y0 + at.sy * b.h;
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        if (b.w > 0 && b.h > 0 && x0 <= 0 && y0 <= 0 && x1 >= targetW && y1 >= targetH &&
            toSdl(b.tint, at.alpha).a == 255) {
          Uint32 format = 0;
          SDL_Texture* texture = picture(b.picture);
          if (texture && SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) == 0 &&
              !SDL_ISPIXELFORMAT_ALPHA(format))
            pass.cover = index;
        }
      }
    }
    for (const auto& child : node.children()) self(self, *child, at);
  };
  findCover(findCover, stage.root(), top);
  findCover(findCover, stage.overlay(), top);
  pass.next = 0;

  if (pass.cover == 0) {
    const SDL_Color clear = toSdl(kClearColor);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  pass.shapes = &shapesOf(this);
  tPass = &pass;
  drawNode(stage.root(), top);
  drawNode(stage.overlay(), top);
  tPass = nullptr;

  if (frame_ % kEvictEveryFrames == 0) evictIdleTexts();
  uploadsLastFrame_ = uploads_;
  drawnLastFrame_ = drawn_;
}

void StageRenderer::drawNode(const DisplayObject& node, const Placement& parent) {
  Placement at;
  if (!place(node, parent, at)) return;

  if (node.kind() == DisplayObject::Kind::Bitmap || node.kind() == DisplayObject::Kind::Text ||
      node.kind() == DisplayObject::Kind::Shape) {
    const bool hidden = tPass && tPass->next++ < tPass->cover;
    if (!hidden) {
      switch (node.kind()) {
        case DisplayObject::Kind::Bitmap: drawBitmap(static_cast<const Bitmap&>(node), at); break;
        case DisplayObject::Kind::Text: drawText(static_cast<const Text&>(node), at); break;
        case DisplayObject::Kind::Shape: drawShape(static_cast<const Shape&>(node), at); break;
        case DisplayObject::Kind::Container:
        case DisplayObject::Kind::Clip: break;
      }
    }
  }
  for (const auto& child : node.children()) drawNode(*child, at);
}

bool StageRenderer::offTarget(double x0, double y0, double x1, double y1) const {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  return x1 <= 0 || y1 <= 0 || x0 >= Stage::kWidth * scale_ || y0 >= Stage::kHeight * scale_;
}

void StageRenderer::drawTexture(SDL_Texture* texture, double lx, double ly, double lw, double lh,
                                const Placement& at) {
  double x0 = at.x + at.sx * lx, x1 = at.x + at.sx * (lx + lw);
  double y0 = at.y + at.sy * ly, y1 = at.y + at.sy * (ly + lh);
  int flip = SDL_FLIP_NONE;
  if (x0 > x1) {
    std::swap(x0, x1);
    flip |= SDL_FLIP_HORIZONTAL;
  }
  if (y0 > y1) {
    std::swap(y0, y1);
    flip |= SDL_FLIP_VERTICAL;
  }
  const SDL_FRect dst{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                      static_cast<float>(y1 - y0)};
  SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  ++drawn_;
}

SDL_Texture* StageRenderer::picture(const std::string& name) {
  auto it = pictures_.find(name);
  if (it != pictures_.end()) return it->second;
  const std::string path = assetsDir_ + "/" + name + ".png";
  SDL_Texture* texture = nullptr;
  if (SDL_Surface* surface = IMG_Load(path.c_str())) {
    texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (texture) {
      ++uploads_;
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    } else {
      std::fprintf(stderr, "zoo: picture %s could not be uploaded: %s\n", name.c_str(), SDL_GetError());
    }
  } else {
    std::fprintf(stderr, "zoo: picture %s is missing (%s)\n", name.c_str(), IMG_GetError());
  }
  pictures_.emplace(name, texture);
  return texture;
}

void StageRenderer::drawBitmap(const Bitmap& bitmap, const Placement& at) {
  if (bitmap.w <= 0 || bitmap.h <= 0) return;
  const double lx = -bitmap.ax * bitmap.w, ly = -bitmap.ay * bitmap.h;
  if (offTarget(at.x + at.sx * lx, at.y + at.sy * ly, at.x + at.sx * (lx + bitmap.w), at.y + at.sy * (ly + bitmap.h)))
    return;
  SDL_Texture* texture = picture(bitmap.picture);
  if (!texture) return;
  const SDL_Color tint = toSdl(bitmap.tint, at.alpha);
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  // A picture without an alpha channel drawn fully opaque is copied, not blended: the same
  // pixels, and SDL's software renderer copies a full-screen backdrop many times faster.
  Uint32 format = 0;
  const bool opaque = tint.a == 255 && SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) == 0 &&
                      !SDL_ISPIXELFORMAT_ALPHA(format);
  SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  drawTexture(texture, lx, ly, bitmap.w, bitmap.h, at);
}

bool StageRenderer::fontAvailable() { return font(kMinTextPixels) != nullptr; }

TTF_Font* StageRenderer::font(int pixels) {
  if (!ttfStarted_ || fontMissing_) return nullptr;
  auto it = fonts_.find(pixels);
  if (it != fonts_.end()) return it->second;
  const std::string path = assetsDir_ + "/" + kFontFile;
  TTF_Font* f = TTF_OpenFont(path.c_str(), pixels);
  if (!f) {
    fontMissing_ = true;
    std::fprintf(stderr, "zoo: font %s is missing, texts are not drawn (%s)\n", path.c_str(), TTF_GetError());
    return nullptr;
  }
  fonts_.emplace(pixels, f);
  return f;
}

SDL_Surface* StageRenderer::rasterise(const Text& text, int& outlinePixels) {
  const bool outlined = text.outline != 0 && text.outlineWidth > 0;
  const double outlineTarget = outlined ? std::max(1.0, text.outlineWidth * scale_) : 0;
  const double boxW = text.w * scale_, boxH = text.h * scale_;
  const std::vector<std::string> lines = splitLines(text.text);

  // The outline shrinks with the text.
  auto outlineAt = [&](int px) {
    return outlined ? std::max(1, static_cast<int>(std::lround(outlineTarget * px / (text.size * scale_)))) : 0;
  };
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
  if (!font(largest)) return nullptr;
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
  TTF_Font* f = font(best);
  if (!f) return nullptr;
  outlinePixels = outlineAt(best);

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

const StageRenderer::TextTexture* StageRenderer::textTexture(const Text& text) {
  std::string key = text.text;
  key.push_back('\0');
  for (double v : {text.size, text.w, text.h, text.outlineWidth, scale_}) appendNumber(key, v);
  for (std::uint32_t v : {text.color, text.outline, static_cast<std::uint32_t>(text.align)})
    key.append(reinterpret_cast<const char*>(&v), sizeof v);

  auto it = texts_.find(key);
  if (it == texts_.end()) {
    int outlinePixels = 0;
    SDL_Surface* surface = rasterise(text, outlinePixels);
    if (!surface) return nullptr;
    TextTexture entry;
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.w = surface->w;
    entry.h = surface->h;
    SDL_FreeSurface(surface);
    if (!entry.texture) return nullptr;
    ++uploads_;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    it = texts_.emplace(std::move(key), entry).first;
  }
  it->second.lastUsed = frame_;
  return &it->second;
}

void StageRenderer::drawText(const Text& text, const Placement& at) {
  if (text.text.empty() || text.w <= 0 || text.h <= 0 || text.size <= 0) return;
  if (offTarget(at.x, at.y, at.x + at.sx * text.w, at.y + at.sy * text.h)) return;
  const TextTexture* tt = textTexture(text);
  if (!tt) return;
  // The texture's size in stage units; a text too wide even at the smallest size is drawn smaller.
  double w = tt->w / scale_, h = tt->h / scale_;
  if (w > text.w) {
    h *= text.w / w;
    w = text.w;
  }
  const double lx = text.align == Align::Left ? 0 : text.align == Align::Right ? text.w - w : (text.w - w) / 2;
  const double ly = (text.h - h) / 2;
  SDL_SetTextureColorMod(tt->texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(tt->texture, static_cast<Uint8>(std::lround(255 * at.alpha)));
  drawTexture(tt->texture, lx, ly, w, h, at);
}

void StageRenderer::evictIdleTexts() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > static_cast<unsigned long long>(textIdleFrames_)) {
      SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
  // Shapes have few looks and do not change with the read-outs: they stay ten times as long.
  evictIdleShapes(this, frame_, kShapeIdleFactor * static_cast<unsigned long long>(textIdleFrames_));
}

namespace {

// Half the width of the soft edge a shape fades out over, in target pixels (the edge is antialiased).
constexpr double kFeather = 0.5;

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

// What a shape looks like in target pixels, wherever it stands: its box size, corner radii
// and segments, stroke width and colours at full opacity. Two shapes with the same look draw
// the same pixels relative to their box.
struct ShapeLook {
  double width = 0, height = 0, rx = 0, ry = 0, sw = 0;
  int segments = 0;
  bool upsideDown = false, filled = false, stroked = false;
  Color fill = 0, fillBottom = 0, stroke = 0;

  std::string key() const {
    std::string k;
    for (double v : {width, height, rx, ry, sw}) appendNumber(k, v);
    for (std::uint32_t v : {static_cast<std::uint32_t>(segments), static_cast<std::uint32_t>(upsideDown),
                            static_cast<std::uint32_t>(filled), static_cast<std::uint32_t>(stroked), fill, fillBottom,
                            stroke})
      k.append(reinterpret_cast<const char*>(&v), sizeof v);
    return k;
  }
};

// The triangles of a shape whose box has its top-left corner at (x0, y0), at this opacity.
void shapeMesh(const ShapeLook& look, double x0, double y0, double alpha, std::vector<SDL_Vertex>& vertices,
               std::vector<int>& indices) {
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
      const SDL_FPoint p = offset(outer.points[i], outer.normals[i], -kFeather);
      vertex(p, colourAt(p.y));
    }
    for (int i = 0; i < n; ++i) {
      const SDL_FPoint p = offset(outer.points[i], outer.normals[i], kFeather);
      vertex(p, transparent(colourAt(p.y)));
    }
    for (int i = 0; i < n; ++i) indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % n});
    joinRings(indices, 1, 1 + n, n);
  }

  if (look.stroked) {
    // The stroke lies inside the box; its inner edge follows the outer one at the stroke's width.
    const double sw = look.sw;
    const Outline inner = roundedOutline(x0 + sw, y0 + sw, x1 - sw, y1 - sw, std::max(look.rx - sw, 0.0),
                                         std::max(look.ry - sw, 0.0), look.segments);
    const SDL_Color colour = toSdl(look.stroke, alpha);
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < n; ++i) vertex(offset(outer.points[i], outer.normals[i], -kFeather), colour);
    for (int i = 0; i < n; ++i) vertex(offset(inner.points[i], inner.normals[i], kFeather), colour);
    for (int i = 0; i < n; ++i) vertex(offset(outer.points[i], outer.normals[i], kFeather), transparent(colour));
    for (int i = 0; i < n; ++i) vertex(offset(inner.points[i], inner.normals[i], -kFeather), transparent(colour));
    joinRings(indices, base, base + n, n);
    joinRings(indices, base, base + 2 * n, n);
    joinRings(indices, base + n, base + 3 * n, n);
  }
}

// Shapes are drawn from textures. SDL's software renderer fills triangles pixel by pixel
// about ten times slower than it copies a texture, so a shape's triangles are rasterised once
// into a texture of its look and copied 1:1 while frames use it (freed like the texts). The
// box stands on whole target pixels then (a shift of at most half a pixel), so a page gliding
// by reuses its textures. The cache of each StageRenderer lives here, by renderer object.
struct ShapeTexture {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;  // target pixels, a one-pixel margin on each side for the soft edge
  unsigned long long lastUsed = 0;
};
struct ShapeCache {
  std::unordered_map<std::string, ShapeTexture> textures;
  unsigned long long frame = 0;  // the frame pixelsMade counts for
  double pixelsMade = 0;         // pixels of shape textures made in that frame
};
// By renderer object; the map is shared by the threads that draw, each cache is its owner's.
std::mutex gShapeCachesMutex;
std::unordered_map<const void*, ShapeCache>& shapeCaches() {
  static std::unordered_map<const void*, ShapeCache> caches;
  return caches;
}
constexpr int kShapeMargin = 1;
// A shape larger than this many targets, or past this many targets' worth of new shape
// textures in one frame (a shape whose size changes every frame), is drawn as triangles.
constexpr double kShapeMaxTargets = 2;
constexpr double kShapeMadePerFrameTargets = 2;

ShapeCache& shapesOf(const void* owner) {
  const std::lock_guard<std::mutex> lock(gShapeCachesMutex);
  return shapeCaches()[owner];  // a map's elements stay where they are as it grows
}

void releaseShapes(const void* owner) {
  const std::lock_guard<std::mutex> lock(gShapeCachesMutex);
  auto c = shapeCaches().find(owner);
  if (c == shapeCaches().end()) return;
  for (auto& [key, entry] : c->second.textures) SDL_DestroyTexture(entry.texture);
  shapeCaches().erase(c);
}

void evictIdleShapes(const void* owner, unsigned long long frame, unsigned long long idleFrames) {
  auto& textures = shapesOf(owner).textures;
  for (auto it = textures.begin(); it != textures.end();) {
    if (frame - it->second.lastUsed > idleFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = textures.erase(it);
    } else {
      ++it;
    }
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

// The shape's look rasterised into a new surface (ARGB, straight alpha), or nullptr.
SDL_Surface* rasteriseShape(const ShapeLook& look, int w, int h) {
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
  shapeMesh(look, kShapeMargin, kShapeMargin, 1, vertices, indices);
  SDL_SetRenderDrawBlendMode(soft, SDL_BLENDMODE_BLEND);
  const bool drawn = SDL_RenderGeometry(soft, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                                        indices.data(), static_cast<int>(indices.size())) == 0;
  SDL_RenderPresent(soft);
  SDL_DestroyRenderer(soft);
  if (!drawn) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  unpremultiply(surface);
  return surface;
}

}  // namespace

void StageRenderer::drawShape(const Shape& shape, const Placement& at) {
  if (shape.w <= 0 || shape.h <= 0) return;
  double x0 = at.x, x1 = at.x + at.sx * shape.w;
  double y0 = at.y, y1 = at.y + at.sy * shape.h;
  if (offTarget(x0, y0, x1, y1)) return;
  ShapeLook look;
  look.upsideDown = y0 > y1;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  look.width = x1 - x0;
  look.height = y1 - y0;
  // A radius past half a side rounds that side fully: half of both sides gives an ellipse.
  look.rx = std::min(std::max(shape.radius, 0.0) * std::fabs(at.sx), look.width / 2);
  look.ry = std::min(std::max(shape.radius, 0.0) * std::fabs(at.sy), look.height / 2);
  look.segments = look.rx < kFeather || look.ry < kFeather
                      ? 0
                      : std::clamp(static_cast<int>(std::ceil(std::sqrt(std::max(look.rx, look.ry)) *
                                                              kCornerSegmentsPerRootPixel)),
                                   2, kMaxCornerSegments);
  look.filled = (shape.fill & 0xff) != 0 || (shape.fillBottom & 0xff) != 0;
  look.stroked = shape.stroke != 0 && shape.strokeWidth > 0;
  if (!look.filled && !look.stroked) return;
  look.fill = shape.fill;
  look.fillBottom = shape.fillBottom;
  if (look.stroked) {
    look.stroke = shape.stroke;
    look.sw = std::min(shape.strokeWidth * std::min(std::fabs(at.sx), std::fabs(at.sy)),
                       std::min(look.width, look.height) / 2);
  }

  const int w = static_cast<int>(std::ceil(look.width)) + 2 * kShapeMargin;
  const int h = static_cast<int>(std::ceil(look.height)) + 2 * kShapeMargin;
  const double targetPixels = Stage::kWidth * Stage::kHeight * scale_ * scale_;
  ShapeCache& cache = tPass && tPass->shapes ? *tPass->shapes : shapesOf(this);
  if (cache.frame != frame_) {
    cache.frame = frame_;
    cache.pixelsMade = 0;
  }
  std::string key = look.key();
  auto it = cache.textures.find(key);
  if (it == cache.textures.end() && static_cast<double>(w) * h <= kShapeMaxTargets * targetPixels &&
      cache.pixelsMade + static_cast<double>(w) * h <= kShapeMadePerFrameTargets * targetPixels) {
    cache.pixelsMade += static_cast<double>(w) * h;
    if (SDL_Surface* surface = rasteriseShape(look, w, h)) {
      ShapeTexture entry;
      entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      entry.w = w;
      entry.h = h;
      SDL_FreeSurface(surface);
      if (entry.texture) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeNearest);
        it = cache.textures.emplace(std::move(key), entry).first;
      }
    }
  }
  if (it != cache.textures.end()) {
    it->second.lastUsed = frame_;
    SDL_SetTextureColorMod(it->second.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(it->second.texture, static_cast<Uint8>(std::lround(255 * std::clamp(at.alpha, 0.0, 1.0))));
    const SDL_Rect dst{static_cast<int>(std::lround(x0)) - kShapeMargin, static_cast<int>(std::lround(y0)) - kShapeMargin,
                       it->second.w, it->second.h};
    SDL_RenderCopy(renderer_, it->second.texture, nullptr, &dst);
    ++drawn_;
    return;
  }

  // Too large or too many new ones this frame: the triangles themselves.
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  shapeMesh(look, x0, y0, at.alpha, vertices, indices);
  if (indices.empty()) return;
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
  ++drawn_;
}

}  // namespace zoo
