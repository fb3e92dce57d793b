/*
 * Drives a Stage by hand on a virtual clock and checks how it routes pointer, swipe, key and app
 * events and how timers run on it. Pointer calls take effect at once, while keys and activation
 * changes wait for the next step(), so tests of those must run a frame before looking at results.
 * Handlers append to a list or raise a counter, which makes order as well as delivery visible.
 */
#include <gtest/gtest.h>

#include "engine/stage.h"
#include "engine/timer.h"
#include "platform/headless/headless_platform.h"

namespace zoo {
namespace {

struct StageFixture : ::testing::Test {
  // Must stay declared before stage, which is constructed from it: members are initialised in
  // declaration order.
  VirtualClock clock;
  Stage stage{clock};
  HandlerOwner owner;
  void frame(double ms = 1000.0 / 30) {
    clock.advance(ms);
    stage.step();
  }
};

// Bubbling goes up through parents, not across siblings: back also lies under the point (50, 50)
// but gets nothing while front is visible. The release two pixels away from the press still makes
// a click.
TEST_F(StageFixture, TapHitsTheTopmostVisibleObjectAndBubbles) {
  auto& back = stage.root().add(std::make_unique<Shape>(200, 200, 0xff0000ff, 0, "back"));
  auto& front = stage.root().add(std::make_unique<Shape>(100, 100, 0x00ff00ff, 0, "front"));
  std::vector<std::string> got;
  back.click.attach(owner, "c", [&] { got.push_back("back"); });
  front.click.attach(owner, "c", [&] { got.push_back("front"); });
  stage.root().click.attach(owner, "c", [&] { got.push_back("root"); });
  stage.doPointerDown(50, 50);
  stage.doPointerUp(52, 51);
  EXPECT_EQ(got, (std::vector<std::string>{"front", "root"}));
  front.visible = false;
  got.clear();
  stage.doPointerDown(50, 50);
  stage.doPointerUp(50, 50);
  EXPECT_EQ(got, (std::vector<std::string>{"back", "root"}));
}

// With x = 300 and scaleX = -1, screen x 250 maps to local (250 - 300) / -1 = 50, inside the
// picture's width of 100, while 350 maps to -50, outside it.
TEST_F(StageFixture, MirroredObjectsHitInTheirOwnSpace) {
  auto& holder = stage.root().add(std::make_unique<DisplayObject>("holder"));
  holder.x = 300;
  holder.scaleX = -1;
  auto& pic = holder.add(std::make_unique<Bitmap>("p", 100, 100, 0, 0, "pic"));  // spans x 200..300 on screen
  EXPECT_EQ(stage.hitTest(250, 50), &pic);
  EXPECT_EQ(stage.hitTest(350, 50), nullptr);
}

TEST_F(StageFixture, ReleaseComesBeforeTheClickAndSwipesNeedRecognition) {
  auto& btn = stage.root().add(std::make_unique<Shape>(640, 960, 0xffffffff, 0, "all"));
  std::vector<std::string> got;
  stage.mouseUp.attach(owner, "up", [&] { got.push_back("up"); });
  btn.click.attach(owner, "c", [&] { got.push_back("click"); });
  stage.swipe.attach(owner, "s", [&](int d) { got.push_back("swipe" + std::to_string(d)); });
  stage.doPointerDown(100, 100);
  stage.doPointerUp(100, 100);
  stage.doPointerDown(500, 300);
  stage.doPointerUp(200, 320);  // a drag, but recognition is off
  stage.gestureRecognition = true;
  stage.doPointerDown(500, 300);
  stage.doPointerUp(200, 320);
  stage.doPointerDown(100, 300);
  stage.doPointerUp(400, 300);
  stage.doPointerDown(300, 100);
  stage.doPointerUp(320, 600);  // vertical: no swipe
  // The five gestures in turn: a tap, a drag without recognition, a drag of -300 giving swipe-1,
  // one of +300 giving swipe1, and a vertical drag. None of the drags clicks, although both ends
  // lie on the same button.
  EXPECT_EQ(got, (std::vector<std::string>{"up", "click", "up", "up", "swipe-1", "up", "swipe1", "up"}));
}

TEST_F(StageFixture, ModalOverlayTakesTheInput) {
  auto& game = stage.root().add(std::make_unique<Shape>(640, 960, 0xffffffff, 0, "game"));
  int gameTaps = 0, ups = 0;
  game.click.attach(owner, "c", [&] { ++gameTaps; });
  stage.mouseUp.attach(owner, "up", [&] { ++ups; });
  // Modal input stops before the stage's own mouseUp as well as before the objects, so neither
  // counter moves.
  stage.modal = true;
  stage.doPointerDown(10, 10);
  stage.doPointerUp(10, 10);
  EXPECT_EQ(gameTaps, 0);
  EXPECT_EQ(ups, 0);
  stage.modal = false;
  stage.doPointerDown(10, 10);
  stage.doPointerUp(10, 10);
  EXPECT_EQ(gameTaps, 1);
}

TEST_F(StageFixture, QueuedInputRunsAtTheNextStepInOrder) {
  std::vector<std::string> got;
  stage.deactivate.attach(owner, "d", [&] { got.push_back("deactivate"); });
  stage.activate.attach(owner, "a", [&] { got.push_back("activate"); });
  stage.keyDown.attach(owner, "k", [&](KeyEvent& e) {
    got.push_back("key");
    // Marking the event as handled is what keeps onUnhandledKey from being called.
    e.defaultPrevented = true;
  });
  bool unhandled = false;
  stage.onUnhandledKey = [&](Key) { unhandled = true; };
  stage.appDeactivate();
  stage.key(Key::Back);
  stage.appActivate();
  EXPECT_TRUE(got.empty());
  frame();
  EXPECT_EQ(got, (std::vector<std::string>{"deactivate", "key", "activate"}));
  EXPECT_FALSE(unhandled);
}

TEST_F(StageFixture, RepeatingTimerFiresOncePerPeriodOnTheSteadyClock) {
  Timer t(stage, 1000);
  int ticks = 0;
  t.tick.attach(owner, "t", [&] { ++ticks; });
  t.start();
  for (int i = 0; i < 29; ++i) frame();
  EXPECT_EQ(ticks, 0);
  frame();  // 30 frames: 1000 ms
  EXPECT_EQ(ticks, 1);
  clock.shiftWall(-3'600'000);  // the wall clock set back does not stop the tick
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(ticks, 3);
  frame(2500);  // a long frame catches up on every period it covered
  // 90 short frames make 3000 ms and three ticks; the long one reaches 5500 ms, passing 4000 and
  // 5000, so two more ticks come in a single step.
  EXPECT_EQ(ticks, 5);
  t.stop();
  frame(5000);
  EXPECT_EQ(ticks, 5);
}

}  // namespace
}  // namespace zoo
