// Drawing only what changed: a target drawn frame after frame with partial redraw must hold
// exactly the pixels a whole redraw of each frame gives, through any mix of changes (moves by
// fractions of a pixel, mirrored and scaled pictures, fading, texts changing, objects added,
// removed and reordered), at pixel scale 1 and 1.5, with and without an opaque backdrop, and
// for the real game; and a small change must redraw only a small box.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "areas/area_page.h"
#include "areas/level_up_window.h"
#include "bench/full_zoo.h"
#include "engine/stage.h"
#include "kit/ui.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/dirty_region.h"
#include "platform/sdl/stage_renderer.h"
#include "tests/sdl/render_canvas.h"

namespace zoo {
namespace {

using namespace render_test;

// Pixels whose colour differs between two canvases of the same size.
long long differingPixels(const Canvas& a, const Canvas& b) {
  const SDL_Surface* sa = a.surface();
  const SDL_Surface* sb = b.surface();
  long long n = 0;
  for (int y = 0; y < sa->h; ++y) {
    const auto* ra = static_cast<const Uint8*>(sa->pixels) + y * sa->pitch;
    const auto* rb = static_cast<const Uint8*>(sb->pixels) + y * sb->pitch;
    for (int x = 0; x < sa->w; ++x) n += std::memcmp(ra + 4 * x, rb + 4 * x, 3) != 0;
  }
  return n;
}

// Pixels of two canvases (of any formats) whose channels differ by more than `tolerance`.
long long pixelsApart(const Canvas& a, const Canvas& b, int tolerance) {
  long long n = 0;
  for (int y = 0; y < a.surface()->h; ++y)
    for (int x = 0; x < a.surface()->w; ++x) {
      const Rgba p = a.at(x, y), q = b.at(x, y);
      n += std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance || std::abs(p.b - q.b) > tolerance;
    }
  return n;
}

// An opaque picture of the stage's size, three bands of colour (no alpha channel).
void writeBackdrop(const TempAssets& assets) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 640, 960, 24, SDL_PIXELFORMAT_RGB24);
  const SDL_Rect bands[3] = {{0, 0, 640, 320}, {0, 320, 640, 320}, {0, 640, 640, 320}};
  const Uint8 rgb[3][3] = {{0x7e, 0xc8, 0xf0}, {0xf0, 0xe0, 0xa0}, {0x7c, 0xc8, 0x5a}};
  for (int i = 0; i < 3; ++i) SDL_FillRect(s, &bands[i], SDL_MapRGB(s->format, rgb[i][0], rgb[i][1], rgb[i][2]));
  IMG_SavePNG(s, (assets.path() / "test/backdrop.png").c_str());
  SDL_FreeSurface(s);
}

// The canvas's painter set up as the window's: drawing what changed, every stretched picture
// scaled ahead.
StageRenderer& windowPainter(Canvas& canvas) {
  StageRenderer& painter = canvas.painter();
  painter.setPartialRedraw(true);
  painter.setScaleEveryPicture(true);
  return painter;
}

