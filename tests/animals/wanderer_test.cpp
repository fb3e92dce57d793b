// The wandering animals: phase draws, walking and turning inside the bounds, the tap
// reaction and pausing with the app.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <set>
#include <string>

#include "animals/look_clip.h"
#include "animals/tap_reaction.h"
#include "animals/wanderer.h"
#include "platform/headless/headless_world.h"
#include "tests/harness/scripted_random.h"

namespace zoo {
namespace {

using testing::ScriptedRandom;

// Phase draws (n = int(r * 100)) and vertical draws (int(r * 3 + 1)).
constexpr double kRight = 0.99, kLeft = 0.5, kStand = 0.1;
// With these formulas 0.1 gives int(1.3) = 1, down; 0.5 gives int(2.5) = 2, up; and 0.9 gives
// int(3.7) = 3, level.
constexpr double kDown = 0.1, kUp = 0.5, kLevel = 0.9;

// The fixture runs animals on a headless world but feeds them scripted random numbers, so a test
// decides which phase comes next. A test queues the draws, runs a number of frames and compares
// exact positions and counts.
class AnimalTest : public ::testing::Test {
 protected:
  // The stage takes ownership of the animal, and the returned reference is good until removeChild.
  // Tests that loop over cases remove their animal at the end of each turn, so the next script is
  // drawn by the new animal alone.
  Wanderer& place(std::string_view className, double x = 300, double y = 400) {
    auto a = makeAnimal(rt, className);
    EXPECT_NE(a, nullptr) << className;
    a->x = x;
    a->y = y;
    return world.stage.root().add(std::move(a));
  }
  std::string look(const Wanderer& a) const { return a.k1() ? a.k1()->currentLabel() : "(none)"; }
  // Gives null when k1 is missing or its "reaction" child is not a TapReaction, so the tests
  // assert the result before reading states from it.
  TapReaction* reaction(const Wanderer& a) const {
    return a.k1() ? dynamic_cast<TapReaction*>(a.k1()->child("reaction")) : nullptr;
  }
  // The tap goes through the stage's tapObject, not straight to a handler. A failed ASSERT here
  // leaves only this helper; the calling test runs on with the failure recorded.
  void tap(Wanderer& a) { ASSERT_TRUE(world.stage.tapObject(a.zm())); }

