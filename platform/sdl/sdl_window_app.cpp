#include "platform/sdl/sdl_window_app.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <unistd.h>

#include <filesystem>
#include <system_error>
#endif
#if !defined(__EMSCRIPTEN__)
#include <SDL_opengl.h>
#endif

#include "platform/sdl/input_translator.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/screenshot_folder.h"

namespace zoo {

namespace {

// The window is not made smaller than this share of the stage: the smallest text (18 units,
// the page number) stays 12 pixels high. A smaller --scale asked for keeps its own size.
constexpr double kMinReadableScale = 2.0 / 3;
#if defined(__GLIBC__)
constexpr int kMmapThresholdBytes = 128 * 1024;
#endif

// SIGHUP (the terminal the game was started from closed) and SIGQUIT end the game as SIGTERM
// does through SDL: the loop leaves at its next turn, so the pause saves the zoo first.
volatile std::sig_atomic_t leaveSignal = 0;
void onLeaveSignal(int signal) { leaveSignal = signal; }

// SDL's drivers that draw into memory with no screen behind them: a game there runs unseen
// (and keeps writing its record) until someone kills it. Only taken when asked for by name.
bool invisibleVideoDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return false;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return !(asked && SDL_strcasestr(asked, driver));
}

// Window size for a scale, or for 90 % of the usable display height when the scale is 0.
void initialWindowSize(double scale, int& w, int& h) {
  if (scale <= 0) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.w > 0) {
      scale = std::min(usable.h * SdlWindowApp::kFitDisplayShare / Stage::kHeight,
                       usable.w * SdlWindowApp::kFitDisplayShare / Stage::kWidth);
      // A whole number of drawing-scale steps: the stage is then drawn at the window's own
      // size and copied into it pixel for pixel, not stretched into it every frame.
      scale = std::max(SdlWindowApp::kMinDrawScale,
                       std::floor(scale / SdlWindowApp::kDrawScaleStep) * SdlWindowApp::kDrawScaleStep);
    } else {
      scale = 1;
    }
  }
  w = std::max(1, static_cast<int>(std::lround(Stage::kWidth * scale)));
  h = std::max(1, static_cast<int>(std::lround(Stage::kHeight * scale)));
}

// True when the renderer is OpenGL drawn on the CPU after all (Mesa's llvmpipe, softpipe or
// swrast: a machine without a GPU, or a virtual screen). Such OpenGL takes more than a core
// for what SDL's own software renderer draws in a few per cent of one.
bool openGlOnTheCpu(SDL_Renderer* renderer) {
#if defined(__EMSCRIPTEN__)
  (void)renderer;
  return false;
#else
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const auto* name = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER)) : nullptr;
  if (!name) return false;
  for (const char* soft : {"llvmpipe", "softpipe", "swrast"})
    if (std::strstr(name, soft)) return true;
  return false;
#endif
}

// False where the machine surely has no GPU to draw with (no DRM device, no NVIDIA device on
// Linux): an OpenGL renderer would run on the CPU and be refused by openGlOnTheCpu(), after
// loading its libraries (some 65 MB resident). Elsewhere true: the renderer finds out.
bool mayHaveGpu() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
  }
  return std::filesystem::exists("/dev/nvidia0", ec);
#else
  return true;
#endif
}

// Starts SDL's video. On X11 SDL opens an input method for typed text in the environment's
// locale, whose compose table (thousands of lines for a UTF-8 locale) took 8-12 ms of every
// start; the game reads keys and never typed text, so the input method is opened in the C
// locale unless the player chose one (XMODIFIERS, SDL_IM_MODULE) or a locale of their own
// (LC_ALL). The locale of the program itself is not touched.
bool startVideo() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
  const bool ownInputMethod = std::getenv("XMODIFIERS") || std::getenv("SDL_IM_MODULE") || std::getenv("LC_ALL");
  if (!ownInputMethod) setenv("LC_ALL", "C", 1);
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (!ownInputMethod) unsetenv("LC_ALL");
  return started;