struct SceneCase {
  const char* name;
  double scale;
  bool backdrop;  // an opaque full-stage picture under everything
  Drawing drawing = Drawing::Screenshot;
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

class PartialRedraw : public ::testing::TestWithParam<SceneCase> {};

TEST_P(PartialRedraw, DrawsTheSamePixelsAsWholeFramesThroughRandomChanges) {
  const SceneCase& c = GetParam();
  TempAssets assets;
  writeBackdrop(assets);
  VirtualClock clock;
  Stage stage(clock);
  Canvas whole(assets.dir(), c.scale, c.drawing), partial(assets.dir(), c.scale, c.drawing);
  partial.painter().setPartialRedraw(true);
  for (Canvas* canvas : {&whole, &partial}) canvas->painter().setScaleEveryPicture(true);  // as the window draws
  // The window's own copies against SDL's, frame by frame: the same pixels, up to rounding
  // (the window's blend rounds each channel to the nearest, SDL's a little low, which adds
  // up to a few levels where several blended layers overlap).
  std::unique_ptr<Canvas> bySdl;
  if (c.drawing == Drawing::Window) {
    bySdl = std::make_unique<Canvas>(assets.dir(), c.scale);
    bySdl->painter().setScaleEveryPicture(true);
  }

  if (c.backdrop) stage.root().add(std::make_unique<Bitmap>("test/backdrop", 640, 960, 0, 0));
  auto& layer = stage.root().add(std::make_unique<DisplayObject>("layer"));
  std::mt19937 rng(20261223);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  auto makeOne = [&]() -> std::unique_ptr<DisplayObject> {
    std::unique_ptr<DisplayObject> o;
    switch (pick(3)) {
      case 0: {
        auto s =
            std::make_unique<Shape>(uniform(8, 160), uniform(8, 120), 0x3366ccff + (pick(200) << 8), uniform(0, 30));
        if (pick(2)) {
          s->stroke = 0x000000ff;
          s->strokeWidth = uniform(1, 5);
        }
        o = std::move(s);
        break;
      }
      case 1: {
        auto b =
            std::make_unique<Bitmap>("test/halves", uniform(10, 120), uniform(5, 60), uniform(0, 1), uniform(0, 1));
        if (pick(3) == 0) b->scaleX = -1;
        o = std::move(b);
        break;
      }
      default: {
        auto t = std::make_unique<Text>("t", uniform(60, 300), uniform(30, 60), uniform(14, 36), 0x222222ff);
        t->text = std::to_string(pick(100000));
        o = std::move(t);
        break;
      }
    }
    o->x = uniform(-60, 640);
    o->y = uniform(-60, 960);
    return o;
  };
  for (int i = 0; i < 40; ++i) layer.addChild(makeOne());
  auto& panel = stage.overlay().add(std::make_unique<Shape>(300, 200, 0xffffffff, 20));
  panel.x = 170;
  panel.y = 380;
  panel.visible = false;
  // A shape larger than two targets is drawn as triangles, not from a texture.
  auto& veil = stage.overlay().add(std::make_unique<Shape>(1500, 1500, 0x22446630, 40));
  veil.x = -400;
  veil.y = -300;
  veil.visible = false;
  // A window's veil: a plain rectangle over the whole stage, filled as it is.
  auto& dim = stage.overlay().add(std::make_unique<Shape>(640, 960, 0x00000070));
  dim.visible = false;
  stage.overlay().setChildIndex(dim, 0);

  for (int frame = 0; frame < 60; ++frame) {
    // A few objects change each frame, the way a page at rest changes; now and then many.
    const int changes = frame % 17 == 16 ? 30 : 1 + pick(4);
    for (int k = 0; k < changes && layer.numChildren() > 0; ++k) {
      DisplayObject& o = *layer.childAt(pick(layer.numChildren()));
      switch (pick(9)) {
        case 0: o.x += uniform(-3, 3); break;  // a walker's fractional step
        case 1: o.y += static_cast<double>(pick(7) - 3); break;
        case 2: o.alpha = uniform(0, 1); break;
        case 3: o.visible = !o.visible; break;
        case 4: o.scaleX = -o.scaleX; break;
        case 5: o.scaleY = uniform(0.8, 1.2); break;  // breathing
        case 6:
          if (o.kind() == DisplayObject::Kind::Text) static_cast<Text&>(o).text = std::to_string(pick(100000));
          break;
        case 7: layer.setChildIndex(o, pick(layer.numChildren())); break;  // drawn in another order
        default:
          if (pick(2)) layer.removeChild(o);
          else layer.addChild(makeOne());
          break;
      }
    }
    if (frame % 20 == 10) panel.visible = !panel.visible;  // a window over everything
    veil.visible = frame >= 5 && frame < 12;
    dim.visible = frame >= 25 && frame < 45;  // over and under the window (frames 10 to 29 and from 50)
    whole.draw(stage);
    partial.draw(stage);
    ASSERT_EQ(differingPixels(whole, partial), 0) << c.name << ": frame " << frame;
    if (bySdl) {
      bySdl->draw(stage);
      ASSERT_EQ(pixelsApart(whole, *bySdl, 4), 0) << c.name << ": frame " << frame;
    }
    stage.destroyBuried();
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, PartialRedraw,
                         ::testing::Values(SceneCase{"cleared_scale_1", 1, false},
                                           SceneCase{"backdrop_scale_1", 1, true},
                                           SceneCase{"backdrop_scale_1_5", 1.5, true},
                                           SceneCase{"window_cleared_scale_1", 1, false, Drawing::Window},
                                           SceneCase{"window_backdrop_scale_1_5", 1.5, true, Drawing::Window}),
                         [](const auto& p) { return std::string(p.param.name); });

// At pixel scale 1 the backdrop is copied as it is; at any other scale every picture is
// scaled once and copied from the scaled picture, so a small change stays small there too.
TEST(PartialRedrawCost, ASmallChangeRedrawsASmallBoxAndNoChangeNothing) {
  for (const double scale : {1.0, 1.25, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(scale);
    TempAssets assets;
    writeBackdrop(assets);
    VirtualClock clock;
    Stage stage(clock);
    Canvas canvas(assets.dir(), scale);
    StageRenderer& painter = windowPainter(canvas);
    stage.root().add(std::make_unique<Bitmap>("test/backdrop", 640, 960, 0, 0));
    auto& walker = stage.root().add(std::make_unique<Bitmap>("test/halves", 40, 20, 0.5, 1));
    walker.x = 100;
    walker.y = 500;
    const auto all = static_cast<long long>(std::lround(640 * scale)) * std::lround(960 * scale);

    canvas.draw(stage);
    EXPECT_EQ(painter.redrawnPixelsLastFrame(), all);  // the first frame: everything
    canvas.draw(stage);
    EXPECT_EQ(painter.redrawnPixelsLastFrame(), 0);  // nothing changed
    walker.x += 1.5;
    canvas.draw(stage);
    EXPECT_GT(painter.redrawnPixelsLastFrame(), 0);
    // The old and the new place, a pixel around.
    EXPECT_LT(painter.redrawnPixelsLastFrame(), std::lround(50 * scale) * std::lround(26 * scale));
    painter.invalidate();
    canvas.draw(stage);
    EXPECT_EQ(painter.redrawnPixelsLastFrame(), all);  // a lost target: everything again
    painter.setPixelScale(scale);
    canvas.draw(stage);
    EXPECT_EQ(painter.redrawnPixelsLastFrame(), 0);
  }
}

// A walker behind an open window's opaque card changes nothing on the screen: nothing is
// drawn again. Stepping out from under the card's bottom edge, only the part below the card is.
TEST(PartialRedrawCost, AWalkerBehindAnOpaqueCardRedrawsOnlyWhatShows) {
  TempAssets assets;
  writeBackdrop(assets);
  VirtualClock clock;
  Stage stage(clock);
  Canvas canvas(assets.dir(), 1);
  StageRenderer& painter = windowPainter(canvas);  // the walker is copied as it is, the same under a clip
  stage.root().add(std::make_unique<Bitmap>("test/backdrop", 640, 960, 0, 0));
  auto& walker = stage.root().add(std::make_unique<Bitmap>("test/halves", 40, 20, 0.5, 1));
  walker.x = 300;
  walker.y = 500;
  auto& card = stage.overlay().add(std::make_unique<Shape>(400, 300, 0xffffffff, 20));
  card.x = 120;
  card.y = 300;  // covers y 300 to 600, x 120 to 520, less its round corners
  canvas.draw(stage);
  walker.x += 3;
  canvas.draw(stage);
  EXPECT_EQ(painter.redrawnPixelsLastFrame(), 0);
  walker.y = 610;  // now from 590 to 610: the rows below the card show
  canvas.draw(stage);
  EXPECT_GT(painter.redrawnPixelsLastFrame(), 0);
  for (const PixelBox& box : painter.redrawnBoxesLastFrame()) EXPECT_GE(box.y0, 590) << "drawn from row " << box.y0;
  card.alpha = 0.5;  // a card one sees through hides nothing: the walker's whole box is drawn
  canvas.draw(stage);
  walker.x += 3;
  canvas.draw(stage);
  EXPECT_GE(painter.redrawnPixelsLastFrame(), 43 * 20);
}

// The full zoo's home page and an area at rest, at every pixel scale a window opens at: every
// picture the page stretches is scaled ahead, so a frame at rest draws a small part of the
// target (before, at 1.5 the home page's 480 x 300 picture made every frame a whole one).
TEST(PartialRedrawGame, AtEveryScaleAPageAtRestRedrawsLittle) {
  const std::string assets = std::string(ZOO_SOURCE_DIR) + "/assets";
  for (const double scale : {1.0, 1.25, 1.5, 2.0, 3.0}) {
    for (const int page : {1, 4}) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ", page " << page);
      bench::FullZoo zoo;
      ASSERT_NE(zoo.game, nullptr);
      zoo.world.seconds(3);
      ASSERT_TRUE(zoo.goToPage(page));
      Canvas whole(assets, scale), partial(assets, scale);
      partial.painter().setPartialRedraw(true);
      for (Canvas* canvas : {&whole, &partial}) canvas->painter().setScaleEveryPicture(true);
      const double all = std::round(640 * scale) * std::round(960 * scale);
      double share = 0;
      constexpr int kFrames = 12;
      for (int i = 0; i < kFrames; ++i) {
        zoo.world.frames(1);
        whole.draw(zoo.world.stage);
        partial.draw(zoo.world.stage);
        ASSERT_EQ(differingPixels(whole, partial), 0) << "frame " << i;
        if (i >= 2) share += static_cast<double>(partial.painter().redrawnPixelsLastFrame()) / all / (kFrames - 2);
      }
      EXPECT_LT(share, 0.25);
    }
  }
}

// The renderer skips a carousel page off the screen without looking inside, trusting that
// all it draws stays within its own screen and the gaps beside it (the home page's walkers
// step out to the left): the full zoo's pages, over time, their windows open too.
TEST(PartialRedrawGame, EveryPageDrawsWithinItsOwnScreen) {
  bench::FullZoo zoo;
  ASSERT_NE(zoo.game, nullptr);
  zoo.world.seconds(3);
  auto within = [](const DisplayObject& page, const char* what) {
    ASSERT_TRUE(page.hasDrawBounds()) << page.name;
    Rect b;
    if (!page.localBounds(b)) return;
    const Rect& d = page.drawBounds();
    EXPECT_GE(b.x, d.x) << page.name << ", " << what;
    EXPECT_GE(b.y, d.y) << page.name << ", " << what;
    EXPECT_LE(b.x + b.w, d.x + d.w) << page.name << ", " << what;
    EXPECT_LE(b.y + b.h, d.y + d.h) << page.name << ", " << what;
  };
  for (int k = 1; k <= 16; ++k) {
    ASSERT_TRUE(zoo.goToPage(k));
    zoo.world.seconds(2);
    within(*zoo.game->page(k), "at rest");
    for (int t = 0; t < 20; ++t) {  // the walkers of the home page walk their whole road
      zoo.world.seconds(1);
      within(*zoo.game->page(k), "later");
    }
    if (k == 1) continue;
    AreaPage& area = *zoo.game->areas[static_cast<size_t>(k - 2)];
    ASSERT_TRUE(zoo.world.stage.tapObject(*area.levupBtn));
    zoo.world.frames(10);
    within(area, "its level-up window open");
    ASSERT_TRUE(zoo.world.stage.tapObject(*area.winLev->cmwind_btn));
    zoo.world.frames(10);
  }
}

// The real game with its own pictures: the full zoo on its home page, walkers walking, a
// swipe to the first area, its level-up window with a purchase, and back.
TEST(PartialRedrawGame, TheGameDrawsTheSamePixelsAsWholeFrames) {
  const std::string assets = std::string(ZOO_SOURCE_DIR) + "/assets";
  bench::FullZoo zoo;
  ASSERT_NE(zoo.game, nullptr);
  zoo.world.seconds(3);
  Canvas whole(assets), partial(assets);
  partial.painter().setPartialRedraw(true);
  for (Canvas* canvas : {&whole, &partial}) canvas->painter().setScaleEveryPicture(true);  // as the window draws
  long long redrawn = 0, frames = 0;
  auto compare = [&](int count, const char* what) {
    for (int i = 0; i < count; ++i) {
      zoo.world.frames(1);
      whole.draw(zoo.world.stage);
      partial.draw(zoo.world.stage);
      ASSERT_EQ(differingPixels(whole, partial), 0) << what << ": frame " << i;
      redrawn += partial.painter().redrawnPixelsLastFrame();
      ++frames;
    }
  };
  compare(40, "home page");
  const double homeShare = static_cast<double>(redrawn) / static_cast<double>(frames * 640 * 960);
  zoo.world.stage.doSwipe(-1);
  compare(30, "gliding to area 1");
  compare(20, "area 1");
  // The level-up window over the page: it opens, a level is bought (its notice and the
  // read-outs change), and it closes.
  AreaPage& area = *zoo.game->areas[0];
  ASSERT_TRUE(zoo.world.stage.tapObject(*area.levupBtn));
  compare(10, "level-up window opening");
  const int levelBefore = area.aniLv;
  ASSERT_TRUE(zoo.world.stage.tapObject(*area.winLev->bayBtn));
  compare(20, "a level bought");
  EXPECT_EQ(area.aniLv, levelBefore + 1);
  ASSERT_TRUE(zoo.world.stage.tapObject(*area.winLev->cmwind_btn));
  compare(10, "level-up window closing");
  zoo.world.stage.doSwipe(+1);
  compare(30, "back home");
  // At rest the home page redraws a small part of itself each frame (the first frame is whole).
  EXPECT_LT(homeShare, 0.2);
}

// The window draws into a target texture and copies that into the window; the texture keeps
// the last frame for partial redraw to draw over. The same game drawn both ways into targets
// reads back the same.
TEST(PartialRedrawGame, ThroughARenderTargetAsTheWindowDrawsIt) {
  const std::string assets = std::string(ZOO_SOURCE_DIR) + "/assets";
  bench::FullZoo zoo;
  ASSERT_NE(zoo.game, nullptr);
  zoo.world.seconds(3);
  struct TargetCanvas {
    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, 640, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(window);
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 640, 960);
    std::vector<Uint32> pixels = std::vector<Uint32>(640 * 960);
    ~TargetCanvas() {
      SDL_DestroyTexture(target);
      SDL_DestroyRenderer(renderer);
      SDL_FreeSurface(window);
    }
    void draw(StageRenderer& painter, Stage& stage) {
      SDL_SetRenderTarget(renderer, target);
      painter.draw(stage);
      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 640 * 4);
      SDL_SetRenderTarget(renderer, nullptr);
      SDL_RenderCopy(renderer, target, nullptr, nullptr);
      SDL_RenderPresent(renderer);
    }
  };
  TargetCanvas whole, partial;
  ASSERT_NE(whole.target, nullptr);
  ASSERT_NE(partial.target, nullptr);
  {
    StageRenderer wholePainter(whole.renderer, assets), partialPainter(partial.renderer, assets);
    partialPainter.setPartialRedraw(true);
    for (StageRenderer* painter : {&wholePainter, &partialPainter}) painter->setScaleEveryPicture(true);
    long long redrawn = 0;
    for (int i = 0; i < 30; ++i) {
      if (i == 15) zoo.world.stage.doSwipe(-1);
      zoo.world.frames(1);
      whole.draw(wholePainter, zoo.world.stage);
      partial.draw(partialPainter, zoo.world.stage);
      long long differ = 0;
      for (std::size_t p = 0; p < whole.pixels.size(); ++p)
        differ += (whole.pixels[p] & 0xffffff) != (partial.pixels[p] & 0xffffff);
      ASSERT_EQ(differ, 0) << "frame " << i;
      if (i > 0 && i < 15) redrawn += partialPainter.redrawnPixelsLastFrame();
    }
    EXPECT_LT(redrawn, 14LL * 640 * 960 / 4);  // at rest it drew only part of each frame
  }
}

