// The stage drawn by the SDL renderer: shapes, pictures, texts, their placement, the text
// cache and the off-stage skipping, read back pixel by pixel from a software-rendered surface.
#include "platform/sdl/stage_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "engine/stage.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/screenshot.h"
#include "tests/sdl/render_canvas.h"

namespace zoo {
namespace {

using namespace render_test;

class StageRendererTest : public ::testing::Test {
 protected:
  TempAssets assets;
  VirtualClock clock;
  Stage stage{clock};
  Canvas canvas{assets.dir()};

  template <class T>
  T& add(std::unique_ptr<T> obj, double x, double y, DisplayObject* parent = nullptr) {
    obj->x = x;
    obj->y = y;
    return (parent ? *parent : stage.root()).add(std::move(obj));
  }
  Text& addText(const std::string& s, double x, double y, double w, double h, double size, Align align = Align::Left,
                DisplayObject* parent = nullptr) {
    Text& t = add(std::make_unique<Text>("t", w, h, size, 0x000000ff, align), x, y, parent);
    t.text = s;
    return t;
  }
};

TEST_F(StageRendererTest, ShapesFillRoundAndBlendTheirBox) {
  add(std::make_unique<Shape>(100, 100, 0x3366ccff), 50, 50);              // square
  add(std::make_unique<Shape>(100, 100, 0x33aa33ff, 50), 250, 50);         // circle
  auto& gradient = add(std::make_unique<Shape>(100, 200, kRed), 50, 300);  // red to blue
  gradient.fillBottom = kBlue;
  auto& framed = add(std::make_unique<Shape>(100, 100, kWhite, 10), 250, 300);  // white, 8-wide black edge
  framed.stroke = 0x000000ff;
  framed.strokeWidth = 8;
  auto& faded = add(std::make_unique<Shape>(100, 100, 0x000000ff), 450, 50);  // black at half opacity
  faded.alpha = 0.5;
  canvas.draw(stage);

  EXPECT_TRUE(near(canvas.at(100, 100), 0x3366ccff));
  EXPECT_TRUE(near(canvas.at(51, 51), 0x3366ccff));  // square corner is filled
  EXPECT_TRUE(near(canvas.at(300, 100), 0x33aa33ff));
  EXPECT_TRUE(near(canvas.at(253, 53), kWhite));  // circle corner is not
  EXPECT_TRUE(near(canvas.at(100, 302), kRed, 12));
  EXPECT_TRUE(near(canvas.at(100, 497), kBlue, 12));
  EXPECT_TRUE(near(canvas.at(100, 400), 0x800080ff, 12));  // half way
  EXPECT_TRUE(near(canvas.at(300, 303), 0x000000ff));      // inside the stroke
  EXPECT_TRUE(near(canvas.at(300, 350), kWhite));          // inside the frame
  EXPECT_TRUE(near(canvas.at(500, 100), 0x808080ff, 8));
  EXPECT_TRUE(near(canvas.at(600, 200), kWhite));  // untouched stage
}

TEST_F(StageRendererTest, PicturesMirrorWithTheComposedScale) {
  struct Case {
    const char* what;
    double ownScale, parentScale;
    Color left, right;
  };
  const Case cases[] = {
      {"plain", 1, 1, kRed, kBlue},
      {"mirrored", -1, 1, kBlue, kRed},
      {"mirrored parent", 1, -1, kBlue, kRed},
      {"mirrored twice", -1, -1, kRed, kBlue},
  };
  // Mirrored as it is drawn, and (as the window draws) from a mirrored copy made once, at the
  // picture's own size and scaled.
  for (const bool copies : {false, true}) {
    for (const double scale : {1.0, 1.5}) {
      Canvas drawn(assets.dir(), scale);
      drawn.painter().setScaleEveryPicture(copies);
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << (copies ? ", from copies" : "") << ", scale " << scale);
        VirtualClock clk;
        Stage s(clk);
        auto& holder = s.root().add(std::make_unique<DisplayObject>());
        holder.x = 320;
        holder.y = 480;
        holder.scaleX = c.parentScale;
        auto& pic = holder.add(std::make_unique<Bitmap>("test/halves", 200, 100));
        pic.scaleX = c.ownScale;
        drawn.draw(s);
        // The picture's box stays 220..420 x 430..530 whichever way it faces.
        auto at = [&](int x, int y) { return drawn.at(static_cast<int>(x * scale), static_cast<int>(y * scale)); };
        EXPECT_TRUE(near(at(260, 480), c.left));
        EXPECT_TRUE(near(at(380, 480), c.right));
        EXPECT_TRUE(near(at(200, 480), kWhite));
        EXPECT_TRUE(near(at(440, 480), kWhite));
        EXPECT_TRUE(near(at(222, 480), c.left));  // the edges stay where they were
        EXPECT_TRUE(near(at(418, 480), c.right));
      }
    }
  }
}

