#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/clip.h"
#include "engine/stage.h"
#include "platform/headless/headless_platform.h"

namespace zoo {
namespace {

// A clip that writes down every state whose actions run.
class Recorder : public Clip {
 public:
  Recorder(std::vector<std::string>& log, std::string n, int states) : Clip(std::move(n), states), log_(log) {}

 protected:
  void onEnterState(int s) override { log_.push_back(name + ":" + std::to_string(s)); }

 private:
  std::vector<std::string>& log_;
};

struct ClipFixture : ::testing::Test {
  VirtualClock clock;
  Stage stage{clock};
  std::vector<std::string> log;
  Recorder& make(int states, std::string n = "c") {
    return stage.root().add(std::make_unique<Recorder>(log, std::move(n), states));
  }
  void frame() {
    clock.advance(1000.0 / 30);
    stage.step();
  }
};

TEST_F(ClipFixture, StatesClampAndReentryRunsNothing) {
  Recorder& c = make(5);
  c.setLabel(3, "la");
  struct Case {
    const char* what;
    std::function<void()> go;
    int state;
    bool ran;
  };
  const Case cases[] = {
      {"by number", [&] { c.gotoAndStop(2); }, 2, true},
      {"same state again", [&] { c.gotoAndStop(2); }, 2, false},
      {"by label", [&] { c.gotoAndStop("la"); }, 3, true},
      {"unknown label", [&] { c.gotoAndStop("nope"); }, 3, false},
      {"beyond the last", [&] { c.gotoAndStop(99); }, 5, true},
      {"below the first", [&] { c.gotoAndStop(0); }, 1, true},
      {"negative", [&] { c.gotoAndStop(-4); }, 1, false},
  };
  for (const auto& k : cases) {
    size_t before = log.size();
    k.go();
    EXPECT_EQ(c.currentState(), k.state) << k.what;
    EXPECT_EQ(log.size() > before, k.ran) << k.what;
  }
  EXPECT_EQ(c.currentLabel(), "");
  c.gotoAndStop("la");
  EXPECT_EQ(c.currentLabel(), "la");
}

TEST_F(ClipFixture, AddingAClipRunsItsFirstStateOnce) {
  Recorder& c = make(3);
  EXPECT_EQ(log, (std::vector<std::string>{"c:1"}));
  c.start();
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(ClipFixture, PlayingAdvancesOneStatePerFrameAfterTheGotoFrame) {
  Recorder& c = make(4);
  c.gotoAndPlay(2);  // shown for the rest of this frame
  frame();
  EXPECT_EQ(c.currentState(), 2);
  frame();
  EXPECT_EQ(c.currentState(), 3);
  frame();
  frame();
  EXPECT_EQ(c.currentState(), 1);  // wraps from the last
  c.stop();
  frame();
  EXPECT_EQ(c.currentState(), 1);
}

TEST_F(ClipFixture, PlacedChildrenAreCreatedAfreshAndRemovedOutsideTheirRange) {
  Recorder& parent = make(4, "p");
  int created = 0;
  parent.place(2, 3, [&] {
    ++created;
    return std::make_unique<Recorder>(log, "kid", 2);
  });
  EXPECT_EQ(parent.child("kid"), nullptr);
  parent.gotoAndStop(2);
  auto* kid = static_cast<Recorder*>(parent.child("kid"));
  ASSERT_NE(kid, nullptr);
  kid->gotoAndStop(2);
  parent.gotoAndStop(3);  // still in range: the same child, its state kept
  EXPECT_EQ(parent.child("kid"), kid);
  EXPECT_EQ(kid->currentState(), 2);
  EXPECT_EQ(created, 1);
  parent.gotoAndStop(4);
  EXPECT_EQ(parent.child("kid"), nullptr);
  EXPECT_TRUE(kid->removed());  // still allocated until the end of the frame
  parent.gotoAndStop(2);
  auto* fresh = static_cast<Recorder*>(parent.child("kid"));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->currentState(), 1);
  EXPECT_EQ(created, 2);
  // The child's first state runs before the parent's own actions of the state.
  EXPECT_EQ(log.back(), "p:2");
  EXPECT_EQ(log[log.size() - 2], "kid:1");
}

TEST_F(ClipFixture, AClipThatRemovesItselfInItsOwnActionsIsSafe) {
  // A notice's auto-close sends its parent back to the state where the notice is absent.
  Recorder& parent = make(2, "notice");
  class Closer : public Clip {
   public:
    explicit Closer(Clip& p) : Clip("closer", 3), p_(p) {}

   protected:
    void onEnterState(int s) override {
      if (s == 1) play();
      if (s == 3) p_.gotoAndStop(1);
    }

   private:
    Clip& p_;
  };
  parent.place(2, 2, [&] { return std::make_unique<Closer>(parent); });
  parent.gotoAndStop(2);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(parent.currentState(), 1);
  EXPECT_EQ(parent.child("closer"), nullptr);
}

TEST_F(ClipFixture, RemovedObjectsDropTheirHandlers) {
  Recorder& c = make(1);
  int frames = 0;
  stage.enterFrame.attach(c, "tick", [&] { ++frames; });
  frame();
  stage.root().removeChild(c);
  frame();
  EXPECT_EQ(frames, 1);
}

TEST_F(ClipFixture, DepthOrder) {
  auto& layer = stage.root().add(std::make_unique<DisplayObject>("layer"));
  auto& a = layer.add(std::make_unique<DisplayObject>("a"));
  auto& b = layer.add(std::make_unique<DisplayObject>("b"));
  auto& c = layer.add(std::make_unique<DisplayObject>("c"));
  layer.setChildIndex(c, 0);
  EXPECT_EQ(layer.childIndex(c), 0);
  EXPECT_EQ(layer.childIndex(a), 1);
  layer.bringToFront(a);
  EXPECT_EQ(layer.childAt(2), &a);
  layer.setChildIndex(b, 99);  // clamps to the top
  EXPECT_EQ(layer.childAt(2), &b);
  EXPECT_EQ(stage.root().find("layer.b"), &b);
}

// Two stages alive at once (tests hold two games side by side): each keeps its own frame count
// and its own removed objects, so stepping or building one never disturbs the other.
TEST_F(ClipFixture, TwoStagesKeepTheirOwnFramesAndRemovedObjects) {
  Recorder& c = make(5);
  frame();
  frame();
  VirtualClock otherClock;
  auto other = std::make_unique<Stage>(otherClock);  // a second stage, started later
  Recorder& o = other->root().add(std::make_unique<Recorder>(log, "o", 5));
  c.gotoAndPlay(3);  // between two steps of the first stage: shown for its coming frame
  other->step();
  frame();
  EXPECT_EQ(c.currentState(), 3);
  frame();
  EXPECT_EQ(c.currentState(), 4);

  // A removed object waits for the end of its own stage's frame, not the other stage's.
  struct Tracked : DisplayObject {
    explicit Tracked(bool& gone) : gone_(gone) {}
    ~Tracked() override { gone_ = true; }
    bool& gone_;
  };
  bool gone = false;
  auto& holder = other->root().add(std::make_unique<DisplayObject>("holder"));
  holder.add(std::make_unique<Tracked>(gone));
  other->root().removeChild(holder);
  frame();
  EXPECT_FALSE(gone);
  other->step();
  EXPECT_TRUE(gone);
  EXPECT_EQ(o.currentState(), 1);
}

// A clip entered a state before it was on any stage; once added, the state shows for the
// stage's coming frame before it plays on.
TEST_F(ClipFixture, AStateEnteredOffStageShowsForTheFrameItJoins) {
  frame();
  auto fresh = std::make_unique<Recorder>(log, "f", 5);
  fresh->gotoAndPlay(2);
  Recorder& f = stage.root().add(std::move(fresh));
  frame();
  EXPECT_EQ(f.currentState(), 2);
  frame();
  EXPECT_EQ(f.currentState(), 3);
}

// The stage advances the clips on its list of playing clips: stopping leaves it, playing again
// or being put back on the stage while playing rejoins it, and a released clip is not advanced.
TEST_F(ClipFixture, PlayingClipsJoinAndLeaveTheStagesList) {
  Recorder& c = make(9);
  c.gotoAndPlay(1);
  frame();  // the frame it was added in shows state 1
  frame();
  EXPECT_EQ(c.currentState(), 2);
  c.stop();
  frame();
  EXPECT_EQ(c.currentState(), 2);
  c.play();
  frame();
  EXPECT_EQ(c.currentState(), 3);
  std::unique_ptr<DisplayObject> held = stage.root().releaseChild(c);
  frame();
  EXPECT_EQ(c.currentState(), 3);
  stage.root().addChild(std::move(held));
  frame();
  EXPECT_EQ(c.currentState(), 4);
}

}  // namespace
}  // namespace zoo
