// Draws the display list into an SDL renderer: the stage's root, then its overlay, into the
// renderer's current target (a 640 x 960 stage at pixelScale() target pixels per stage unit).
//
// Each frame is first gathered into a list of drawing calls (draw_list.h) and then drawn.
// With partial redraw on, the list is compared with the last frame's and only the boxes that
// changed are drawn again, clipped, over what the target still holds: on an idle page only
// the walkers, the breathing animals and a read-out now and then change, a few per cent of
// the pixels. That needs a target that keeps its pixels from frame to frame (the software
// renderer's do); it is off by default, and invalidate() says the target was lost or replaced.
//
// Pictures come from <assetsDir>/<picture>.png and stay loaded while frames show them; one no
// frame drew for pictureIdleFrames() frames is freed (and loaded again when it shows). Texts
// are rasterised with the game's font (<assetsDir>/fonts/zoo-sans.otf) only when their content
// changes; a text texture no frame used for textIdleFrames() frames is freed, so memory stays
// flat however often the read-outs change. Shapes are rasterised once per look into a texture
// (shape_raster.h) and kept ten times as long as texts. A missing picture or font draws
// nothing and is said once on stderr.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/display.h"
#include "engine/stage.h"
#include "platform/sdl/draw_list.h"

namespace zoo {

struct ShapeLook;

class StageRenderer {
 public:
  // Frames a text texture may go unused before it is freed: about three seconds at 30 fps.
  static constexpr int kDefaultTextIdleFrames = 90;
  // Frames a picture may go undrawn before it is freed: about three seconds at 30 fps (a
  // 640 x 960 backdrop loads again in about 7 ms with the software renderer).
  static constexpr int kDefaultPictureIdleFrames = 90;
  // Colour the stage is cleared to before drawing (opaque white, 0xRRGGBBAA).
  static constexpr Color kClearColor = 0xffffffff;
  // With partial redraw, a frame whose changes cover more than this share of the target is
  // drawn whole (one pass without a clip costs less than many clipped ones).
  static constexpr double kWholeFrameShare = 0.5;
  // With the software renderer and setScaleEveryPicture(true), a picture drawn at another size
  // than its own (any picture at a pixel scale other than 1), or mirrored, is scaled and
  // mirrored once into a texture of that size and copied from it: a stretched or mirrored
  // copy costs more than a plain one, and is not the same under a clip, so a partly redrawn
  // frame would have to redraw all of it. Only the scaled copy is kept. Past this many targets' worth of new scaled
  // copies in one frame (a picture whose size changes every frame), the rest are stretched as they are.
  static constexpr double kPrescaleMadePerFrameTargets = 2;
  // When the large pictures drawn (those covering a quarter of the target or more: page
  // backdrops) have stayed the same for this many frames (the carousel at rest after a page
  // change), every picture, text and shape texture the frame did not draw is freed at once,
  // and the freed memory is given back to the system: what the pages gone by held.
  static constexpr int kRestFrames = 3;
  // Text and shape textures a frame did not draw are kept, to show again without being made
  // again, up to this many targets' worth of pixels; past it the least recently drawn go first. A read-out
  // that changes every frame (a count rolling up) would otherwise keep three seconds of
  // texts, some 10 MB at pixel scale 1.5.
  static constexpr double kUndrawnKeepTargets = 0.25;
  // The same for pictures and their copies.
  static constexpr double kUndrawnPictureTargets = 1;
  // A picture or shape texture of at least this many pixels whose largest opaque box holds a
  // quarter of them or more is drawn as that box copied and the rest blended (opaque_core.h).
  static constexpr long long kCoreMinPixels = 4096;
  // Otherwise (screenshots), only pictures covering at least 1/kPrescaleShare of the target
  // are scaled ahead, for speed: the rest are stretched as they are.
  static constexpr long long kPrescaleShare = 4;
  // A picture of at most 1/kSmallShare of the target (an animal) keeps its original beside its
  // scaled copies; a larger one keeps only the copy.
  static constexpr long long kSmallShare = 16;

  // The renderer must outlive this object; textures made here belong to it.
  StageRenderer(SDL_Renderer* renderer, std::string assetsDir);
  ~StageRenderer();
  StageRenderer(const StageRenderer&) = delete;
  StageRenderer& operator=(const StageRenderer&) = delete;