TEST_F(StageRendererTest, PicturesStandOnTheirAnchorAndTakeTheTint) {
  auto& corner = add(std::make_unique<Bitmap>("test/halves", 40, 20, 0, 0), 100, 100);  // top-left anchored
  auto& tinted = add(std::make_unique<Bitmap>("test/halves", 40, 20, 1, 1), 300, 300);  // bottom-right anchored
  tinted.tint = 0x808080ff;
  (void)corner;
  canvas.draw(stage);
  EXPECT_TRUE(near(canvas.at(105, 110), kRed));
  EXPECT_TRUE(near(canvas.at(135, 110), kBlue));
  EXPECT_TRUE(near(canvas.at(95, 110), kWhite));
  EXPECT_TRUE(near(canvas.at(265, 290), 0x800000ff, 8));
  EXPECT_TRUE(near(canvas.at(305, 290), kWhite));
}

TEST_F(StageRendererTest, AMissingPictureDrawsNothingAndIsNotLoadedAgain) {
  add(std::make_unique<Bitmap>("test/none", 100, 100), 320, 480);
  canvas.draw(stage);
  EXPECT_TRUE(near(canvas.at(320, 480), kWhite));
  canvas.draw(stage);
  EXPECT_EQ(canvas.painter().uploadsLastFrame(), 0);
}

TEST_F(StageRendererTest, TextsStayInsideTheirBoxAtEveryAlignment) {
  struct Case {
    const char* text;
    Align align;
    double size;
  };
  const Case cases[] = {
      {"九", Align::Left, 40},
      {"九", Align::Center, 40},
      {"九", Align::Right, 40},
      {"到场者10,000,000,000人", Align::Center, 40},  // far too wide at 40: shrinks
      {"收益39,813,120,000,000金币", Align::Right, 60},
      {"第一行\n第二行", Align::Center, 30},
  };
  const double bx = 100, by = 100, bw = 200, bh = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    VirtualClock clk;
    Stage s(clk);
    Text& t = s.root().add(std::make_unique<Text>("t", bw, bh, c.size, 0x000000ff, c.align));
    t.x = bx;
    t.y = by;
    t.text = c.text;
    canvas.draw(s);
    int inside = 0, outside = 0;
    canvas.countDark(static_cast<int>(bx), static_cast<int>(by), static_cast<int>(bx + bw), static_cast<int>(by + bh),
                     inside, outside);
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
  }
}