  // The order of these three members matters: rt is built from parts of world and from random, so
  // both must be constructed before it and destroyed after it.
  HeadlessWorld world{"test.animals"};
  ScriptedRandom random;
  Runtime rt{world.stage,      world.clock,        random,   world.sound, *world.stores,
             world.extensions, world.connectivity, world.app};
};

// The cases sit on both sides of each threshold: n 0 to 30 stands, 31 to 60 walks left, 61 to 99
// walks right. For example 0.3099 gives int(30.99) = 30 and stands, while 0.31 gives 31 and walks.
TEST_F(AnimalTest, PhaseDrawThresholdsAndVerticalStep) {
  struct Case {
    double phaseDraw, verticalDraw;  // verticalDraw < 0: none is drawn
    double facingBefore;
    double moveX, moveY, facing;
    int count;
    const char* look;
  };
  const Case cases[] = {
      {0.0, -1, -1, 0, 0, -1, Wanderer::kStandPhase, kStandLook},        // n 0: stand, facing kept
      {0.3099, -1, 1, 0, 0, 1, Wanderer::kStandPhase, kStandLook},       // n 30: still standing
      {0.31, 0.0, -1, -1, 1, 1, Wanderer::kWalkPhase, kWalkLook},        // n 31: left, r 1: down
      {0.6099, 0.34, -1, -1, -1, 1, Wanderer::kWalkPhase, kWalkLook},    // n 60: left, r 2: up
      {0.61, 0.6667, 1, 1, 0, -1, Wanderer::kWalkPhase, kWalkLook},      // n 61: right, r 3: level
      {0.99999, 0.99999, 1, 1, 0, -1, Wanderer::kWalkPhase, kWalkLook},  // n 99: right, level
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "draws " << c.phaseDraw << ", " << c.verticalDraw);
    Wanderer& a = place("Ani1", 300, 400);
    // Walking cases start facing the wrong way, so a missing turn would show. Standing cases start
    // once with -1 and once with 1, as a stand must keep either.
    a.zm().scaleX = c.facingBefore;
    random.script({c.phaseDraw});
    // A stand takes one number and a walk takes two. The empty queue checked after the frame
    // proves that no scripted number was left over.
    if (c.verticalDraw >= 0) random.script({c.verticalDraw});
    world.frames(1);
    EXPECT_TRUE(random.draws.empty());
    EXPECT_EQ(a.moveX, c.moveX);
    EXPECT_EQ(a.moveY, c.moveY);
    // The frame that draws a phase also takes its first step, so the position has already moved by
    // the new moveX and moveY.
    EXPECT_EQ(a.x, 300 + c.moveX);
    EXPECT_EQ(a.y, 400 + c.moveY);
    EXPECT_EQ(a.zm().scaleX, c.facing);
    EXPECT_EQ(a.count, c.count);
    EXPECT_EQ(look(a), c.look);
    world.stage.root().removeChild(a);
  }
}

// Uses the world's own runtime and generator instead of the script. Of the 100 values of n, 39
// mean right, 30 left and 31 stand, and those are the shares expected below.
TEST_F(AnimalTest, PhaseSharesOverManyDraws) {
  constexpr int kDraws = 100'000;
  // For the share of right, one deviation is sqrt(0.39 * 0.61 / 100000), about 0.0015. The
  // vertical shares rest on some 69000 walks, where it is about 0.0018.
  constexpr double kTolerance = 0.01;  // about six standard deviations at this many draws
  world.random.reseed(20240611);
  auto made = makeAnimal(world.rt, "Gori2");
  Wanderer& a = world.stage.root().add(std::move(made));
  int right = 0, left = 0, stand = 0, down = 0, up = 0, level = 0;
  for (int i = 0; i < kDraws; ++i) {
    a.count = 0;  // draw on every step
    // The animal is put back in the middle before each step. Otherwise it could drift to a bound,
    // where the turn flips moveX after the draw and the step would be counted for the wrong side.
    a.x = 325;
    a.y = 400;
    world.frames(1);
    if (a.moveX > 0) ++right;
    if (a.moveX < 0) ++left;
    if (a.moveX == 0) ++stand;
    // Standing steps make no vertical draw, so they are left out here, and the vertical shares
    // below are divided by the walks rather than by kDraws.
    if (a.moveX != 0) (a.moveY > 0 ? down : a.moveY < 0 ? up : level)++;
  }
  const double walks = right + left;
  EXPECT_NEAR(right / double(kDraws), 0.39, kTolerance);
  EXPECT_NEAR(left / double(kDraws), 0.30, kTolerance);
  EXPECT_NEAR(stand / double(kDraws), 0.31, kTolerance);
  EXPECT_NEAR(down / walks, 1.0 / 3, kTolerance);
  EXPECT_NEAR(up / walks, 1.0 / 3, kTolerance);
  EXPECT_NEAR(level / walks, 1.0 / 3, kTolerance);
}

// A new animal has a count of 0, which makes its first step draw a phase. Its start values of
// moveX and moveY are therefore replaced before they can move it.
TEST_F(AnimalTest, FreshAnimalDrawsItsFirstPhaseOnItsFirstStepAndKeepsItForItsLength) {
  Wanderer& a = place("Kaba3", 300, 460);
  EXPECT_TRUE(a.walking());
  EXPECT_EQ(a.count, 0);
  EXPECT_EQ(a.moveX, 1);
  EXPECT_EQ(a.moveY, 1);

  random.script({kStand});
  world.frames(1);
  EXPECT_TRUE(random.draws.empty());
  EXPECT_EQ(a.x, 300);  // never took a step with the start values
  EXPECT_EQ(a.y, 460);
  EXPECT_EQ(a.count, Wanderer::kStandPhase);

  // The drawing frame sets the count and these frames bring it to 0 without a draw; the frame
  // after that draws again. A phase thus covers its length plus one step.
  world.frames(Wanderer::kStandPhase);  // counts down without drawing
  EXPECT_EQ(a.count, 0);
  EXPECT_EQ(a.x, 300);
  random.script({kRight, kDown});
  world.frames(1);
  EXPECT_EQ(a.x, 301);
  EXPECT_EQ(a.y, 461);
  EXPECT_EQ(look(a), kWalkLook);
}

// The step comes first and the check after it, against 200 to 450 across and 300 to 500 down. From
// 450 a step right gives 451, which is outside, so moveX becomes -1 and scaleX 1.
TEST_F(AnimalTest, TurnsAtTheBoundsOnlyWhenMovingOutward) {
  struct Case {
    const char* what;
    double x, y, phaseDraw, verticalDraw;
    double xAfter, yAfter, moveX, moveY, facing;
  };
  // The third case ends at 459, still outside, but is already heading inward; turning there would
  // send it out again. The fourth lands exactly on 450 and 300, which still counts as inside.
  const Case cases[] = {
      {"right edge and top: both turn", 450, 300, kRight, kUp, 451, 299, -1, 1, 1},
      {"left edge and bottom: both turn", 200, 500, kLeft, kDown, 199, 501, 1, -1, -1},
      {"outside, moving back in: no turn", 460, 290, kLeft, kDown, 459, 291, -1, 1, 1},
      {"on the bounds: no turn yet", 449, 301, kRight, kUp, 450, 300, 1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Wanderer& a = place("Ani2", c.x, c.y);
    random.script({c.phaseDraw, c.verticalDraw});
    world.frames(1);
    EXPECT_EQ(a.x, c.xAfter);
    EXPECT_EQ(a.y, c.yAfter);
    EXPECT_EQ(a.moveX, c.moveX);
    EXPECT_EQ(a.moveY, c.moveY);
    EXPECT_EQ(a.zm().scaleX, c.facing);
    EXPECT_EQ(look(a), kWalkLook);
    EXPECT_EQ(a.count, Wanderer::kWalkPhase);  // a turn leaves the phase alone
    world.frames(1);
    // The second frame shows that the turned direction is really walked: the first case goes from
    // 451 back to 450.
    EXPECT_EQ(a.x, c.xAfter + c.moveX);
    EXPECT_EQ(a.y, c.yAfter + c.moveY);
    world.stage.root().removeChild(a);
  }
}

// With moveX and moveY at 0 there is no outward movement to turn from, so an animal placed far
// outside stays there with its facing unchanged.
TEST_F(AnimalTest, StandingAnimalNeverTurnsEvenOutsideTheBounds) {
  Wanderer& a = place("Sai2", 600, 700);
  a.zm().scaleX = -1;
  random.script({kStand});
  // One frame draws the stand and the others count it down to 0. One frame more would need another
  // draw, which the script does not hold.
  world.frames(1 + Wanderer::kStandPhase);
  EXPECT_EQ(a.x, 600);
  EXPECT_EQ(a.y, 700);
  EXPECT_EQ(a.moveX, 0);
  EXPECT_EQ(a.moveY, 0);
  EXPECT_EQ(a.zm().scaleX, -1);
}

TEST_F(AnimalTest, TapStopsAWalkingAnimalUntilItsReactionEnds) {
  for (const char* cls : {"Ani1", "Kaba2"}) {
    SCOPED_TRACE(cls);
    Wanderer& a = place(cls, 300, 400);
    // The length belongs to the animal's look, so the frame counts below are worked out from it
    // rather than written as fixed numbers.
    const int length = a.look.reactionLength;
    random.script({kRight, kLevel});
    world.frames(3);
    ASSERT_EQ(a.x, 303);

    tap(a);
    EXPECT_FALSE(a.walking());
    EXPECT_EQ(look(a), kReactLook);
    TapReaction* r = reaction(a);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->totalStates(), length);
    EXPECT_EQ(&r->animal(), &a);
    EXPECT_EQ(r->parent()->parent()->parent(), &a);  // k1 -> zm -> the animal
    // The tap drops the rest of the walking phase. With the count at 0, the first step after the
    // reaction has to draw a new one.
    EXPECT_EQ(a.count, 0);

    // The reaction shows its first state in the coming frame and its last one `length` frames on.
    world.frames(length - 1);
    EXPECT_FALSE(a.walking());
    EXPECT_EQ(a.x, 303);
    world.frames(1);  // the reaction's last state lets the animal go
    EXPECT_TRUE(a.walking());
    // The frame that lets the animal go takes no step itself; walking starts again in the frame
    // after, from 303 to 302.
    EXPECT_EQ(a.x, 303);
    random.script({kLeft, kLevel});
    world.frames(1);  // a fresh phase and its look replace the reaction
    EXPECT_TRUE(random.draws.empty());
    EXPECT_EQ(look(a), kWalkLook);
    EXPECT_EQ(a.count, Wanderer::kWalkPhase);
    EXPECT_EQ(a.x, 302);
    world.stage.root().removeChild(a);
  }
}

// For most looks a tap during the reaction cuts it short, and the next frame draws a new phase.
// Ani5 is the one class whose look has tapAlwaysStops set, so there the second tap changes
// nothing.
TEST_F(AnimalTest, SecondTapDuringTheReactionResumesAtOnceExceptAni5) {
  for (const char* cls : {"Tora2", "Ani5"}) {
    SCOPED_TRACE(cls);
    const bool ignores = std::string(cls) == "Ani5";
    Wanderer& a = place(cls, 300, 400);
    const int length = a.look.reactionLength;
    random.script({kRight, kLevel});
    world.frames(1);
    tap(a);
    world.frames(5);
    tap(a);
    EXPECT_EQ(a.walking(), !ignores);
    if (!ignores) {
      random.script({kStand});
      world.frames(1);
      EXPECT_EQ(look(a), kStandLook);
      EXPECT_EQ(a.count, Wanderer::kStandPhase);
    } else {
      ASSERT_NE(reaction(a), nullptr);
      EXPECT_EQ(reaction(a)->currentState(), 5);  // runs on, not started over
      // Five frames have been played, so length - 6 more bring the reaction to state length - 1,
      // where it still holds the animal. The next frame reaches the last state and releases it.
      world.frames(length - 6);
      EXPECT_FALSE(a.walking());
      world.frames(1);
      EXPECT_TRUE(a.walking());
    }
    world.stage.root().removeChild(a);
  }
}

TEST_F(AnimalTest, TapJustAsTheReactionEndsStartsItOver) {
  // The reaction's last state and the next step fall in different frames; a tap between
  // them finds k1 still in "la" and must not leave the animal stopped for good.
  for (const char* cls : {"Kujya2", "Ani5"}) {
    SCOPED_TRACE(cls);
    Wanderer& a = place(cls, 300, 400);
    const int length = a.look.reactionLength;
    random.script({kRight, kLevel});
    world.frames(1);
    tap(a);
    // These frames play the whole reaction, so the animal is walking again but has not yet stepped
    // out of the reaction look.
    world.frames(length);
    ASSERT_TRUE(a.walking());
    tap(a);
    EXPECT_FALSE(a.walking());
    ASSERT_NE(reaction(a), nullptr);
    // No frame has run since the tap, so state 1 means the reaction was restarted. It then has to
    // play its full length again, for Ani5 as for the other class.
    EXPECT_EQ(reaction(a)->currentState(), 1);
    world.frames(length - 1);
    EXPECT_FALSE(a.walking());
    world.frames(1);
    EXPECT_TRUE(a.walking());
    world.stage.root().removeChild(a);
  }
}

// Here the animal is stopped without being in its reaction look. A tap then resumes the old phase
// instead of starting a reaction or drawing anew.
TEST_F(AnimalTest, TapWhileStoppedByTheAppWalksOnFromTheCurrentCount) {
  Wanderer& a = place("Wani1", 300, 400);
  random.script({kLeft, kLevel});
  world.frames(3);
  world.stage.appDeactivate();
  world.frames(1);  // the notification arrives with the next frame, before the step
  EXPECT_FALSE(a.walking());
  EXPECT_EQ(a.x, 297);
  world.frames(10);
  EXPECT_EQ(a.x, 297);
  const int count = a.count;

  tap(a);
  EXPECT_TRUE(a.walking());
  EXPECT_EQ(look(a), kWalkLook);
  EXPECT_EQ(a.count, count);
  // Nothing is queued in the script for this frame: the walk goes on with the direction and count
  // it had before the stop.
  world.frames(1);
  EXPECT_EQ(a.x, 296);
  EXPECT_EQ(a.count, count - 1);
}

TEST_F(AnimalTest, ComingBackFromTheBackgroundResumesATappedAnimal) {
  Wanderer& a = place("Pan3", 300, 400);
  random.script({kRight, kLevel});
  world.frames(1);
  tap(a);
  world.stage.appDeactivate();
  world.frames(2);
  EXPECT_FALSE(a.walking());
  world.stage.appActivate();
  random.script({kLeft, kLevel});
  world.frames(1);
  EXPECT_TRUE(a.walking());
  EXPECT_EQ(look(a), kWalkLook);
  // The animal stood at 301 after its first step. The activation takes effect before the step of
  // the same frame, so the new phase to the left already brings it to 300.
  EXPECT_EQ(a.x, 300);

  // Coming back again while walking keeps one step per frame.
  world.stage.appActivate();
  // If each activation added another step per frame, the next frame would carry the animal past
  // 299.
  world.stage.appActivate();
  world.frames(1);
  EXPECT_EQ(a.x, 299);
}

TEST_F(AnimalTest, SecondLookWearsItsDecorAndKeepsWhatTheAnimalIsDoing) {
  Wanderer& a = place("Ani3", 300, 400);
  random.script({kRight, kLevel});
  world.frames(1);
  // The search starts from k1() on each call, so it looks at the k1 of that moment even after the
  // look or the label has changed.
  auto decor = [&] { return a.k1()->find("motion.body.spot.decor"); };
  ASSERT_EQ(look(a), kWalkLook);
  EXPECT_EQ(decor(), nullptr);

  a.zm().gotoAndStop(2);
  EXPECT_EQ(look(a), kWalkLook);
  EXPECT_NE(decor(), nullptr);
  EXPECT_EQ(a.zm().scaleX, -1);  // still facing right

  tap(a);
  EXPECT_EQ(look(a), kReactLook);
  ASSERT_NE(reaction(a), nullptr);
  // The reaction has a body of its own, so the decor is looked up beneath the reaction and not
  // under "motion".
  EXPECT_NE(reaction(a)->find("body.spot.decor"), nullptr);
}

TEST_F(AnimalTest, EachAnimalOfAnAreaIsDrawnApartWhicheverWayItFaces) {
  // All three start at one point; their drawings (and what a tap finds) stand apart.
  struct Case {
    const char* className;
    double drawX;  // where the drawing stands from the animal's position, on screen
  };
  const Case cases[] = {{"Ani1", 0}, {"Kaba2", -90}, {"Kaba3", 90}, {"Pan2", -90}, {"Kuma3", 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    Wanderer& a = place(c.className, 300, 400);
    // Gives the spot's origin in stage coordinates. Without a spot it gives 0, which is far from
    // any expected position and fails the comparison.
    auto drawnAt = [&] {
      DisplayObject* spot = a.k1() ? a.k1()->find("motion.body.spot") : nullptr;
      double gx = 0, gy = 0;
      if (spot) spot->localToGlobal(0, 0, gx, gy);
      return gx;
    };
    // Tests a point 0.4 of the animal's size above its position. The object hit may lie deep
    // inside the drawing, so the search climbs its parents until it meets this animal's zm.
    auto tapFinds = [&](double x) {
      for (DisplayObject* o = world.stage.hitTest(x, 400 - a.look.size * 0.4); o; o = o->parent())
        if (o == &a.zm()) return true;
      return false;
    };
    random.script({kLeft, kLevel});
    world.frames(1);
    EXPECT_NEAR(drawnAt(), 299 + c.drawX, 2) << "facing left";
    EXPECT_TRUE(tapFinds(299 + c.drawX));
    random.script({kRight, kLevel});
    // Clearing the count ends the left phase at once, so the next frame takes the two numbers just
    // queued.
    a.count = 0;
    world.frames(1);
    EXPECT_EQ(a.zm().scaleX, -1);
    // Facing right mirrors zm, but the offset must keep its side: Kaba2 has to stay at 300 - 90 =
    // 210 and not swing over to 390.
    EXPECT_NEAR(drawnAt(), 300 + c.drawX, 2) << "facing right";
    EXPECT_TRUE(tapFinds(300 + c.drawX));
    // With no offset both sides are the same point, so the check that the opposite side is empty
    // has meaning only for the others.
    if (c.drawX != 0) {
      EXPECT_FALSE(tapFinds(300 - c.drawX));
    }
    world.stage.root().removeChild(a);
  }
}

TEST_F(AnimalTest, OurOwnDrawnAnimalsStepThroughTwoStridesWhileWalking) {
  Wanderer& a = place("Reo1", 300, 400);
  random.script({kRight, kLevel});
  world.frames(1);
  ASSERT_EQ(look(a), kWalkLook);
  auto picture = [&] {
    auto* pic = a.k1() ? dynamic_cast<Bitmap*>(a.k1()->find("motion.body.spot.picture")) : nullptr;
    return pic ? pic->picture : std::string("(none)");
  };
  std::set<std::string> seen;
  // The set keeps each picture once, so this checks which pictures appear within 20 frames and not
  // how long each one is shown.
  for (int i = 0; i < 20; ++i) {
    seen.insert(picture());
    world.frames(1);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"animals/lion", "animals/lion-b"}));
  // Standing shows one still picture.
  random.script({kStand});
  a.count = 0;
  world.frames(1);
  ASSERT_EQ(look(a), kStandLook);
  seen.clear();
  for (int i = 0; i < 20; ++i) {
    auto* pic = dynamic_cast<Bitmap*>(a.k1()->find("motion.body.spot.picture"));
    seen.insert(pic ? pic->picture : "(none)");
    world.frames(1);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"animals/lion"}));
}

