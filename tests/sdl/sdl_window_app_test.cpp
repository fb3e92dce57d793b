// The window's loop under SDL's offscreen video driver: synthesised SDL events become the
// stage's input in stage coordinates, the app's notifications arrive once per transition, and
// every way out delivers the deactivate notification first.
#include "platform/sdl/sdl_window_app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/clip.h"
#include "engine/stage.h"
#include "platform/sdl/letterbox.h"

namespace zoo {
namespace {

TEST(Letterbox, FitsTheStageIntoAnyWindowKeepingItsShape) {
  struct Case {
    double windowW, windowH;
    double scale, offsetX, offsetY;
  };
  const Case cases[] = {
      {640, 960, 1, 0, 0},           // exact
      {320, 480, 0.5, 0, 0},         // half size
      {1280, 960, 1, 320, 0},        // wide: bars left and right
      {640, 1280, 1, 0, 160},        // tall: bars above and below
      {1920, 1080, 1.125, 600, 0},   // a landscape monitor
      {1080, 2340, 1.6875, 0, 360},  // a tall phone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.windowW << "x" << c.windowH);
    const Letterbox box = Letterbox::fit(c.windowW, c.windowH);
    EXPECT_DOUBLE_EQ(box.scale, c.scale);
    EXPECT_DOUBLE_EQ(box.offsetX, c.offsetX);
    EXPECT_DOUBLE_EQ(box.offsetY, c.offsetY);
    // The window's centre is the stage's centre; the stage's corners land on the box's corners.
    double sx, sy;
    box.toStage(c.windowW / 2, c.windowH / 2, sx, sy);
    EXPECT_DOUBLE_EQ(sx, 320);
    EXPECT_DOUBLE_EQ(sy, 480);
    double wx, wy;
    box.toWindow(640, 960, wx, wy);
    EXPECT_DOUBLE_EQ(wx, c.offsetX + box.width);
    EXPECT_DOUBLE_EQ(wy, c.offsetY + box.height);
    box.toStage(wx, wy, sx, sy);
    EXPECT_DOUBLE_EQ(sx, 640);
    EXPECT_DOUBLE_EQ(sy, 960);
  }
  // A point on a bar lies outside the stage.
  double sx, sy;
  Letterbox::fit(1280, 960).toStage(100, 480, sx, sy);
  EXPECT_LT(sx, 0);
}

TEST(Letterbox, TheBarsStretchTheStagesEdgesOverTheFreeSides) {
  // A bar: which edge strip of a 640 x 960 stage texture, stretched over which window box.
  struct Expected {
    EdgeBar::Box from, to;
  };
  struct Case {
    const char* what;
    double windowW, windowH;
    std::vector<Expected> bars;
  };
  const Case cases[] = {
      {"exact fit: none", 640, 960, {}},
      {"a 390 x 844 phone: sky above, ground below",
       390,
       844,
       {{{0, 0, 640, 1}, {0, 0, 390, 129.5}}, {{0, 959, 640, 1}, {0, 714.5, 390, 129.5}}}},
      {"wide: the left and right columns",
       1280,
       960,
       {{{0, 0, 1, 960}, {0, 0, 320, 960}}, {{639, 0, 1, 960}, {960, 0, 320, 960}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Letterbox box = Letterbox::fit(c.windowW, c.windowH);
    const auto bars = edgeBars({box.offsetX, box.offsetY, box.width, box.height}, c.windowW, c.windowH, 640, 960);
    ASSERT_EQ(bars.size(), c.bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
      const auto& got = bars[i];
      const auto& want = c.bars[i];
      EXPECT_DOUBLE_EQ(got.from.x, want.from.x);
      EXPECT_DOUBLE_EQ(got.from.y, want.from.y);
      EXPECT_DOUBLE_EQ(got.from.w, want.from.w);
      EXPECT_DOUBLE_EQ(got.from.h, want.from.h);
      EXPECT_DOUBLE_EQ(got.to.x, want.to.x);
      EXPECT_DOUBLE_EQ(got.to.y, want.to.y);
      EXPECT_DOUBLE_EQ(got.to.w, want.to.w);
      EXPECT_DOUBLE_EQ(got.to.h, want.to.h);
    }
  }
  // A texture not made yet gives no bars to draw.
  EXPECT_TRUE(edgeBars({0, 100, 640, 960}, 640, 1160, 0, 0).empty());
}

TEST(Letterbox, AWindowWithNoAreaGivesTheIdentity) {
  const Letterbox box = Letterbox::fit(0, 0);
  double sx, sy;
  box.toStage(10, 20, sx, sy);
  EXPECT_DOUBLE_EQ(sx, 10);
  EXPECT_DOUBLE_EQ(sy, 20);
}

// A 320 x 480 offscreen window (stage scale 0.5) and a stage with a button and recorders of
// the stage's events. Events are pushed frame by frame from a script.
class WindowLoopTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL's own software drawing: the GL libraries behind an accelerated offscreen window keep
    // memory to the end of the process, which the leak checker of the sanitised build reports.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  }

  WindowLoopTest() {
    WindowOptions options;
    options.scale = 0.5;
    options.frameRate = 200;  // the pacing still runs, five milliseconds a frame
    options.assetsDir = std::string(ZOO_SOURCE_DIR) + "/assets";
    window = std::make_unique<SdlWindowApp>(options, "zoo.test");
    stage = std::make_unique<Stage>(window->clock());
    // The button covers stage 300..340 x 460..500, around the centre.
    auto& button = stage->root().add(std::make_unique<Clip>("button"));
    button.x = 300;
    button.y = 460;
    button.add(std::make_unique<Shape>(40, 40, 0xffa030ff));
    button.click.attach(*stage, "tap", [this] { log.push_back("click"); });
    stage->activate.attach(*stage, "a", [this] { log.push_back("activate"); });
    stage->deactivate.attach(*stage, "d", [this] { log.push_back("deactivate"); });
    stage->keyDown.attach(*stage, "k", [this](KeyEvent& e) {
      log.push_back(e.key == Key::Back ? "back" : e.key == Key::Left ? "left" : e.key == Key::Right ? "right" : "?");
      if (e.key == Key::Back && keepBack) e.defaultPrevented = true;
    });
  }
  ~WindowLoopTest() override {
    stage.reset();
    window.reset();
  }

  // Runs the loop for at most maxFrames with script[i] pushed after frame i (events pushed
  // before run() arrive in the first frame).
  int run(int maxFrames, std::map<int, std::vector<SDL_Event>> script) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own start-up events
    for (SDL_Event& e : script[0]) SDL_PushEvent(&e);
    int frame = 0;
    return window->run(*stage, maxFrames, [&] {
      ++frame;
      for (SDL_Event& e : script[frame]) SDL_PushEvent(&e);
    });
  }
  int count(const std::string& what) const { return static_cast<int>(std::count(log.begin(), log.end(), what)); }

  static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }
  static SDL_Event finger(Uint32 type, float x, float y, SDL_FingerID id = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
  static SDL_Event key(SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  static SDL_Event quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
  }

  std::unique_ptr<SdlWindowApp> window;
  std::unique_ptr<Stage> stage;
  std::vector<std::string> log;
  bool keepBack = false;
};

TEST_F(WindowLoopTest, OpensAWindowOfTheAskedScale) {
  ASSERT_TRUE(window->ok()) << window->error();
  int w = 0, h = 0;
  SDL_GetWindowSize(window->window(), &w, &h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 480);
  EXPECT_STREQ(SDL_GetWindowTitle(window->window()), "七日动物园");
}

TEST_F(WindowLoopTest, TapsLandInStageCoordinatesThroughTheLetterbox) {
  ASSERT_TRUE(window->ok()) << window->error();
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    int clicks;
  };
  const std::vector<Case> cases = {
      {"mouse on the button", {mouse(SDL_MOUSEBUTTONDOWN, 160, 240), mouse(SDL_MOUSEBUTTONUP, 160, 240)}, 1},
      {"mouse beside it", {mouse(SDL_MOUSEBUTTONDOWN, 100, 240), mouse(SDL_MOUSEBUTTONUP, 100, 240)}, 0},
      {"finger on the button", {finger(SDL_FINGERDOWN, 0.5f, 0.5f), finger(SDL_FINGERUP, 0.5f, 0.5f)}, 1},
      {"finger and the mouse events SDL makes of it",
       {finger(SDL_FINGERDOWN, 0.5f, 0.5f), mouse(SDL_MOUSEBUTTONDOWN, 160, 240, SDL_TOUCH_MOUSEID),
        finger(SDL_FINGERUP, 0.5f, 0.5f), mouse(SDL_MOUSEBUTTONUP, 160, 240, SDL_TOUCH_MOUSEID)},
       1},
      {"a second finger does not tap",
       {finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1), finger(SDL_FINGERDOWN, 0.5f, 0.5f, 2),
        finger(SDL_FINGERUP, 0.5f, 0.5f, 2), finger(SDL_FINGERUP, 0.5f, 0.5f, 1)},
       1},
      {"a drag off the button is no tap",
       {mouse(SDL_MOUSEBUTTONDOWN, 160, 240), motion(60, 240), mouse(SDL_MOUSEBUTTONUP, 60, 240)},
       0},
      {"the right button is no tap",
       {[] {
          SDL_Event e = mouse(SDL_MOUSEBUTTONDOWN, 160, 240);
          e.button.button = SDL_BUTTON_RIGHT;
          return e;
        }(),
        [] {
          SDL_Event e = mouse(SDL_MOUSEBUTTONUP, 160, 240);
          e.button.button = SDL_BUTTON_RIGHT;
          return e;
        }()},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    run(2, {{0, c.events}});
    EXPECT_EQ(count("click"), c.clicks);
  }
}

TEST_F(WindowLoopTest, ASwipeArrivesAsASwipeOfTheStage) {
  ASSERT_TRUE(window->ok()) << window->error();
  stage->gestureRecognition = true;
  int direction = 0;
  stage->swipe.attach(*stage, "s", [&](int d) { direction = d; });
  // 100 window points to the left are 200 stage units: past the swipe distance.
  run(3, {{0, {finger(SDL_FINGERDOWN, 0.6f, 0.5f), finger(SDL_FINGERMOTION, 0.45f, 0.5f)}},
          {1, {finger(SDL_FINGERUP, 0.3f, 0.5f)}}});
  EXPECT_EQ(direction, -1);
}

// A gamepad plugged in while the game runs is found, and its buttons arrive as keys: the loop
// reads the pads itself (SDL's reading at every pump of events is off).
TEST_F(WindowLoopTest, AGamepadPluggedInLaterIsReadAsKeys) {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");  // the test's window has no focus
  SDL_Joystick* pad = nullptr;
  int frame = 0;
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  window->run(*stage, 40, [&] {
    ++frame;
    if (frame == 2) {  // the gamepads start after the first frame
      const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
      ASSERT_GE(index, 0) << SDL_GetError();
      pad = SDL_JoystickOpen(index);
      ASSERT_NE(pad, nullptr) << SDL_GetError();
    }
    if (frame == 20) SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_PRESSED);
    if (frame == 24) SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_RELEASED);
  });
  EXPECT_EQ(count("right"), 1);
  if (pad) {
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(0);
  }
}