TEST_F(StageRendererTest, ASingleGlyphSitsWhereItsAlignmentSays) {
  // "一" is one horizontal stroke: its ink tells where the text stands in its 300-wide box.
  struct Case {
    Align align;
    int inkFrom, inkTo;  // where the stroke's middle must lie
  };
  const Case cases[] = {{Align::Left, 100, 160}, {Align::Center, 220, 280}, {Align::Right, 340, 400}};
  for (const Case& c : cases) {
    VirtualClock clk;
    Stage s(clk);
    Text& t = s.root().add(std::make_unique<Text>("t", 300, 60, 40, 0x000000ff, c.align));
    t.x = 100;
    t.y = 100;
    t.text = "一";
    canvas.draw(s);
    int x0 = 640, x1 = -1, y0 = 960, y1 = -1;
    for (int y = 90; y < 170; ++y) {
      for (int x = 90; x < 410; ++x) {
        if (canvas.at(x, y).r >= 128) continue;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    }
    ASSERT_GE(x1, 0);
    const int mid = (x0 + x1) / 2;
    EXPECT_GE(mid, c.inkFrom);
    EXPECT_LE(mid, c.inkTo);
    EXPECT_NEAR((y0 + y1) / 2, 130, 8);  // vertically centred in 100..160
  }
}

TEST_F(StageRendererTest, AnOutlinedTextDrawsItsOutlineUnderTheFill) {
  Text& t = addText("金", 100, 100, 200, 120, 90, Align::Center);
  t.color = kWhite;
  t.outline = kRed;
  t.outlineWidth = 4;
  canvas.draw(stage);
  int red = 0, whiteInk = 0;
  for (int y = 100; y < 220; ++y)
    for (int x = 100; x < 300; ++x) {
      const Rgba c = canvas.at(x, y);
      red += c.r > 200 && c.g < 60 && c.b < 60;
      whiteInk += c.r > 240 && c.g > 240 && c.b > 240;
    }
  EXPECT_GT(red, 100);  // the outline shows around the white strokes
  EXPECT_GT(whiteInk, 100);
}

TEST_F(StageRendererTest, TextsAreRasterisedOnlyWhenTheyChange) {
  Text& coins = addText("123金币", 20, 20, 300, 50, 30);
  addText("到场者", 20, 100, 300, 50, 30);
  addText("到场者", 20, 200, 300, 50, 30);  // same content and style: shares the texture
  canvas.draw(stage);
  EXPECT_EQ(canvas.painter().uploadsLastFrame(), 2);
  canvas.draw(stage);
  EXPECT_EQ(canvas.painter().uploadsLastFrame(), 0);
  coins.text = "124金币";
  canvas.draw(stage);
  EXPECT_EQ(canvas.painter().uploadsLastFrame(), 1);
  coins.x += 50;  // moving is not changing
  coins.alpha = 0.5;
  canvas.draw(stage);
  EXPECT_EQ(canvas.painter().uploadsLastFrame(), 0);
}

TEST_F(StageRendererTest, TextTexturesNoFrameUsesAreFreed) {
  Text& counter = addText("0", 20, 20, 300, 50, 30);
  canvas.painter().setTextIdleFrames(5);
  for (int i = 0; i < 300; ++i) {
    counter.text = std::to_string(i);
    canvas.draw(stage);
  }
  // A read-out changing every frame keeps only the last few seconds' worth of textures.
  EXPECT_LE(canvas.painter().cachedTextCount(), 5u + 15u + 1u);
  counter.visible = false;
  for (int i = 0; i < 30; ++i) canvas.draw(stage);
  EXPECT_EQ(canvas.painter().cachedTextCount(), 0u);
}

TEST_F(StageRendererTest, UndrawnTexturesAreKeptUpToAQuarterTargetAndDrawnOnesStay) {
  // A large read-out rolling every frame, beside a still text drawn every frame: the rolling
  // one's old textures go once past a quarter target's worth (texts are kept for 90 frames
  // otherwise); the still one is never made again.
  Text& rolling = addText("0", 20, 20, 600, 200, 150);
  addText("到场者", 20, 400, 300, 50, 30);
  canvas.draw(stage);
  const long long target = 640LL * 960;
  for (int i = 1; i <= 120; ++i) {
    rolling.text = std::to_string(1000000 + i);
    canvas.draw(stage);
    ASSERT_EQ(canvas.painter().uploadsLastFrame(), 1) << i;  // the rolling text only
  }
  // Each rolling texture holds about 600 x 150 pixels: a quarter target, and as much made
  // before the next look, plus the two drawn.
  const auto perText = static_cast<long long>(600 * 150);
  EXPECT_LE(static_cast<long long>(canvas.painter().cachedTextCount()),
            2 * static_cast<long long>(StageRenderer::kUndrawnKeepTargets * static_cast<double>(target)) / perText + 3);
  EXPECT_GE(canvas.painter().cachedTextCount(), 2u);
}

TEST_F(StageRendererTest, ALargeShapeGoingAwayFreesAtRestWhatOnlyItShowed) {
  // A splash over the game: a large sky with a title. Once it is gone and the screen has
  // stayed the same for a few frames, its textures (the sky, the title) are freed at once.
  addText("到场者", 20, 400, 300, 50, 30);
  auto& splash = add(std::make_unique<DisplayObject>("splash"), 0, 0);
  add(std::make_unique<Shape>(640, 900, 0x87ceebff, 0), 0, 0, &splash);  // a large sky, not the whole stage
  addText("七日动物园", 20, 100, 600, 100, 60, Align::Center, &splash);
  for (int i = 0; i < 10; ++i) canvas.draw(stage);
  EXPECT_EQ(canvas.painter().cachedTextCount(), 2u);
  splash.visible = false;
  for (int i = 0; i < StageRenderer::kRestFrames + 1; ++i) canvas.draw(stage);
  EXPECT_EQ(canvas.painter().cachedTextCount(), 1u);  // long before the 90 idle frames
}

TEST_F(StageRendererTest, WhatAFullStageOpaqueShapeHidesIsNeitherDrawnNorLoaded) {
  // A splash's sky over a screen: the picture and the text wholly under its opaque pixels are
  // not made at all; one at the sky's soft edge (its last column blends) still is, and shows.
  add(std::make_unique<Bitmap>("test/halves", 40, 20, 0, 0), 100, 100);
  addText("七日动物园", 20, 300, 600, 100, 60);
  auto& corner = add(std::make_unique<Bitmap>("test/halves", 40, 20, 0, 0), 620, 940);
  auto& sky = add(std::make_unique<Shape>(640, 960, 0x87ceebff, 0), 0, 0);
  sky.fillBottom = 0xe0f4ffff;
  canvas.draw(stage);
  EXPECT_EQ(canvas.painter().loadedPictureCount(), 1u);  // the corner's
  EXPECT_EQ(canvas.painter().cachedTextCount(), 0u);
  EXPECT_TRUE(near(canvas.at(110, 105), 0x87ceebff, 12));  // the sky, not the picture under it
  const Rgba edge = canvas.at(639, 950);
  corner.visible = false;
  canvas.draw(stage);
  EXPECT_NE(canvas.at(639, 950).r, edge.r);  // the corner picture showed through the edge
  // A sky that is not opaque hides nothing.
  sky.alpha = 0.5;
  canvas.draw(stage);
  EXPECT_EQ(canvas.painter().cachedTextCount(), 1u);
}

TEST_F(StageRendererTest, OnlyWhatStandsOnTheStageIsDrawn) {
  // Sixteen carousel pages 720 apart, each with a backdrop and a text; the second one shown.
  // With draw bounds, the pages off the stage are not even visited; the drawing is the same.
  for (const bool bounded : {false, true}) {
    SCOPED_TRACE(bounded ? "pages with draw bounds" : "pages without");
    VirtualClock clk;
    Stage s(clk);
    Canvas drawn(assets.dir());
    auto& strip = add(std::make_unique<DisplayObject>("strip"), -720, 0, &s.root());
    for (int k = 0; k < 16; ++k) {
      auto& page = add(std::make_unique<DisplayObject>(), 720.0 * k, 0, &strip);
      if (bounded) page.setDrawBounds(Rect{0, 0, 640, 960});
      add(std::make_unique<Shape>(640, 960, 0x88ccffff), 0, 0, &page);
      addText("第" + std::to_string(k) + "页", 100, 100, 300, 60, 40, Align::Left, &page);
    }
    drawn.draw(s);
    EXPECT_EQ(drawn.painter().drawnLastFrame(), 2);
    EXPECT_EQ(drawn.painter().uploadsLastFrame(), 1);  // no text of a hidden page is rasterised
    EXPECT_EQ(drawn.painter().gatheredLastFrame(), bounded ? 2 : 32);
    EXPECT_EQ(drawn.painter().skippedLastFrame(), bounded ? 15 : 0);
    strip.x = -1200;  // gliding from page 1 to page 2: both backdrops partly on stage
    drawn.draw(s);
    EXPECT_EQ(drawn.painter().drawnLastFrame(), 3);  // page 1's text (-380..-80) is wholly off to the left
    EXPECT_EQ(drawn.painter().skippedLastFrame(), bounded ? 14 : 0);
    EXPECT_TRUE(near(drawn.at(320, 480), 0x88ccffff));
  }
}

TEST_F(StageRendererTest, HiddenObjectsAndTheirChildrenAreSkippedAndTheOverlayIsOnTop) {
  auto& hidden = add(std::make_unique<DisplayObject>(), 0, 0);
  hidden.visible = false;
  add(std::make_unique<Shape>(100, 100, kRed), 0, 0, &hidden);
  add(std::make_unique<Shape>(100, 100, kRed), 300, 300);
  auto& panel = stage.overlay().add(std::make_unique<Shape>(100, 100, kBlue));
  panel.x = 350;
  panel.y = 350;
  canvas.draw(stage);
  EXPECT_TRUE(near(canvas.at(50, 50), kWhite));
  EXPECT_TRUE(near(canvas.at(320, 320), kRed));
  EXPECT_TRUE(near(canvas.at(380, 380), kBlue));
}

TEST_F(StageRendererTest, ALargerPixelScaleDrawsTheSameStageBigger) {
  Canvas big(assets.dir(), 2);
  add(std::make_unique<Shape>(100, 100, 0x88ccffff), 50, 50);
  addText("一二三", 50, 300, 300, 60, 40);
  big.draw(stage);
  EXPECT_TRUE(near(big.at(110, 110), 0x88ccffff));
  EXPECT_TRUE(near(big.at(290, 290), 0x88ccffff));
  EXPECT_TRUE(near(big.at(310, 310), kWhite));
  int inside = 0, outside = 0;
  big.countDark(100, 600, 700, 720, inside, outside);
  EXPECT_GT(inside, 200);
  EXPECT_EQ(outside, 0);
}

TEST_F(StageRendererTest, AShapeMovedByWholePixelsDrawsTheSamePixelsThere) {
  auto& s = add(std::make_unique<Shape>(120, 80, 0x3366ccff, 24), 100, 100);
  s.fillBottom = 0xcc6633ff;
  s.stroke = 0x000000ff;
  s.strokeWidth = 3;
  canvas.draw(stage);
  std::vector<Rgba> first;
  for (int y = 98; y < 184; ++y)
    for (int x = 98; x < 224; ++x) first.push_back(canvas.at(x, y));
  s.x = 300;
  s.y = 500;
  canvas.draw(stage);
  std::size_t i = 0, differ = 0;
  for (int y = 498; y < 584; ++y)
    for (int x = 298; x < 424; ++x, ++i) {
      const Rgba a = first[i], b = canvas.at(x, y);
      differ += a.r != b.r || a.g != b.g || a.b != b.b;
    }
  EXPECT_EQ(differ, 0u);
  EXPECT_TRUE(near(canvas.at(160, 140), kWhite));  // the old place is clear again
}

TEST_F(StageRendererTest, AFadedShapeBlendsWithItsOpacity) {
  auto& s = add(std::make_unique<Shape>(100, 100, kRed, 10), 100, 100);
  s.alpha = 0.5;
  auto& big = add(std::make_unique<Shape>(3000, 3000, kBlue), -1000, -1000);  // past two targets: triangles
  big.alpha = 0.25;
  canvas.draw(stage);
  EXPECT_TRUE(near(canvas.at(150, 150), 0xbf60a0ff, 10));  // red half over white, then a quarter blue
  EXPECT_TRUE(near(canvas.at(400, 400), 0xbfbfffff, 10));  // a quarter blue over white
}

// A window's veil (a plain rectangle over the whole stage) comes out the same filled as it is,
// as the window draws it, as from a shape texture; faded, and fully opaque.
TEST_F(StageRendererTest, AVeilFilledAsItIsBlendsLikeItsTexture) {
  add(std::make_unique<Shape>(200, 200, kRed), 100, 100);
  auto& veil = add(std::make_unique<Shape>(640, 960, 0x00000070), 0, 0);
  auto& band = add(std::make_unique<Shape>(640, 100, kBlue), 0, 700);
  band.alpha = 0.5;
  for (const double scale : {1.0, 1.5}) {
    Canvas asTexture(assets.dir(), scale), asFill(assets.dir(), scale);
    asFill.painter().setScaleEveryPicture(true);
    for (const double alpha : {1.0, 0.4}) {
      veil.alpha = alpha;
      asTexture.draw(stage);
      asFill.draw(stage);
      // (The texture softens the last pixel of each edge, which the fill does not.)
      for (const auto& [x, y] : {std::pair{150, 150}, {500, 300}, {300, 750}, {1, 1}, {638, 958}}) {
        const int px = static_cast<int>(x * scale), py = static_cast<int>(y * scale);
        SCOPED_TRACE(testing::Message() << "scale " << scale << ", opacity " << alpha << " at " << x << "," << y);
        const Rgba a = asTexture.at(px, py), b = asFill.at(px, py);
        EXPECT_TRUE(near(a, (Color(b.r) << 24) | (Color(b.g) << 16) | (Color(b.b) << 8) | b.a, 2));
      }
    }
  }
}

TEST_F(StageRendererTest, AFullStageOpaquePictureHidesWhatIsUnderIt) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 96, 24, SDL_PIXELFORMAT_RGB24);  // no alpha channel
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0x22, 0xaa, 0x44));
  IMG_SavePNG(s, (assets.path() / "test/opaque.png").c_str());
  SDL_FreeSurface(s);
  add(std::make_unique<Shape>(640, 960, kRed), 0, 0);
  add(std::make_unique<Bitmap>("test/opaque", 640, 960, 0, 0), 0, 0);
  add(std::make_unique<Shape>(100, 100, kBlue), 50, 50);
  canvas.draw(stage);
  EXPECT_EQ(canvas.painter().drawnLastFrame(), 2);  // the red one is hidden
  EXPECT_TRUE(near(canvas.at(320, 480), 0x22aa44ff));
  EXPECT_TRUE(near(canvas.at(100, 100), kBlue));
  stage.root().childAt(1)->alpha = 0.5;  // see-through now: the red one shows under it
  canvas.draw(stage);
  EXPECT_EQ(canvas.painter().drawnLastFrame(), 3);
  EXPECT_TRUE(near(canvas.at(320, 480), 0x915522ff, 10));
}