  // Target pixels per stage unit (1: a 640 x 960 target). Texts are rasterised at this scale.
  void setPixelScale(double scale);
  double pixelScale() const { return scale_; }

  // Draw only what changed since the last frame into a target that still holds it.
  void setPartialRedraw(bool on);
  bool partialRedraw() const { return partial_; }
  // Scale every stretched picture ahead (see kPrescaleMadePerFrameTargets): what a window
  // drawn in part wants. Off, the pixels of a frame are those of a stretched copy.
  void setScaleEveryPicture(bool on) { prescaleAll_ = on; }
  // Pictures, texts and shapes made from now on can be read back by the renderer (with the
  // software renderer), so that drawing into pixels given by setDirectPixels copies them 1:1
  // itself, several pixels at a time (pixel_rows.h), instead of through SDL.
  void setOwnCopies(bool on) { ownCopies_ = on; }
  // The pixels of the renderer's current target, when the caller has them (the window's
  // surface, drawn straight into), or nullptr: SDL draws everything. 32-bit ones only.
  void setDirectPixels(SDL_Surface* surface) {
    direct_ = surface && surface->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(surface) &&
                      (surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                       surface->format->format == SDL_PIXELFORMAT_ARGB8888)
                  ? surface
                  : nullptr;
  }
  // The target no longer holds the last frame: the next one is drawn whole.
  void invalidate() { lastValid_ = false; }
  // The renderer clips exactly (a GPU's scissor test): a scaled copy clipped to a box draws
  // the same pixels there as unclipped, so what changed need not grow over such copies.
  void setExactClipping(bool on) { exactClipping_ = on; }

  // Draws the stage: root first, overlay above it (the whole target, or what changed).
  void draw(Stage& stage);

  // The pixel size a text is drawn at: the largest whole size up to its own (times the pixel
  // scale) at which its lines fit its box; 0 without the font.
  int fittedTextPixels(const Text& text);

  // Textures created during the last draw (pictures loaded and texts rasterised).
  int uploadsLastFrame() const { return uploadsLastFrame_; }
  // Display objects that produced drawing in the last frame (after skipping the off-stage
  // ones and those an opaque backdrop hides), whether or not their pixels were drawn again.
  int drawnLastFrame() const { return static_cast<int>(last_.calls.size()); }
  // Objects that draw visited in the last frame, and subtrees skipped whole because their
  // draw bounds lay off the target (pages of the carousel off screen).
  int gatheredLastFrame() const { return gathered_; }
  int skippedLastFrame() const { return skippedLastFrame_; }
  // Target pixels drawn in the last frame: all of them when it was drawn whole.
  long long redrawnPixelsLastFrame() const { return redrawnPixels_; }
  // The boxes of target pixels drawn in the last frame: none when nothing changed, the whole
  // target when it was drawn whole. A window shows only these.
  const std::vector<PixelBox>& redrawnBoxesLastFrame() const { return redrawnBoxes_; }
  std::size_t cachedTextCount() const { return texts_.size(); }
  std::size_t loadedPictureCount() const;
  void setTextIdleFrames(int frames) { textIdleFrames_ = frames; }
  int textIdleFrames() const { return textIdleFrames_; }
  void setPictureIdleFrames(int frames) { pictureIdleFrames_ = frames; }
  // False when the game's font could not be opened (texts are then not drawn).
  bool fontAvailable();

 private:
  // Composed placement of an object: target position of its origin, scale and opacity.
  struct Placement {
    double x = 0, y = 0, sx = 1, sy = 1, alpha = 1;
  };
  // An object that draws, with its placement, in drawing order.
  struct Item {
    const DisplayObject* node = nullptr;
    Placement at;
  };
  // A texture made here: pictures, texts and shapes alike. The id tells two textures apart
  // even when one is made where a freed one stood.
  struct Texture {
    SDL_Texture* texture = nullptr;  // a picture's nullptr: missing, said once, never tried again
    std::uint64_t id = 0;
    int w = 0, h = 0;  // target pixels
    bool hasAlpha = true;
    unsigned long long lastUsed = 0;
    unsigned long long madeIn = 0;                // the frame it was made in
    bool usedAsItIs = false;                      // a picture drawn at its own size (or stretched) in frame lastUsed
    PixelBox core;                                // its largest box of opaque pixels, when worth copying apart
    bool lockable = false;                        // a streaming texture: its pixels can be read (setOwnCopies)
    mutable std::vector<std::uint32_t> rowSpans;  // see DrawCall::rowSpans
  };

