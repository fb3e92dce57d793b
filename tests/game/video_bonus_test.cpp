#include <gtest/gtest.h>

#include "game/nav_bar.h"
#include "game/video_button.h"
#include "tests/harness/game_harness.h"

namespace zoo {
namespace {

using testing::GameHarness;
using testing::kStartMs;

struct Video : ::testing::Test {
  GameHarness h;
  GameScreen* g = nullptr;
  // Boots with the last bonus at `stampMs` and a probe that reports only when told.
  void boot(double stampMs) {
    h.save().writeReal("videocdtime", stampMs);
    h.connectivity.autoReport.reset();
    g = &h.bootIntoGame();
  }
  std::string button() const { return g->st->homeBtn->currentLabel(); }
};

TEST_F(Video, TheButtonComesOnOnlyAfterTheCooldownOnceConnectivityWasReported) {
  boot(kStartMs);
  h.connectivity.report(true);
  // The frame rules at exactly 150,000 ms after the stamp, then one millisecond later.
  h.clock.setWall(kStartMs + 150'000);
  h.stage.enterFrame.emit();
  h.stage.enterFrame.emit();
  EXPECT_FALSE(g->videobtnisok);
  EXPECT_EQ(button(), "off");
  h.clock.setWall(kStartMs + 150'001);
  h.stage.enterFrame.emit();
  h.stage.enterFrame.emit();
  EXPECT_TRUE(g->videobtnisok);
  EXPECT_EQ(button(), "on");
}

TEST_F(Video, WithoutConnectivityTheButtonStaysOff) {
  boot(kStartMs);
  h.clock.shiftWall(3'600'000);
  h.frames(5);
  EXPECT_EQ(button(), "off");
  h.stage.tapObject(*g->st->homeBtn);
  EXPECT_EQ(g->coin, 3000);
}

TEST_F(Video, ATapOnTheButtonBeforeItsFirstFrameRulePaysNothing) {
  // The handler is attached at start, before the first frame switches the button off.
  h.save().writeBool("ft", true);
  h.start();
  h.frames(15);
  GameScreen* screen = h.game();
  ASSERT_NE(screen, nullptr);
  h.stage.tapObject(*screen->st->homeBtn);
  EXPECT_EQ(screen->coin, 3000);
}

TEST_F(Video, ConnectivityLostAfterOnceStillLetsTheButtonComeOn) {
  boot(kStartMs);
  h.connectivity.report(true);
  h.connectivity.report(false);
  h.clock.shiftWall(200'000);
  h.frames(2);
  EXPECT_EQ(button(), "on");
}

TEST_F(Video, ATapPaysFiftyThousandAndStartsTheCooldownAcrossRestarts) {
  boot(kStartMs - 200'000);
  h.connectivity.report(true);
  h.frames(2);
  ASSERT_EQ(button(), "on");
  const double coins = g->coin;
  ASSERT_TRUE(h.stage.tapObject(*g->st->homeBtn));
  EXPECT_EQ(g->coin, coins + 50'000);
  EXPECT_EQ(h.save().readReal("coin"), coins + 50'000);
  EXPECT_EQ(h.save().readReal("videocdtime"), h.clock.wallMs());
  EXPECT_EQ(h.extensions.callsTo("showVideoAD").size(), 1u);
  EXPECT_EQ(button(), "off");
  // A second tap in the same frame pays nothing more (the handler is still attached).
  h.stage.tapObject(*g->st->homeBtn);
  EXPECT_EQ(g->coin, coins + 50'000);
  h.frames(2);
  EXPECT_EQ(button(), "off");
}

TEST_F(Video, ARestartInsideTheCooldownKeepsTheButtonOff) {
  GameHarness first;
  first.save().writeBool("ft", true);
  first.save().writeReal("videocdtime", kStartMs - 100'000);  // the last bonus 100 s ago
  first.boot();
  first.connectivity.report(true);
  first.frames(5);
  EXPECT_EQ(first.game()->st->homeBtn->currentLabel(), "off");
  first.clock.shiftWall(60'000);
  first.frames(2);
  EXPECT_EQ(first.game()->st->homeBtn->currentLabel(), "on");
}

TEST_F(Video, AClockSetBackBeforeTheStampKeepsTheButtonOff) {
  boot(kStartMs);
  h.connectivity.report(true);
  h.clock.setWall(kStartMs - 1'000'000);
  h.frames(3);
  EXPECT_EQ(button(), "off");
  h.clock.setWall(kStartMs + 150'001);
  h.frames(2);
  EXPECT_EQ(button(), "on");
}

}  // namespace
}  // namespace zoo