TEST_F(StageRendererTest, PicturesNoFrameDrawsAreFreedAndComeBack) {
  auto& pic = add(std::make_unique<Bitmap>("test/halves", 40, 20, 0, 0), 100, 100);
  add(std::make_unique<Bitmap>("test/none", 40, 20, 0, 0), 300, 100);  // missing: never tried again
  canvas.painter().setPictureIdleFrames(5);
  canvas.draw(stage);
  EXPECT_EQ(canvas.painter().loadedPictureCount(), 1u);
  pic.visible = false;
  for (int i = 0; i < 30; ++i) canvas.draw(stage);
  EXPECT_EQ(canvas.painter().loadedPictureCount(), 0u);
  EXPECT_EQ(canvas.painter().uploadsLastFrame(), 0);
  pic.visible = true;
  canvas.draw(stage);
  EXPECT_EQ(canvas.painter().uploadsLastFrame(), 1);
  EXPECT_TRUE(near(canvas.at(105, 110), kRed));
}

TEST(StageScreenshot, WritesThePngOfTheStageWithoutAWindow) {
  TempAssets assets;
  VirtualClock clock;
  Stage stage(clock);
  auto& s = stage.root().add(std::make_unique<Shape>(640, 480, 0x22aa44ff));
  (void)s;
  const std::string path = (assets.path() / "shot.png").string();
  std::string error;
  ASSERT_TRUE(saveStageScreenshot(stage, assets.dir(), path, &error)) << error;
  SDL_Surface* back = IMG_Load(path.c_str());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->w, 640);
  EXPECT_EQ(back->h, 960);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
  auto pixel = [&](int x, int y) {
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return Rgba{p[0], p[1], p[2], p[3]};
  };
  EXPECT_TRUE(near(pixel(320, 240), 0x22aa44ff));
  EXPECT_TRUE(near(pixel(320, 720), kWhite));
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(back);

  EXPECT_FALSE(saveStageScreenshot(stage, assets.dir(), "/nonexistent-dir/shot.png", &error));
  EXPECT_FALSE(error.empty());
}