  void gather(const DisplayObject& node, const Placement& parent);
  // The last item that covers the whole target with opaque pixels, or items_.size().
  std::size_t findCover();
  // The last item from `from` on that is a shape over the whole target at full opacity (a
  // splash's sky) and, in `hidden`, the target pixels its texture covers with opaque ones;
  // items_.size() when there is none. What lies wholly under those pixels before it is not
  // drawn nor loaded: its pixels are all overwritten (the sky's soft edge still shows what
  // is under it there).
  std::size_t findOccluder(std::size_t from, PixelBox& hidden);
  // The target pixels an item's drawing may reach, generously.
  PixelBox reach(const Item& item) const;
  void addBitmap(const Bitmap& bitmap, const Placement& at);
  void addText(const Text& text, const Placement& at);
  void addShape(const Shape& shape, const Placement& at);
  // The target box of the local box (lx, ly, lw, lh), and whether a negative scale mirrors it.
  SDL_FRect copyBox(double lx, double ly, double lw, double lh, const Placement& at, SDL_RendererFlip& flip) const;
  // A copy of a texture into the local box (lx, ly, lw, lh), mirrored where the scale is negative.
  void addCopy(const DisplayObject& node, const Texture& texture, double lx, double ly, double lw, double lh,
               const Placement& at, SDL_Color mod, SDL_BlendMode blend, bool mirrored = false);
  // True when the target rectangle (any corner order) misses the target entirely.
  bool offTarget(double x0, double y0, double x1, double y1) const;
  // Draws this frame's calls (clipped to a box, or the whole target).
  void paint(const PixelBox* clip);
  // Makes a 1:1 copy into the direct pixels itself, within `area`; false when it is not one
  // it makes (SDL draws it). `queued`: SDL may hold calls not drawn yet (run first, then false).
  bool ownCopy(const DrawCall& call, const PixelBox& area, bool& queued);
  bool lockable() const { return ownCopies_ && software_; }
  // A copy ownCopy makes itself when it is 1:1: from a lockable texture, as it is or mirrored
  // sideways, not tinted, and not an opaque picture faded.
  static bool copiesItself(const DrawCall& call);
  // The direct pixels' pixel at (x, y).
  Uint32* pixelAt(int x, int y) const {
    return static_cast<Uint32*>(direct_->pixels) + static_cast<std::ptrdiff_t>(y) * (direct_->pitch / 4) + x;
  }
  // A streaming texture holding these pixels, or nullptr.
  SDL_Texture* lockableTexture(Uint32 format, int w, int h, const void* pixels, int pitch);