// A page change as the carousel makes it: two backdrops side by side gliding, then one at
// rest. A few frames after the large pictures drawn stop changing, what the frame does not
// draw (the other page's backdrop, a text no longer shown) is freed, not three seconds later.
TEST(RestEviction, APageChangeFreesWhatThePageGoneByDrew) {
  TempAssets assets;
  writeBackdrop(assets);
  VirtualClock clock;
  Stage stage(clock);
  for (const double scale : {1.0, 1.5}) {
    SCOPED_TRACE(scale);
    Canvas canvas(assets.dir(), scale);
    StageRenderer& painter = windowPainter(canvas);
    auto& carousel = stage.root().add(std::make_unique<DisplayObject>("carousel"));
    auto& a = carousel.add(std::make_unique<Bitmap>("test/backdrop", 640, 960, 0, 0));
    auto& b = carousel.add(std::make_unique<Bitmap>("test/halves", 640, 960, 0, 0));
    b.x = 640;
    auto& label = carousel.add(std::make_unique<Text>("label", 300, 60, 30, 0x000000ff));
    label.text = "page one";
    canvas.draw(stage);
    EXPECT_EQ(painter.loadedPictureCount(), 1u);
    for (int step = 1; step <= 4; ++step) {  // the glide: both pages show
      carousel.x = -160.0 * step + (step < 4 ? 10 : 0);
      if (step == 4) carousel.x = -640;
      canvas.draw(stage);
    }
    label.visible = false;
    ASSERT_GE(painter.cachedTextCount(), 1u);
    for (int i = 0; i < StageRenderer::kRestFrames + 1; ++i) canvas.draw(stage);
    EXPECT_EQ(painter.loadedPictureCount(), 1u);  // only the page at rest
    EXPECT_EQ(painter.cachedTextCount(), 0u);
    (void)a;
    stage.root().removeChild(carousel);
    stage.destroyBuried();
  }
}