#else
  return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
#endif
}

// zoo-YYYYmmdd-HHMMSS-N.png, N counting the screenshots of this run (several fit in a second).
std::string timestampedShotName() {
  static int taken = 0;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return "zoo-" + std::string(stamp) + "-" + std::to_string(++taken) + ".png";
}

// Milliseconds since the process started (the kernel's start time, in clock ticks), or since
// SDL started where that is not known.
double msSinceStart() {
#if defined(__linux__)
  if (std::FILE* f = std::fopen("/proc/self/stat", "r")) {
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    // Field 22 is the start time; the name (field 2) may hold spaces, so count after its ')'.
    const char* p = read ? std::strrchr(line, ')') : nullptr;
    for (int field = 2; p && field < 22; ++field) p = std::strchr(p + 1, ' ');
    timespec now{};
    const long ticks = sysconf(_SC_CLK_TCK);
    if (p && ticks > 0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
      const double startMs = std::strtod(p + 1, nullptr) * 1000.0 / static_cast<double>(ticks);
      return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6 - startMs;
    }
  }
#endif
  return static_cast<double>(SDL_GetTicks64());
}

// With ZOO_REPORT_STARTUP=1, the first presented frame says on stderr how long the start took,
// and the wall clock then (for a launcher that noted the time it started the program).
void reportFirstFrame() {
  static bool reported = false;
  if (reported) return;
  reported = true;
  const char* want = std::getenv("ZOO_REPORT_STARTUP");
  if (!want || std::strcmp(want, "1") != 0) return;
  const double wallMs = static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                std::chrono::system_clock::now().time_since_epoch())
                                                .count()) /
                        1000.0;
  std::fprintf(stderr, "zoo: first frame after %.0f ms (wall clock %.3f ms)\n", msSinceStart(), wallMs);
}

}  // namespace

SdlWindowApp::SdlWindowApp(WindowOptions options, std::string applicationId)
    : options_(std::move(options)), app_(std::move(applicationId)) {
  if (options_.frameRate <= 0) options_.frameRate = 30;
#if defined(__GLIBC__)
  // Pictures, scaled copies and the drawing target are large blocks: with a fixed threshold
  // they are mapped on their own and go back to the system when freed, instead of raising
  // glibc's moving threshold and staying in the heap (measured at scale 1.5 after visiting
  // every page: 79-80 MB at the peak against 85-86 MB, with the renderer's malloc_trim as well).
  mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
#endif
  // The phone's back key reaches the game instead of closing the app; a touch is not also a mouse.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
  // The audio device opens after the first frame (or at the first sound, if that comes first).
  sound_ = std::make_unique<SdlSound>(options_.assetsDir, false);

  videoStarted_ = startVideo();
  if (!videoStarted_) {
    error_ = std::string("no video: ") + SDL_GetError();
    return;
  }
  if (invisibleVideoDriver()) {
    error_ = "no display";
    return;
  }
  int w = 0, h = 0;
  initialWindowSize(options_.scale, w, h);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) {
    error_ = std::string("no window: ") + SDL_GetError();
    return;
  }
  app_.attachWindow(window_);
  SDL_SetWindowMinimumSize(window_, std::min(w, static_cast<int>(std::ceil(Stage::kWidth * kMinReadableScale))),
                           std::min(h, static_cast<int>(std::ceil(Stage::kHeight * kMinReadableScale))));
  // Where the software renderer is used on X11, it presents through shared memory rather than
  // through an OpenGL texture, which costs several times the CPU where OpenGL itself runs in
  // software (measured: 36 % against 12 % of a core on the home page). The environment's
  // SDL_FRAMEBUFFER_ACCELERATION still decides; accelerated renderers are not affected.
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // No vsync: the loop paces itself at the game's frame rate. OpenGL that runs on the CPU
  // gives way to the software renderer, and is not even tried without a GPU device, unless the
  // player asked for a renderer by name (SDL_RENDER_DRIVER).
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool chosen = asked && *asked;
  if (chosen || mayHaveGpu())
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (renderer_ && !chosen && openGlOnTheCpu(renderer_)) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) {
    error_ = std::string("no renderer: ") + SDL_GetError();
    return;
  }
  painter_ = std::make_unique<StageRenderer>(renderer_, options_.assetsDir);
  // The software renderer's target keeps its pixels from frame to frame, so only what changed
  // is drawn again (a few per cent of an idle page). A GPU renderer draws whole frames.
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
    painter_->setPartialRedraw(true);
    painter_->setScaleEveryPicture(true);  // so that a stretched picture can be redrawn in part
    painter_->setOwnCopies(true);          // 1:1 copies into the window's pixels made by the painter
  }
  frame_ = std::make_unique<WindowFrame>(window_, renderer_, *painter_);
  const char* report = std::getenv("ZOO_REPORT_FRAMES");
  report_.on = report && std::strcmp(report, "1") == 0;
}