  // What is known of a picture once it was loaded: its size and whether it has an alpha
  // channel (kept when its texture is freed); nullptr for a picture never loaded.
  struct PictureInfo {
    int w = 0, h = 0;
    bool hasAlpha = true;
  };
  Texture* picture(const std::string& name);
  const PictureInfo* pictureInfo(const std::string& name);
  // The picture scaled to w x h target pixels and mirrored as `flip` says, kept like a
  // picture; nullptr when it is its own size unmirrored, too large, past this frame's budget,
  // or could not be made. Mirrored copies are made only with setScaleEveryPicture(true).
  const Texture* prescaled(const std::string& name, int w, int h, SDL_RendererFlip flip);
  // The copy of `original` scaled to w x h in `format`, into `entry` (its texture, whether it
  // is lockable and, with wantCore, its opaque core): stretched straight between two lockable
  // textures' pixels, or drawn through a render target (mirrored as `flip` says). False when
  // it could not be made that way.
  bool stretchedCopy(const Texture& original, Uint32 format, int w, int h, bool wantCore, Texture& entry);
  bool renderedCopy(const Texture& original, Uint32 format, int w, int h, SDL_RendererFlip flip, bool wantCore,
                    Texture& entry);
  TTF_Font* font(int pixels);
  const Texture* textTexture(const Text& text);
  int outlinePixelsAt(const Text& text, int px) const;
  SDL_Surface* rasterise(const Text& text, int& outlinePixels);
  const Texture* shapeTexture(const ShapeLook& look, int w, int h);
  const Texture* shapeTextureFor(const ShapeLook& look);  // of the look's size, with its margin
  // A shape's look where it stands and the top-left corner of its box; false when it draws nothing.
  bool shapeLookAt(const Shape& shape, const Placement& at, ShapeLook& look, double& x0, double& y0) const;
  // Makes the texture of a surface, which it frees; `core`: looks for an opaque core too.
  bool adopt(SDL_Surface* surface, Texture& into, SDL_ScaleMode scaling, bool core = false);
  // The opaque core of 32-bit pixels, or an empty box where it would save little.
  PixelBox findCore(const Uint32* pixels, int w, int h, int pitch, Uint32 alphaMask);
  void evictIdle();
  // Before a large picture or copy is made (a page's backdrop coming in): frees the large
  // ones drawn neither this frame nor the last (the backdrop of a page gone by), so that a
  // glide holds two backdrops at most, not three.
  void freeLargeGoneBy();
  // Frees the textures this frame did not draw; true when it freed any.
  bool evictUndrawn();
  // Frees the least recently drawn of the textures this frame did not draw, down to
  // kUndrawnKeepTargets; true when it freed any.
  bool trimUndrawn();
  bool isLarge(int w, int h) const { return static_cast<long long>(w) * h * 4 >= bounds_.area(); }
  bool isLarge(const Texture& t) const { return isLarge(t.w, t.h); }
  bool isSmall(int w, int h) const { return static_cast<long long>(w) * h * kSmallShare <= bounds_.area(); }
  // What the renderer may copy itself of a call from this texture (setOwnCopies).
  static void ownable(DrawCall& call, const Texture& t) {
    call.lockable = t.lockable;
    call.alphaPixels = t.hasAlpha;
    if (t.lockable && t.hasAlpha) call.rowSpans = &t.rowSpans;
  }

  SDL_Renderer* renderer_;
  std::string assetsDir_;
  double scale_ = 1;
  PixelBox bounds_;  // the target, in target pixels
  unsigned long long frame_ = 0;
  std::uint64_t nextTextureId_ = 1;
  int uploads_ = 0;
  int uploadsLastFrame_ = 0;
  int gathered_ = 0, skippedLastFrame_ = 0;
  long long redrawnPixels_ = 0;
  std::vector<PixelBox> redrawnBoxes_;
  int textIdleFrames_ = kDefaultTextIdleFrames;
  int pictureIdleFrames_ = kDefaultPictureIdleFrames;
  bool ttfStarted_ = false;
  bool fontMissing_ = false;
  double shapePixelsMade_ = 0;                         // shape texture pixels made this frame
  double prescaledPixelsMade_ = 0;                     // scaled picture pixels made this frame
  long long pixelsMadeSinceTrim_ = 0;                  // texture pixels made since trimUndrawn() looked
  std::uint64_t largeDrawn_ = 0, lastLargeDrawn_ = 0;  // which large pictures a frame drew (a hash)
  int restFrames_ = 0;                                 // frames the large pictures drawn stayed the same

  // The frame being drawn and the last one; what the target held when it was drawn.
  std::vector<Item> items_;
  DrawList list_, last_;
  bool partial_ = false, lastValid_ = false, exactClipping_ = false;
  bool prescaleAll_ = false;
  bool ownCopies_ = false;
  SDL_Surface* direct_ = nullptr;
  bool software_ = false;  // SDL's software renderer: copies cost what they stretch
  SDL_Texture* lastTarget_ = nullptr;
  double lastScale_ = 0;
  FrameDiffScratch diffScratch_;
  std::vector<int> coreScratch_;
  std::vector<Uint32> readBack_;

  std::unordered_map<std::string, Texture> pictures_;  // by name, and scaled copies by name and size
  std::string pictureKey_, textKey_;                   // the keys being looked up
  std::unordered_map<std::string, PictureInfo> pictureInfo_;
  std::vector<std::string> originalsToFree_;  // originals loaded this frame only to be scaled
  struct SdlFree {
    void operator()(void* p) const { SDL_free(p); }
  };
  std::unique_ptr<unsigned char, SdlFree> fontBytes_;  // the font file, which font_ reads
  TTF_Font* font_ = nullptr;                           // the game's font, at fontPixels_ pixels
  int fontPixels_ = 0;
  std::unordered_map<std::string, Texture> texts_;   // by content and style
  std::unordered_map<std::string, Texture> shapes_;  // by look
};

}  // namespace zoo
