// The small self-running clips: the road walker, the variant picker and the scream picker.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <set>
#include <utility>

#include "animals/body_motion.h"
#include "animals/look_clip.h"
#include "animals/road_walker.h"
#include "animals/scream_picker.h"
#include "animals/variant_picker.h"
#include "platform/headless/headless_world.h"
#include "tests/harness/scripted_random.h"

namespace zoo {
namespace {

using testing::ScriptedRandom;

constexpr double kRight = 0.99, kLeft = 0.5, kStand = 0.1;

class AmbientTest : public ::testing::Test {
 protected:
  RoadWalker& placeWalker(double x, double y, double look = 0.0) {
    random.script({look});  // kk picks its visitor when it is built
    auto w = std::make_unique<RoadWalker>(rt);
    w->x = x;
    w->y = y;
    return world.stage.root().add(std::move(w));
  }

  HeadlessWorld world{"test.ambient"};
  ScriptedRandom random;
  Runtime rt{world.stage,      world.clock,        random,   world.sound, *world.stores,
             world.extensions, world.connectivity, world.app};
};

// A walk and a breath each show a handful of body sizes, over and over: the window keeps a
// scaled copy of the picture for each size an animal shows.
TEST_F(AmbientTest, BodyMotionShowsAFewSizesThroughItsLoop) {
  struct Case {
    BodyMotion::Kind kind;
    int states;
    std::size_t fewest, most;
  };
  for (const Case& c : {Case{BodyMotion::Kind::Walk, BodyMotion::kWalkStates, 3, 3},
                        Case{BodyMotion::Kind::Breathe, BodyMotion::kBreatheStates, 3, 7}}) {
    auto& motion =
        world.stage.root().add(std::make_unique<BodyMotion>(c.kind, std::make_unique<DisplayObject>("body")));
    std::set<std::pair<double, double>> sizes;
    for (int i = 0; i < 3 * c.states; ++i) {
      world.frames(1);
      sizes.emplace(motion.body().scaleX, motion.body().scaleY);
      EXPECT_NEAR(motion.body().scaleY, 1, 0.05);
    }
    EXPECT_GE(sizes.size(), c.fewest);
    EXPECT_LE(sizes.size(), c.most);
    world.stage.root().removeChild(motion);
  }
}

TEST_F(AmbientTest, RoadWalkerPhasesAndTurnsAtItsBounds) {
  struct Case {
    const char* what;
    double x, draw;
    double xAfter, moveX, facing;
    int count;
    const char* look;
  };
  const Case cases[] = {
      {"walks right past 1000 and turns", 1000, kRight, 1001, -1, 1, RoadWalker::kWalkPhase, kWalkLook},
      {"walks left past 0 and turns", 0, kLeft, -1, 1, -1, RoadWalker::kWalkPhase, kWalkLook},
      {"walks right inside", 500, kRight, 501, 1, -1, RoadWalker::kWalkPhase, kWalkLook},
      {"stands outside without turning", 1200, kStand, 1200, 0, 1, RoadWalker::kStandPhase, kStandLook},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoadWalker& w = placeWalker(c.x, 850);
    ASSERT_NE(w.k1(), nullptr);
    random.script({c.draw});
    world.frames(1);
    EXPECT_EQ(w.x, c.xAfter);
    EXPECT_EQ(w.y, 850);
    EXPECT_EQ(w.moveX, c.moveX);
    EXPECT_EQ(w.count, c.count);
    EXPECT_EQ(w.k1()->scaleX, c.facing);  // the look clip is mirrored, not kk
    EXPECT_EQ(w.kk().scaleX, 1);
    EXPECT_EQ(w.k1()->currentLabel(), c.look);
    world.stage.root().removeChild(w);
  }
}

TEST_F(AmbientTest, RoadWalkerNeverLeavesItsRoadLine) {
  world.random.reseed(77);
  RoadWalker& w = world.stage.root().add(std::make_unique<RoadWalker>(world.rt));
  w.x = 500;
  w.y = 870;
  double lowest = w.x, highest = w.x;
  for (int i = 0; i < 30'000; ++i) {
    world.frames(1);
    ASSERT_EQ(w.y, 870);
    lowest = std::min(lowest, w.x);
    highest = std::max(highest, w.x);
  }
  // It wanders the whole road, and a phase drawn outward takes it at most a unit or two past an end.
  EXPECT_LT(lowest, 100);
  EXPECT_GT(highest, 900);
  EXPECT_GE(lowest, RoadWalker::kLeft - 2);
  EXPECT_LE(highest, RoadWalker::kRight + 2);
}

TEST_F(AmbientTest, RoadWalkerPausesWithTheApp) {
  RoadWalker& w = placeWalker(500, 850);
  random.script({kRight});
  world.frames(2);
  EXPECT_EQ(w.x, 502);
  world.stage.appDeactivate();
  world.frames(5);
  EXPECT_FALSE(w.walking());
  EXPECT_EQ(w.x, 502);
  world.stage.appActivate();
  world.stage.appActivate();
  world.frames(1);
  EXPECT_TRUE(w.walking());
  EXPECT_EQ(w.x, 503);  // one step per frame, however often it was resumed
}

TEST_F(AmbientTest, VariantPickerShowsEachLookAboutAQuarterOfTheTimeAndStays) {
  constexpr int kSeeds = 4000;
  constexpr double kTolerance = 0.03;
  std::array<int, VariantPicker::kVariants> seen{};
  for (int seed = 1; seed <= kSeeds; ++seed) {
    SeededRandom r(static_cast<std::uint64_t>(seed));
    Runtime seeded{world.stage,      world.clock,        r,        world.sound, *world.stores,
                   world.extensions, world.connectivity, world.app};
    auto& picker = world.stage.root().add(std::make_unique<VariantPicker>(seeded, seed % 2 == 0));
    ASSERT_GE(picker.currentState(), 1);
    ASSERT_LE(picker.currentState(), VariantPicker::kVariants);
    ASSERT_EQ(picker.currentState(), picker.num + 1);
    ++seen[static_cast<size_t>(picker.currentState() - 1)];
    if (seed == 2) {
      // The look-clip version carries k1 on its look; a picker keeps its pick.
      const int state = picker.currentState();
      ASSERT_NE(picker.k1(), nullptr);
      EXPECT_EQ(picker.k1()->currentLabel(), kStandLook);
      world.frames(30);
      EXPECT_EQ(picker.currentState(), state);
    }
    world.stage.root().removeChild(picker);
  }
  for (int n : seen) EXPECT_NEAR(n / double(kSeeds), 0.25, kTolerance);
}

TEST_F(AmbientTest, ScreamPickerPlaysItsSceneAndScreamsOnceAtTheEnd) {
  struct Case {
    double draw;
    const char* label;
    int first, last;
  };
  const Case cases[] = {{0.1, "zonbi1", 1, 12}, {0.5, "zonbi2", 13, 23}, {0.9, "zonbi3", 24, 34}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const int screamsBefore = world.sound.effectCount("Scream");
    random.script({c.draw});
    auto& picker = world.stage.root().add(std::make_unique<ScreamPicker>(rt));
    EXPECT_EQ(picker.currentState(), c.first);
    EXPECT_EQ(picker.currentLabel(), c.label);
    EXPECT_TRUE(picker.isPlaying());
    world.frames(c.last - c.first);  // the first state shows for the coming frame
    EXPECT_EQ(picker.currentState(), c.last - 1);
    EXPECT_EQ(world.sound.effectCount("Scream"), screamsBefore);
    world.frames(1);
    EXPECT_EQ(picker.currentState(), c.last);
    EXPECT_EQ(world.sound.effectCount("Scream"), screamsBefore + 1);
    world.frames(40);  // it stays on its scream and does not pick again
    EXPECT_EQ(picker.currentState(), c.last);
    EXPECT_EQ(world.sound.effectCount("Scream"), screamsBefore + 1);
    world.stage.root().removeChild(picker);
  }
}

}  // namespace
}  // namespace zoo
