// The cost of drawing: the SDL stage renderer drawing the full zoo (all fifteen areas at tier
// 5) into a 640 x 960 target with SDL's software renderer, on the home page and on a full
// area page (area 3, reached by swiping and letting the carousel settle).
//
// Counters (per frame, averaged over the iterations):
//   uploads            textures created (pictures loaded, texts rasterised) in the frame
//   uploads_unchanged  uploads in frames whose visible texts were the same as the frame
//                      before; the text cache keeps this at 0
//   text_changes       share of frames whose visible texts changed
//   drawn              display objects that produced drawing
//   redrawn_share      share of the target's pixels drawn in the frame (partial redraw: what changed)
//   textures_made      every texture the renderer made from a surface in the frame (pictures,
//                      texts and the shape textures, which uploads does not count), seen
//                      from outside: this program wraps SDL_CreateTextureFromSurface
//   textures_made_unchanged  the same in frames whose visible texts did not change
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "bench/full_zoo.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/stage_renderer.h"
#include "platform/sdl/window_frame.h"

#ifndef ZOO_BENCH_ASSETS
#define ZOO_BENCH_ASSETS "assets"
#endif

namespace {
long long gTexturesMade = 0;
}  // namespace

// Counts the textures made from surfaces, then makes them with SDL's own function.
extern "C" SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
  using Make = SDL_Texture* (*)(SDL_Renderer*, SDL_Surface*);
  static const Make make = reinterpret_cast<Make>(dlsym(RTLD_NEXT, "SDL_CreateTextureFromSurface"));
  ++gTexturesMade;
  return make ? make(renderer, surface) : nullptr;
}

namespace zoo {
namespace {

using bench::FullZoo;

// The welcome-back panel the game opens with has faded out by then: the steady state.
constexpr double kSettleSeconds = 3;

std::string assetsDir() {
  const char* env = std::getenv("ZOO_ASSETS");
  return env && *env ? env : ZOO_BENCH_ASSETS;
}

// The texts a frame can show: every text under visible objects, with its style and box.
void textSignature(const DisplayObject& node, std::string& out) {
  if (!node.visible || node.alpha <= 0) return;
  if (node.kind() == DisplayObject::Kind::Text) {
    const auto& t = static_cast<const Text&>(node);
    out += t.text;
    out += '\x1f';
    out += std::to_string(t.size) + ',' + std::to_string(t.w) + ',' + std::to_string(t.h) + ',' +
           std::to_string(t.color) + ',' + std::to_string(t.outline) + '\x1e';
  }
  for (const auto& c : node.children()) textSignature(*c, out);
}

std::string textSignature(Stage& stage) {
  std::string s;
  textSignature(stage.root(), s);
  s += '\x1d';
  textSignature(stage.overlay(), s);
  return s;
}

// A software renderer on a 640 x 960 surface: what the headless screenshots draw into.
struct SurfaceCanvas {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  SurfaceCanvas() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(Stage::kWidth), static_cast<int>(Stage::kHeight), 32,
                                             SDL_PIXELFORMAT_ARGB8888);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
  }
  ~SurfaceCanvas() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  bool ok() const { return renderer != nullptr; }
};

enum class Mode {
  Still,           // the stage is not stepped: every frame draws the same picture
  Live,            // one game frame (1/30 s) and one drawing per iteration
  LivePartial,     // the same, drawing only what changed since the last frame (as the window does)
  TextsEveryFrame  // one game second and one drawing per iteration: the read-outs change every frame
};

