/*
 * Checks what the home page shows and plays: the read-out texts, the staging of road and gate, the
 * mute toggle and the music. The page holds no totals of its own but reads them from the game
 * screen, once per frame through readOut while it is not paused. Tests therefore set fields on the
 * screen and then either call readOut directly or run a frame. Road and gate differ, as they are
 * chosen once from the total loaded at the start. The mute setting lives in the save record, which
 * the toggle reads at each tap.
 */
#include <gtest/gtest.h>

#include "areas/area_page.h"
#include "engine/display.h"
#include "game/home_page.h"
#include "game/mute_toggle.h"
#include "record/memory_store.h"
#include "tests/harness/game_harness.h"

namespace zoo {
namespace {

using testing::GameHarness;

TEST(HomePage, ReadOutsFollowTheGameScreen) {
  struct Case {
    double gest, rate;
    bool cflag;
    int ki;
    const char* visitors;
    const char* missing;
    const char* days;
    const char* rateText;
    int mk;
  };
  // Visitors are rounded to the nearest whole, but the missing number is rounded down: 123.4 shows
  // 123 and leaves 9,999,999,876.6, shown as ...876. Past the goal, -0.5 becomes -1 for the same
  // reason. The rate keeps at most two decimals, so 0.004 shows 0 and 0.005 shows 0.01. mk does
  // not follow the rounded text: 10,000.5 is shown as 10,001 but stays in state 4, while a true
  // 10,001 gives state 1. With cflag set, fixed texts replace the missing number and the days,
  // whatever ki holds.
  const Case cases[] = {
      {123.4, 0, false, 7, "到场者123人", "还有9,999,999,876人", "距离期限还有7日", "0人/秒", 4},
      {123.6, 0.004, false, 3, "到场者124人", "还有9,999,999,876人", "距离期限还有3日", "0人/秒", 4},
      {10'000, 0.005, false, 1, "到场者10,000人", "还有9,999,990,000人", "距离期限还有1日", "0.01人/秒", 4},
      {10'000.5, 1234.567, false, 1, "到场者10,001人", "还有9,999,989,999人", "距离期限还有1日", "1,234.57人/秒", 4},
      {10'001, 12, false, 1, "到场者10,001人", "还有9,999,989,999人", "距离期限还有1日", "12人/秒", 1},
      {100'000, 0.5, false, 1, "到场者100,000人", "还有9,999,900,000人", "距离期限还有1日", "0.5人/秒", 1},
      {1'000'000, 0, false, 1, "到场者1,000,000人", "还有9,999,000,000人", "距离期限还有1日", "0人/秒", 2},
      {3'000'000'000.0, 0, false, 1, "到场者3,000,000,000人", "还有7,000,000,000人", "距离期限还有1日", "0人/秒", 3},
      {9'999'999'999.0, 0, false, 1, "到场者9,999,999,999人", "还有1人", "距离期限还有1日", "0人/秒", 3},
      {10'000'000'000.5, 0, false, 0, "到场者10,000,000,001人", "还有-1人", "距离期限还有0日", "0人/秒", 3},
      {10'000'001'234.0, 0, false, 0, "到场者10,000,001,234人", "还有-1,234人", "距离期限还有0日", "0人/秒", 3},
      {5, 0, true, -3, "到场者5人", "达成", "完成任务", "0人/秒", 4},
  };
  GameHarness h;
  GameScreen& g = h.bootIntoGame();
  HomePage& home = *g.level1;
  for (const auto& c : cases) {
    g.gest = c.gest;
    g.count = c.rate;
    g.cflag = c.cflag;
    g.ki = c.ki;
    home.readOut();
    EXPECT_EQ(home.gestTextField->text, c.visitors) << c.gest;
    EXPECT_EQ(home.gestMTextField->text, c.missing) << c.gest;
    EXPECT_EQ(home.kiTextField->text, c.days) << c.gest;
    EXPECT_EQ(home.secTextField->text, c.rateText) << c.rate;
    EXPECT_EQ(home.mk->currentState(), c.mk) << c.gest;
  }
}

TEST(HomePage, RoadAndGateAreStagedOnceAtTheStart) {
  struct Case {
    double gest;
    int road, mon;
  };
  // The cases sit on both sides of each limit: the gate changes at 100,000 and 5,000,000, the road
  // at 1,000,000 and 5,000,000. 99,999.9 still counts as below, so the total is compared without
  // rounding.
  const Case cases[] = {{99'999.9, 1, 1},  {100'000, 1, 2},   {999'999, 1, 2},
                        {1'000'000, 2, 2}, {4'999'999, 2, 2}, {5'000'000, 3, 3}};
  for (const auto& c : cases) {
    GameHarness h;
    auto so = h.save();
    // Without a saved level for area 1 the stored gest would be ignored and the stages would be
    // chosen for 0 visitors.
    so.writeInt("ani1Lv", 1);
    so.writeReal("gest", c.gest);
    so.writeReal("coin", 0);
    so.writeInt("oldtime", h.nowSeconds());
    so.writeInt("tim4", h.nowSeconds());
    GameScreen& g = h.bootIntoGame();
    EXPECT_EQ(g.level1->road->currentState(), c.road) << c.gest;
    EXPECT_EQ(g.level1->mon->currentState(), c.mon) << c.gest;
    // This total is beyond the last limit, so restaging during play would show as state 3 in the
    // earlier cases.
    g.gest = 10'000'000;
    h.frames(2);
    EXPECT_EQ(g.level1->road->currentState(), c.road) << "not restaged during play";
  }
}

TEST(HomePage, PausedReadOutKeepsItsTextAndUnpauseNeverDoublesIt) {
  GameHarness h;
  GameScreen& g = h.bootIntoGame();
  HomePage& home = *g.level1;
  // One frame fills the text before the pause, so there is a known value to compare with.
  h.frames(1);
  const std::string shown = home.gestTextField->text;
  home.Pause();
  g.gest = 5555;
  h.frames(1);
  EXPECT_EQ(home.gestTextField->text, shown);
  home.unPause();
  // The second call finds the read-out already running and must leave it working as before.
  home.unPause();
  EXPECT_EQ(h.stage.enterFrame.attached(home, "readOut"), true);
  h.frames(1);
  EXPECT_EQ(home.gestTextField->text, "到场者5,555人");
}

TEST(Sound, TheToggleReadsTheStoredSettingAndWritesItOut) {
  GameHarness h;
  GameScreen& g = h.bootIntoGame();
  auto& store = static_cast<MemoryStore&>(h.record());
  MuteToggle& toggle = *g.level1->myuBtn;
  EXPECT_EQ(toggle.currentState(), MuteToggle::kSoundOn);
  EXPECT_EQ(h.sound.volume(), 0.5);
  const int flushes = store.flushCount();
  ASSERT_TRUE(h.stage.tapObject(toggle));
  EXPECT_TRUE(h.save().readBool("soundd"));
  // A tap flushes exactly once, so the setting is stored at once and does not wait for the next
  // pause.
  EXPECT_EQ(store.flushCount(), flushes + 1);
  EXPECT_EQ(toggle.currentState(), MuteToggle::kMuted);
  EXPECT_EQ(h.sound.volume(), 0);
  // The stored value decides, not the toggle's look.
  h.save().writeBool("soundd", false);
  h.stage.tapObject(toggle);
  EXPECT_TRUE(h.save().readBool("soundd"));
  EXPECT_EQ(toggle.currentState(), MuteToggle::kMuted);
  h.stage.tapObject(toggle);
  EXPECT_FALSE(h.save().readBool("soundd"));
  EXPECT_EQ(h.sound.volume(), 0.5);
  EXPECT_EQ(h.sound.effectCount("ClickSE"), 0);  // the toggle has no click
}

TEST(Sound, AMutedPlayerStartsMuted) {
  GameHarness h;
  // The setting has to be in the record before booting, because the toggle and the volume take it
  // up at the start.
  h.save().writeBool("soundd", true);
  GameScreen& g = h.bootIntoGame();
  EXPECT_EQ(g.level1->myuBtn->currentState(), MuteToggle::kMuted);
  EXPECT_EQ(h.sound.volume(), 0);
}

TEST(Music, StartsWithTheScreenStopsAtPauseAndIsNotRestarted) {
  GameHarness h;
  h.bootIntoGame();
  ASSERT_EQ(h.sound.music().size(), 1u);
  EXPECT_EQ(h.sound.music()[0].file, "bgm5.mp3");
  EXPECT_EQ(h.sound.music()[0].loops, 10);
  EXPECT_TRUE(h.sound.musicPlaying());
  h.stage.deactivate.emit();
  EXPECT_FALSE(h.sound.musicPlaying());
  h.stage.activate.emit();
  h.frames(2);
  EXPECT_FALSE(h.sound.musicPlaying());
  // music() keeps a record of each start, so a size still at 1 shows that returning to the game
  // did not begin the music again.
  EXPECT_EQ(h.sound.music().size(), 1u);
}

// Ten plays of 30 s end at 300 s. The checks at 295 s and 305 s lie on either side of that point.
TEST(Music, TenPlaysThenSilence) {
  GameHarness h;
  h.bootIntoGame();
  h.seconds(30.0 * 10 - 5);  // the recorded music lasts 30 s a play
  EXPECT_TRUE(h.sound.musicPlaying());
  h.seconds(10);
  EXPECT_FALSE(h.sound.musicPlaying());
}

}  // namespace
}  // namespace zoo