// The names are listed by hand, apart from the table of looks. The equal sizes and a successful
// build for each name together show that the table holds no class beyond this list.
TEST(AnimalClasses, EveryClassBuildsUnderItsOwnNameWithExistingPictures) {
  const char* const names[] = {
      "Ani1",  "Kaba2",    "Kaba3",    "Ani2",     "Kujya2", "Kujya3", "Ani3",   "Kan2",  "Ani4",  "Sai2",  "Sai3",
      "Ani5",  "Tora2",    "Tora3",    "Rpan1",    "Rpan2",  "Rpan3",  "Wani1",  "Wani2", "Wani3", "Gori1", "Gori2",
      "Gori3", "Arupaka1", "Arupaka2", "Arupaka3", "Kirin1", "Kirin2", "Kirin3", "Kapi1", "Kapi2", "Kapi3", "Reo1",
      "Reo2",  "Reo3",     "Pan1",     "Pan2",     "Pan3",   "Zou1",   "Zou2",   "Zou3",  "Kuma1", "Kuma2", "Kuma3"};
  HeadlessWorld world("test.animals");
  auto exists = [](const char* picture) {
    return std::filesystem::exists(std::filesystem::path(ZOO_SOURCE_DIR) / "assets" / (std::string(picture) + ".png"));
  };
  EXPECT_EQ(std::size(names), allAnimalLooks().size());
  for (const char* cls : names) {
    SCOPED_TRACE(cls);
    auto a = makeAnimal(world.rt, cls);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, cls);
    EXPECT_TRUE(a->look.reactionLength == TapReaction::kShort || a->look.reactionLength == TapReaction::kLong);
    EXPECT_EQ(a->look.tapAlwaysStops, std::string(cls) == "Ani5");
    EXPECT_TRUE(exists(a->look.picture)) << a->look.picture;
    // Must stop the test on null, because exists() builds a std::string from the pointer.
    ASSERT_NE(a->look.decor, nullptr);
    EXPECT_TRUE(exists(a->look.decor)) << a->look.decor;
    EXPECT_TRUE(exists(a->look.mark)) << a->look.mark;
  }
  // An unknown or empty name gives null rather than some default animal.
  EXPECT_EQ(makeAnimal(world.rt, "Ani6"), nullptr);
  EXPECT_EQ(makeAnimal(world.rt, ""), nullptr);
}

}  // namespace
}  // namespace zoo