TEST_F(WindowLoopTest, MinimiseAndRestoreDeliverOneNotificationEach) {
  ASSERT_TRUE(window->ok()) << window->error();
  run(6, {{0, {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_HIDDEN)}},
          {2, {windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_SHOWN)}}});
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "deactivate");
  EXPECT_EQ(log[1], "activate");
  EXPECT_EQ(count("activate"), 1);
  EXPECT_EQ(count("deactivate"), 2);  // the second when the frame limit ends the run
  // Nothing is drawn while minimised: frames 1 and 2.
  EXPECT_EQ(window->framesDrawn(), 4);
}

// Hidden, the loop sleeps on the event queue: one step at once (it pauses the game), then one
// a second, the audio device closed; an event wakes it at once.
TEST_F(WindowLoopTest, HiddenTheLoopSleepsAndStepsOnceASecond) {
  ASSERT_TRUE(window->ok()) << window->error();
  bool soundSlept = false;
  int hiddenSteps = 0;
  SDL_TimerID restore = 0;
  stage->enterFrame.attach(*stage, "count", [&] {
    soundSlept = soundSlept || window->sound().asleep();
    if (std::count(log.begin(), log.end(), "deactivate") == 1 && std::count(log.begin(), log.end(), "activate") == 0)
      ++hiddenSteps;
  });
  // The restore arrives 1.5 s after the start, from another thread, as the window system's would.
  restore = SDL_AddTimer(
      1500,
      [](Uint32, void*) -> Uint32 {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_RESTORED;
        SDL_PushEvent(&e);
        e.window.event = SDL_WINDOWEVENT_SHOWN;
        SDL_PushEvent(&e);
        return 0;
      },
      nullptr);
  const auto started = std::chrono::steady_clock::now();
  run(12, {{0, {windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_HIDDEN)}}});
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  SDL_RemoveTimer(restore);
  // At 200 frames a second the loop would have stepped 300 times in 1.5 s; asleep, 2 or 3.
  EXPECT_GE(hiddenSteps, 2);
  EXPECT_LE(hiddenSteps, 3);
  EXPECT_GE(ms, 1400);  // it waited for the restore
  EXPECT_LT(ms, 2900);  // and woke for it, not at the next whole second past it
  EXPECT_EQ(count("activate"), 1);
  EXPECT_TRUE(soundSlept);
  EXPECT_FALSE(window->sound().asleep());
}