// Gliding past a page without stopping: the backdrop of the page gone by is freed before the
// next one is made, so no more than two are held at once.
TEST(RestEviction, AGlidePastPagesHoldsTwoBackdropsAtMost) {
  TempAssets assets;
  writeBackdrop(assets);
  for (const char* copy : {"test/backdrop2.png", "test/backdrop3.png"})
    std::filesystem::copy_file(assets.path() / "test/backdrop.png", assets.path() / copy);
  VirtualClock clock;
  Stage stage(clock);
  for (const double scale : {1.0, 1.5}) {
    SCOPED_TRACE(scale);
    Canvas canvas(assets.dir(), scale);
    StageRenderer& painter = windowPainter(canvas);
    auto& carousel = stage.root().add(std::make_unique<DisplayObject>("carousel"));
    const char* pages[] = {"test/backdrop", "test/backdrop2", "test/backdrop3"};
    for (int i = 0; i < 3; ++i) carousel.add(std::make_unique<Bitmap>(pages[i], 640, 960, 0, 0)).x = 640.0 * i;
    std::size_t most = 0;
    for (double x = 0; x >= -1280; x -= 80) {  // never two frames alike: the carousel never rests
      carousel.x = x;
      canvas.draw(stage);
      most = std::max(most, painter.loadedPictureCount());
    }
    EXPECT_EQ(most, 2u);
    stage.root().removeChild(carousel);
    stage.destroyBuried();
  }
}