SdlWindowApp::~SdlWindowApp() {
  frame_.reset();
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  app_.attachWindow(nullptr);
  if (window_) SDL_DestroyWindow(window_);
  sound_.reset();
  if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindowApp::finishStartUp() {
  if (startUpFinished_) return;
  startUpFinished_ = true;
  // Gamepads are welcome but not needed: without the subsystem the game plays the same. A pad
  // already plugged in is announced by SDL's device-added event, as one plugged in later.
  // The run loop looks for gamepads itself: SDL would look at every pump of events,
  // some system calls each frame for a pad that is seldom there.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  sound_->start();
}

void SdlWindowApp::drawFrame(Stage& stage) {
  const double started = report_.on ? clock_.steadyMs() : 0;
  if (!frame_->draw(stage)) return;
  ++framesDrawn_;
  if (frame_->framesPresented() > 0) reportFirstFrame();
  if (report_.on) noteFrameCost(clock_.steadyMs() - started);
}

void SdlWindowApp::noteFrameCost(double drawMs) {
  FrameReport& r = report_;
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  ++r.frames;
  r.drawMs += drawMs;
  if (pw > 0 && ph > 0) r.sentShare += static_cast<double>(frame_->presentedPixelsLastFrame()) / (double(pw) * ph);
  r.gathered += painter_->gatheredLastFrame();
  r.skipped += painter_->skippedLastFrame();
  r.calls += painter_->drawnLastFrame();
  r.uploads += painter_->uploadsLastFrame();
  if (r.frames < kReportFrames) return;
  const double n = r.frames;
  std::fprintf(stderr,
               "zoo: %d frames at scale %.2f: draw and present %.3f ms, window sent %.4f, objects drawn %.0f "
               "(visited %.0f, pages skipped %.1f), textures made %.2f\n",
               r.frames, painter_->pixelScale(), r.drawMs / n, r.sentShare / n, r.calls / n, r.gathered / n,
               r.skipped / n, r.uploads / n);
  r = FrameReport{true};
}

bool SdlWindowApp::saveScreenshot(const std::string& pngPath, std::string* error) {
  if (!ok()) {
    if (error) *error = "nothing drawn yet";
    return false;
  }
  return frame_->saveScreenshot(pngPath, error);
}

int SdlWindowApp::run(Stage& stage, int maxFrames, std::function<void()> afterFrame) {
  if (!ok()) return 1;
  framesStepped_ = 0;
  framesDrawn_ = 0;
  app_.clearExitRequest();

  InputTranslator input(stage);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  input.setWindowSize(w, h);

  // The back key's own meaning when no handler kept it: leave the app.
  bool backLeaves = false;
  const bool ownsUnhandledKey = !stage.onUnhandledKey;
  if (ownsUnhandledKey) {
    stage.onUnhandledKey = [&backLeaves](Key k) {
      if (k == Key::Back) backLeaves = true;
    };
  }
  leaveSignal = 0;
  struct sigaction leaveAction {
  }, oldHangUp{}, oldQuit{};
  leaveAction.sa_handler = onLeaveSignal;
  sigemptyset(&leaveAction.sa_mask);
  sigaction(SIGHUP, &leaveAction, &oldHangUp);
  sigaction(SIGQUIT, &leaveAction, &oldQuit);
  auto leave = [&] {
    sigaction(SIGHUP, &oldHangUp, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    input.deactivate();
    stage.step();
    ++framesStepped_;
    if (ownsUnhandledKey) stage.onUnhandledKey = nullptr;
    return 0;
  };

  if (maxFrames == 0) return leave();
  const double frameMs = 1000.0 / options_.frameRate;
  double nextFrame = clock_.steadyMs();
  double hiddenStepDue = -1;  // while hidden: when the next step is due
  unsigned long long loops = 0;
  while (true) {
    // Gamepads: read every frame while one is open, otherwise looked for twice a second.
    if (padsStarted_ && (input.padCount() > 0 || loops % kPadLookFrames == 0)) SDL_GameControllerUpdate();
    ++loops;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      // A lost device or render targets hold nothing of the last frame; a window uncovered
      // or mapped again shows nothing of it on the screen.
      if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) frame_->invalidate();
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) frame_->exposed();
      // Another window took the focus: the game may store what it must not lose.
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        stage.post([&stage] { stage.focusLost.emit(); });
      switch (input.handle(event)) {
        case InputTranslator::Action::Quit: return leave();
        case InputTranslator::Action::Screenshot: {
          std::string why;
          const std::string name = screenshotFolder() + "/" + timestampedShotName();
          if (saveScreenshot(name, &why)) std::fprintf(stderr, "zoo: screenshot %s\n", name.c_str());
          else std::fprintf(stderr, "zoo: no screenshot: %s\n", why.c_str());
          break;
        }
        case InputTranslator::Action::ToggleFullscreen: {
          const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
          if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            std::fprintf(stderr, "zoo: no full screen: %s\n", SDL_GetError());
          break;
        }
        case InputTranslator::Action::StepNow:
          input.settle();
          stage.step();
          ++framesStepped_;
          break;
        case InputTranslator::Action::None: break;
      }
    }
    input.settle();

    // Hidden, the game is paused: the loop sleeps on the event queue and steps once a second
    // (the step that delivers the deactivate notification comes at once).
    if (!input.active()) {
      const double now = clock_.steadyMs();
      if (hiddenStepDue < 0) {
        hiddenStepDue = now;
      } else if (now < hiddenStepDue) {
        sound_->sleep();  // after the step that paused the game: its music has stopped
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(hiddenStepDue - now)));
        continue;
      }
      hiddenStepDue = std::max(hiddenStepDue + kHiddenStepMs, now);
      nextFrame = now;
    } else {
      hiddenStepDue = -1;
      sound_->wake();  // before the step that tells the game it is back
    }

    stage.step();
    ++framesStepped_;
    if (backLeaves || app_.exitRequested() || leaveSignal != 0) return leave();
    if (input.active()) drawFrame(stage);
    finishStartUp();  // once, after the first frame was drawn (or the first step, hidden)
    if (afterFrame) afterFrame();
    if (maxFrames >= 0 && framesStepped_ >= maxFrames) return leave();

    // Sleep until the next frame is due; far behind (a stall, a debugger), start afresh.
    nextFrame += frameMs;
    const double now = clock_.steadyMs();
    const double wait = nextFrame - now;
    if (wait >= 1) {
      SDL_Delay(static_cast<Uint32>(wait));
    } else if (-wait > kMaxLagFrames * frameMs) {
      nextFrame = now;
    }
  }
}

}  // namespace zoo