TEST_F(WindowLoopTest, AHideAndShowWithinOneFramePauseNothing) {
  ASSERT_TRUE(window->ok()) << window->error();
  // What X11 sends when the window opens.
  run(3, {{0,
           {windowEvent(SDL_WINDOWEVENT_SHOWN), windowEvent(SDL_WINDOWEVENT_HIDDEN),
            windowEvent(SDL_WINDOWEVENT_SHOWN)}}});
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate"}));  // only the one of leaving
  EXPECT_EQ(window->framesDrawn(), 3);
}

TEST_F(WindowLoopTest, ThePhoneGoingToTheBackgroundAndBackCountsToo) {
  ASSERT_TRUE(window->ok()) << window->error();
  SDL_Event background{}, foreground{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  foreground.type = SDL_APP_DIDENTERFOREGROUND;
  // The background notice is handled before the next event is even looked at: the phone may
  // suspend the app right after it.
  bool handledAtOnce = false;
  stage->deactivate.attach(*stage, "at-once", [&] { handledAtOnce = handledAtOnce || SDL_HasEvent(SDL_USEREVENT); });
  SDL_Event marker{};
  marker.type = SDL_USEREVENT;
  run(4, {{0, {background, marker, windowEvent(SDL_WINDOWEVENT_MINIMIZED)}}, {1, {foreground}}});
  EXPECT_TRUE(handledAtOnce);
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate", "deactivate"}));
}

TEST_F(WindowLoopTest, EveryWayOutDeliversTheDeactivateNotificationFirst) {
  ASSERT_TRUE(window->ok()) << window->error();
  struct Case {
    const char* what;
    std::map<int, std::vector<SDL_Event>> script;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"quit", {{1, {quit()}}}, {"deactivate"}},
      {"window closed", {{1, {windowEvent(SDL_WINDOWEVENT_CLOSE)}}}, {"deactivate"}},
      {"back key nobody keeps", {{1, {key(SDL_SCANCODE_AC_BACK)}}}, {"back", "deactivate"}},
      {"escape is the back key", {{1, {key(SDL_SCANCODE_ESCAPE)}}}, {"back", "deactivate"}},
      {"quit while minimised: already saved", {{1, {windowEvent(SDL_WINDOWEVENT_MINIMIZED), quit()}}}, {"deactivate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(run(1000, c.script), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));  // it left, early
    EXPECT_EQ(log, c.expected);
    EXPECT_LT(window->framesStepped(), 10);
  }
}

TEST_F(WindowLoopTest, ABackKeyAHandlerKeepsDoesNotLeave) {
  ASSERT_TRUE(window->ok()) << window->error();
  keepBack = true;
  run(5, {{1, {key(SDL_SCANCODE_AC_BACK), key(SDL_SCANCODE_AC_BACK, true)}}});
  EXPECT_EQ(count("back"), 1);            // the key's repeat is not a second press
  EXPECT_EQ(window->framesStepped(), 6);  // ran to the frame limit
}

TEST_F(WindowLoopTest, ArrowKeysReachTheStage) {
  ASSERT_TRUE(window->ok()) << window->error();
  run(3, {{0, {key(SDL_SCANCODE_LEFT), key(SDL_SCANCODE_RIGHT), key(SDL_SCANCODE_A)}}});
  EXPECT_EQ(log, (std::vector<std::string>{"left", "right", "deactivate"}));
}

TEST_F(WindowLoopTest, F11AndAltEnterSwitchFullScreenOnAndOff) {
  ASSERT_TRUE(window->ok()) << window->error();
  auto fullscreen = [&] { return (SDL_GetWindowFlags(window->window()) & SDL_WINDOW_FULLSCREEN) != 0; };
  ASSERT_FALSE(fullscreen());
  SDL_Event altEnter = key(SDL_SCANCODE_RETURN);
  altEnter.key.keysym.mod = KMOD_LALT;
  run(3, {{1, {key(SDL_SCANCODE_F11)}}});
  EXPECT_TRUE(fullscreen());
  run(3, {{1, {altEnter}}});
  EXPECT_FALSE(fullscreen());
  run(3, {{1, {altEnter}}});
  EXPECT_TRUE(fullscreen());
  run(3, {{1, {key(SDL_SCANCODE_F11)}}});
  EXPECT_FALSE(fullscreen());
  // Neither reached the game as a key of its own.
  EXPECT_EQ(std::count(log.begin(), log.end(), "?"), 0);
}

TEST_F(WindowLoopTest, TheWindowKeepsAReadableMinimumUnlessASmallerScaleWasAsked) {
  ASSERT_TRUE(window->ok()) << window->error();
  int w = 0, h = 0;
  SDL_GetWindowMinimumSize(window->window(), &w, &h);
  EXPECT_EQ(w, 320) << "asked for scale 0.5, kept";
  EXPECT_EQ(h, 480);
  window.reset();
  WindowOptions options;
  options.scale = 1;
  options.assetsDir = std::string(ZOO_SOURCE_DIR) + "/assets";
  window = std::make_unique<SdlWindowApp>(options, "zoo.test");
  ASSERT_TRUE(window->ok()) << window->error();
  SDL_GetWindowMinimumSize(window->window(), &w, &h);
  EXPECT_EQ(w, 427);  // two thirds: the 18-unit page number stays 12 pixels high
  EXPECT_EQ(h, 640);
}

TEST_F(WindowLoopTest, TheGameLeavingThroughExitAppIsDeactivatedFirst) {
  ASSERT_TRUE(window->ok()) << window->error();
  int frames = 0;
  stage->enterFrame.attach(*stage, "exit", [&] {
    if (++frames == 3) window->app().exitApp();
  });
  run(1000, {});
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate"}));
  EXPECT_EQ(window->framesStepped(), 4);
}

TEST_F(WindowLoopTest, FramesArePacedAtTheFrameRate) {
  ASSERT_TRUE(window->ok()) << window->error();
  const auto started = std::chrono::steady_clock::now();
  run(40, {});
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  EXPECT_GE(ms, 39 * 5 - 10);  // 200 frames a second, never faster
  EXPECT_LT(ms, 3000);
  EXPECT_EQ(window->framesDrawn(), 40);
}

TEST_F(WindowLoopTest, TheWindowsScreenshotShowsTheStageAtItsDrawnScale) {
  ASSERT_TRUE(window->ok()) << window->error();
  run(1, {});
  const std::string path = testing::TempDir() + "zoo-window-shot.png";
  std::string error;
  ASSERT_TRUE(window->saveScreenshot(path, &error)) << error;
  SDL_Surface* file = IMG_Load(path.c_str());
  ASSERT_NE(file, nullptr);
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(file, SDL_PIXELFORMAT_RGBA32, 0);
  EXPECT_EQ(shot->w, 320);
  EXPECT_EQ(shot->h, 480);
  const auto* button = static_cast<const Uint8*>(shot->pixels) + 240 * shot->pitch + 160 * 4;
  const auto* backdrop = static_cast<const Uint8*>(shot->pixels) + 20 * shot->pitch + 20 * 4;
  EXPECT_NEAR(button[0], 0xff, 8);
  EXPECT_NEAR(button[1], 0xa0, 8);
  EXPECT_NEAR(button[2], 0x30, 8);
  EXPECT_EQ(backdrop[0], 0xff);
  SDL_FreeSurface(shot);
  SDL_FreeSurface(file);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace zoo