void runDraw(benchmark::State& state, int page, Mode mode) {
  FullZoo zoo;
  if (!zoo.game) {
    state.SkipWithError("the game screen did not start");
    return;
  }
  zoo.world.seconds(kSettleSeconds);
  if (!zoo.goToPage(page)) {
    state.SkipWithError("the carousel did not settle on the page");
    return;
  }
  SurfaceCanvas canvas;
  if (!canvas.ok()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  StageRenderer painter(canvas.renderer, assetsDir());
  painter.setPartialRedraw(mode == Mode::LivePartial);
  if (!painter.fontAvailable()) {
    state.SkipWithError("the game's font is missing (set ZOO_ASSETS)");
    return;
  }
  painter.draw(zoo.world.stage);  // the first frame loads every picture and text it shows
  const int firstUploads = painter.uploadsLastFrame();
  std::string before = textSignature(zoo.world.stage);

  double uploads = 0, uploadsUnchanged = 0, changes = 0, drawn = 0, made = 0, madeUnchanged = 0, redrawn = 0;
  for (auto _ : state) {
    if (mode == Mode::Live || mode == Mode::LivePartial) zoo.world.frames(1);
    if (mode == Mode::TextsEveryFrame) {
      zoo.world.clock.advance(1000);
      zoo.world.stage.step();
    }
    const long long madeBefore = gTexturesMade;
    painter.draw(zoo.world.stage);
    SDL_RenderPresent(canvas.renderer);
    const auto madeNow = static_cast<double>(gTexturesMade - madeBefore);
    uploads += painter.uploadsLastFrame();
    drawn += painter.drawnLastFrame();
    redrawn += static_cast<double>(painter.redrawnPixelsLastFrame()) / (Stage::kWidth * Stage::kHeight);
    made += madeNow;
    bool unchanged = true;
    if (mode != Mode::Still) {
      std::string now = textSignature(zoo.world.stage);
      if (now != before) {
        unchanged = false;
        ++changes;
        before = std::move(now);
      }
    }
    if (unchanged) {
      uploadsUnchanged += painter.uploadsLastFrame();
      madeUnchanged += madeNow;
    }
  }
  using C = benchmark::Counter;
  state.counters["uploads"] = C(uploads, C::kAvgIterations);
  state.counters["uploads_unchanged"] = C(uploadsUnchanged, C::kAvgIterations);
  state.counters["text_changes"] = C(changes, C::kAvgIterations);
  state.counters["drawn"] = C(drawn, C::kAvgIterations);
  state.counters["redrawn_share"] = C(redrawn, C::kAvgIterations);
  state.counters["textures_made"] = C(made, C::kAvgIterations);
  state.counters["textures_made_unchanged"] = C(madeUnchanged, C::kAvgIterations);
  state.counters["first_frame_uploads"] = firstUploads;
  state.counters["cached_texts"] = static_cast<double>(painter.cachedTextCount());
}

// Still pictures: the drawing alone.
void BM_DrawHome(benchmark::State& state) { runDraw(state, 1, Mode::Still); }
void BM_DrawArea3(benchmark::State& state) { runDraw(state, 4, Mode::Still); }
// The game running at its frame rate: logic and drawing of one frame.
void BM_DrawHomeLive(benchmark::State& state) { runDraw(state, 1, Mode::Live); }
void BM_DrawArea3Live(benchmark::State& state) { runDraw(state, 4, Mode::Live); }
void BM_DrawHomeLivePartial(benchmark::State& state) { runDraw(state, 1, Mode::LivePartial); }
void BM_DrawArea3LivePartial(benchmark::State& state) { runDraw(state, 4, Mode::LivePartial); }
// The worst case: a second passes every frame, so the coin and visitor texts change every frame.
void BM_DrawHomeTextsEveryFrame(benchmark::State& state) { runDraw(state, 1, Mode::TextsEveryFrame); }
void BM_DrawArea3TextsEveryFrame(benchmark::State& state) { runDraw(state, 4, Mode::TextsEveryFrame); }
BENCHMARK(BM_DrawHome)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawArea3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawHomeLive)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawArea3Live)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawHomeLivePartial)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawArea3LivePartial)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawHomeTextsEveryFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawArea3TextsEveryFrame)->Unit(benchmark::kMicrosecond);

// The whole frame the window presents, as SdlWindowApp draws it (platform/sdl/window_frame.h),
// with one game frame stepped before each: a window of 640 x 960 times the pixel scale (SDL's
// offscreen video driver, its pixels in memory as on X11), the software renderer, the stage
// drawn straight into the window and the changed boxes sent. `whole`: every frame drawn and
// sent whole (as after a page glides by); `partial`: only what changed, as at rest.
// Counters: redrawn_share (share of the window drawn), presented_share (share sent to the
// screen), uploads.
void BM_WindowFrame(benchmark::State& state, int page, bool partial, double scale) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  {
    FullZoo zoo;
    const int w = static_cast<int>(std::lround(Stage::kWidth * scale));
    const int h = static_cast<int>(std::lround(Stage::kHeight * scale));
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    if (!renderer) {
      state.SkipWithError(SDL_GetError());
    } else if (!zoo.game || (zoo.world.seconds(kSettleSeconds), !zoo.goToPage(page))) {
      state.SkipWithError("the game screen did not reach the page");
    } else {
      StageRenderer painter(renderer, assetsDir());
      painter.setPartialRedraw(true);  // SdlWindowApp's choice for the software renderer
      painter.setScaleEveryPicture(true);
      painter.setOwnCopies(true);
      WindowFrame frame(window, renderer, painter);
      frame.draw(zoo.world.stage);
      double uploads = 0, redrawn = 0, presented = 0;
      const double all = static_cast<double>(w) * h;
      for (auto _ : state) {
        zoo.world.frames(1);
        if (!partial) frame.invalidate();
        frame.draw(zoo.world.stage);
        uploads += painter.uploadsLastFrame();
        redrawn += static_cast<double>(painter.redrawnPixelsLastFrame()) / all;
        presented += static_cast<double>(frame.presentedPixelsLastFrame()) / all;
      }
      if (!frame.direct()) state.SkipWithError("the window was not drawn into directly");
      using C = benchmark::Counter;
      state.counters["uploads"] = C(uploads, C::kAvgIterations);
      state.counters["redrawn_share"] = C(redrawn, C::kAvgIterations);
      state.counters["presented_share"] = C(presented, C::kAvgIterations);
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
// Names: BM_WindowFrame/<page>_<whole|partial>_s<scale x 100>.
#define ZOO_WINDOW_FRAMES(scale, tag)                                                                    \
  BENCHMARK_CAPTURE(BM_WindowFrame, home_whole_s##tag, 1, false, scale)->Unit(benchmark::kMicrosecond);  \
  BENCHMARK_CAPTURE(BM_WindowFrame, area3_whole_s##tag, 4, false, scale)->Unit(benchmark::kMicrosecond); \
  BENCHMARK_CAPTURE(BM_WindowFrame, home_partial_s##tag, 1, true, scale)->Unit(benchmark::kMicrosecond); \
  BENCHMARK_CAPTURE(BM_WindowFrame, area3_partial_s##tag, 4, true, scale)->Unit(benchmark::kMicrosecond)
ZOO_WINDOW_FRAMES(1.0, 100);
ZOO_WINDOW_FRAMES(1.25, 125);
ZOO_WINDOW_FRAMES(1.5, 150);
ZOO_WINDOW_FRAMES(2.0, 200);
ZOO_WINDOW_FRAMES(3.0, 300);

}  // namespace
}  // namespace zoo

BENCHMARK_MAIN();