struct RegionCase {
  const char* what;
  std::vector<PixelBox> added;
  std::vector<PixelBox> boxes;  // what the region keeps
};

TEST(DirtyRegion, KeepsApartWhatIsApartAndMergesWhatTouches) {
  const PixelBox bounds{0, 0, 640, 960};
  const std::vector<RegionCase> cases = {
      {"two apart", {{0, 0, 10, 10}, {20, 20, 30, 30}}, {{0, 0, 10, 10}, {20, 20, 30, 30}}},
      {"sharing an edge", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
      {"a third joins two", {{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 0, 25, 10}}, {{0, 0, 30, 10}}},
      {"inside another", {{0, 0, 100, 100}, {10, 10, 20, 20}}, {{0, 0, 100, 100}}},
      {"past the target", {{-50, -50, 10, 10}, {630, 950, 700, 1000}}, {{0, 0, 10, 10}, {630, 950, 640, 960}}},
      {"empty", {{5, 5, 5, 20}}, {}},
  };
  for (const RegionCase& c : cases) {
    DirtyRegion region(bounds);
    for (const PixelBox& b : c.added) region.add(b);
    EXPECT_EQ(region.boxes(), c.boxes) << c.what;
  }
  // Past the most boxes kept apart, a new one joins the nearest; the area never shrinks.
  DirtyRegion many(bounds);
  for (int i = 0; i < 20; ++i) many.add({i * 30, 0, i * 30 + 10, 10});
  EXPECT_LE(many.boxes().size(), DirtyRegion::kMaxBoxes);
  EXPECT_GE(many.area(), 20 * 100);
  for (int i = 0; i < 20; ++i) {
    bool covered = false;
    for (const PixelBox& b : many.boxes()) covered |= b.contains({i * 30, 0, i * 30 + 10, 10});
    EXPECT_TRUE(covered) << i;
  }
}

}  // namespace
}  // namespace zoo