// A stage in the game's own look, drawn with the real assets. Set ZOO_SHOTS_DIR to keep the PNG.
TEST(StageScreenshot, SampleStageWithTheGameAssets) {
  const std::string assets = std::string(ZOO_SOURCE_DIR) + "/assets";
  VirtualClock clock;
  Stage stage(clock);
  auto& sky = stage.root().add(std::make_unique<Shape>(640, 600, 0x7ec8f0ff));
  sky.fillBottom = 0xc8ecffff;
  auto& grass = stage.root().add(std::make_unique<Shape>(640, 360, 0x7cc85aff));
  grass.y = 600;
  auto& panel = stage.root().add(std::make_unique<Shape>(560, 200, 0xffffffff, 24));
  panel.x = 40;
  panel.y = 60;
  panel.stroke = 0x9a6a3cff;
  panel.strokeWidth = 6;
  auto& title = stage.root().add(std::make_unique<Text>("title", 520, 70, 48, 0x5a3a1eff));
  title.x = 60;
  title.y = 80;
  title.text = "七日动物园";
  auto& count = stage.root().add(std::make_unique<Text>("count", 520, 50, 40, 0x333333ff));
  count.x = 60;
  count.y = 170;
  count.text = "到场者10,000,000,000人";
  auto& button = stage.root().add(std::make_unique<Shape>(260, 90, 0xffa030ff, 45));
  button.x = 190;
  button.y = 820;
  button.fillBottom = 0xf07a10ff;
  auto& label = stage.root().add(std::make_unique<Text>("label", 260, 90, 40, 0xffffffff));
  label.x = 190;
  label.y = 820;
  label.text = "升级";
  label.outline = 0x9a4a00ff;
  label.outlineWidth = 3;
  const char* animals[] = {"hippo", "lion", "panda", "giraffe"};
  for (int i = 0; i < 4; ++i) {
    if (!fs::exists(fs::path(assets) / "emoji" / (std::string(animals[i]) + ".png"))) continue;
    auto& a = stage.root().add(std::make_unique<Bitmap>(std::string("emoji/") + animals[i], 120, 120, 0.5, 1));
    a.x = 110 + 140 * i;
    a.y = 760;
    a.scaleX = i % 2 ? -1 : 1;
  }
  SDL_Surface* shot = renderStageToSurface(stage, assets, nullptr);
  ASSERT_NE(shot, nullptr);
  const auto* p = static_cast<const Uint8*>(shot->pixels) + 865 * shot->pitch + 200 * 4;  // button's left end
  EXPECT_GT(p[0], 200);                                                                   // orange
  EXPECT_LT(p[2], 100);
  if (const char* dir = std::getenv("ZOO_SHOTS_DIR"))
    IMG_SavePNG(shot, (fs::path(dir) / "sdl-sample-stage.png").c_str());
  SDL_FreeSurface(shot);
}

}  // namespace
}  // namespace zoo
