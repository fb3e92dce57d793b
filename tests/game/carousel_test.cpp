/*
 * Plays the sixteen-page carousel through the full game harness and checks which page is current,
 * where the pages stand and what a page change sets off. A swipe or arrow tap changes the page
 * number p, the bar st follows by entering the state of that number, and the pages ease towards
 * their places over the next frames. Tests that need pages at rest call settle(); the others look
 * at the first frames on purpose.
 */
#include <gtest/gtest.h>

#include "app/info_panel.h"
#include "areas/area_page.h"
#include "areas/level_up_window.h"
#include "areas/tier_window.h"
#include "game/home_page.h"
#include "game/nav_bar.h"
#include "kit/ui.h"
#include "tests/harness/game_harness.h"

namespace zoo {
namespace {

using testing::GameHarness;

struct Carousel : ::testing::Test {
  GameHarness h;
  GameScreen* g = nullptr;
  void SetUp() override { g = &h.bootIntoGame(); }
  // Direction -1 asks for the next page and 1 for the previous one.
  void swipe(int dir, int frames = 1) {
    h.stage.doSwipe(dir);
    h.frames(frames);
  }
  // Runs frames until the pages rest.
  void settle() {
    // The limit of 200 frames keeps a page that never comes to rest from hanging the test.
    for (int i = 0; i < 200 && g->easing(); ++i) h.frames(1);
  }
};

TEST_F(Carousel, StartsOnTheHomePageWithThePagesInARow) {
  EXPECT_EQ(g->p, 1);
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(g->page(k)->x, 720.0 * (k - 1)) << k;
  EXPECT_EQ(g->st->currentState(), 1);
  EXPECT_EQ(g->st->i, 1);
  // rightBtn requests the previous page, so it is hidden on page 1; leftBtn requests the next and
  // is hidden on page 16.
  EXPECT_FALSE(g->st->rightBtn->visible);
  EXPECT_TRUE(g->st->leftBtn->visible);
}

TEST_F(Carousel, EachFrameCoversATenthOfTheWayAndThePagesFollowRigidly) {
  swipe(-1);
  EXPECT_EQ(g->p, 2);
  // The target is -720, so the first frame moves 720 / 10 = 72. The second covers a tenth of the
  // remaining 648, ending at -136.8.
  EXPECT_DOUBLE_EQ(g->level1->x, -72);
  EXPECT_DOUBLE_EQ(g->page(2)->x, 648);
  EXPECT_EQ(g->st->currentState(), 2);
  h.frames(1);
  EXPECT_DOUBLE_EQ(g->level1->x, -72 + (-720 + 72) / 10.0);
  settle();
  EXPECT_FALSE(g->easing());
  EXPECT_EQ(g->page(2)->x, 0);
  EXPECT_EQ(g->page(16)->x, 720.0 * 14);
}

TEST_F(Carousel, RequestsBeyondEitherEndChangeNothingAndAreNotCounted) {
  swipe(1);  // previous on page 1
  EXPECT_EQ(g->p, 1);
  EXPECT_EQ(g->st->i, 1);
  EXPECT_FALSE(g->easing());
  for (int k = 2; k <= 16; ++k) {
    swipe(-1);
    settle();
  }
  EXPECT_EQ(g->p, 16);
  EXPECT_FALSE(g->st->leftBtn->visible);
  EXPECT_TRUE(g->st->rightBtn->visible);
  const int counted = g->st->i;
  swipe(-1);  // next on page 16
  EXPECT_EQ(g->p, 16);
  EXPECT_EQ(g->st->i, counted);
  EXPECT_EQ(g->page(16)->x, 0);
}

TEST_F(Carousel, SeveralRequestsBeforeAFrameJumpStraightToTheLastPage) {
  h.stage.doSwipe(-1);
  h.stage.doSwipe(-1);
  h.stage.doSwipe(-1);
  h.frames(1);
  EXPECT_EQ(g->p, 4);
  EXPECT_EQ(g->st->currentState(), 4);
  // The count was 1 after the start; states 2 and 3 were skipped, so three requests add one.
  EXPECT_EQ(g->st->i, 2);  // only the state entered is counted
}

TEST_F(Carousel, ArrowsRequestPagesWithAClick) {
  const int clicks = h.sound.effectCount("ClickSE");
  ASSERT_TRUE(h.stage.tapObject(*g->st->leftBtn));
  h.frames(1);
  EXPECT_EQ(g->p, 2);
  ASSERT_TRUE(h.stage.tapObject(*g->st->rightBtn));
  h.frames(1);
  EXPECT_EQ(g->p, 1);
  EXPECT_EQ(h.sound.effectCount("ClickSE"), clicks + 2);
}

TEST_F(Carousel, TheTipPanelComesWithThe19thPageChangeThenEvery20th) {
  InfoPanel& tip = *h.root->cm1;
  for (int change = 1; change <= 39; ++change) {
    // Alternates between pages 1 and 2, because a request beyond an end would not count as a
    // change. The panel's total is then 0 up to change 18, 1 from 19 to 38 and 2 at 39.
    swipe(change % 2 ? -1 : 1);
    EXPECT_EQ(tip.timesShown(), change >= 39 ? 2 : (change >= 19 ? 1 : 0)) << change;
  }
}

TEST_F(Carousel, WindowsLeftOpenOnANeighbourCloseWhenAPageComesIntoView) {
  // Page 5 is area 4. Open its level-up window, then bring pages 4, 5 and 6 into view.
  AreaPage& area4 = *g->areaPage(4);
  // Steps one page per frame without waiting for the pages to rest. Page numbers run one ahead of
  // area numbers, so page 5 holds area 4.
  auto goTo = [&](int page) {
    while (g->p < page) swipe(-1);
    while (g->p > page) swipe(1);
  };
  goTo(5);
  area4.winLev->gotoAndStop(2);
  ASSERT_TRUE(area4.winLev->flag);
  goTo(6);
  EXPECT_FALSE(area4.winLev->flag) << "closed from page 6";
  goTo(5);
  area4.winBer->gotoAndStop(2);
  goTo(4);
  EXPECT_FALSE(area4.winBer->flag) << "closed from page 4";
  goTo(5);
  area4.winLev->gotoAndStop(2);
  swipe(1);
  swipe(-1);  // back on 5 with the window open again: the page in view keeps it
  area4.winLev->gotoAndStop(2);
  // No page change falls within these frames, so nothing should close the window.
  h.frames(3);
  EXPECT_TRUE(area4.winLev->flag);
}

TEST_F(Carousel, AReturnThroughHelpStartsAgainOnTheHomePage) {
  swipe(-1);
  swipe(-1);
  settle();
  // Going back to page 1 puts the help button in reach, and the four changes leave the count above
  // its starting value, so finding 1 at the end shows a real restart.
  swipe(1);
  swipe(1);
  settle();
  ASSERT_TRUE(h.stage.tapObject(*g->level1->help_btn));
  EXPECT_EQ(h.rootState(), "help");
  for (int i = 0; i < 6; ++i) {
    h.stage.doPointerDown(320, 480);
    h.stage.doPointerUp(320, 480);
    h.frames(1);
  }
  ASSERT_EQ(h.rootState(), "game");
  // Fetched again because g was set at boot and may no longer be the current screen.
  GameScreen& again = *h.game();
  EXPECT_EQ(again.p, 1);
  EXPECT_EQ(again.st->i, 1);
  EXPECT_EQ(again.st->currentState(), 1);
}

}  // namespace
}  // namespace zoo
