// The game saves while it is played, not only when it is paused: a checkpoint at least every
// 30 seconds of play and right after every purchase and video bonus, each one write-out of
// what the pause writes. A run that ends without a pause (a kill, a crash, a lost display)
// then loses at most the play since the last checkpoint, and the next start counts the time
// after it as time away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "areas/area_page.h"
#include "areas/level_up_window.h"
#include "areas/tier_window.h"
#include "game/nav_bar.h"
#include "game/save_notice.h"
#include "game/video_button.h"
#include "kit/ui.h"
#include "record/memory_store.h"
#include "save/save_keys.h"
#include "tests/harness/game_harness.h"

namespace zoo {
namespace {

using testing::GameHarness;
using testing::kStartMs;

MemoryStore& memoryOf(GameHarness& h) { return static_cast<MemoryStore&>(h.record()); }

// A record as the next run finds it after this one was killed: a copy of what was written
// out last (the live record may hold writes that were never written out).
struct WrittenOut {
  std::shared_ptr<MemoryStore> last = std::make_shared<MemoryStore>();
  int count = 0;
  void watch(MemoryStore& store) {
    store.onFlush = [this](const MemoryStore& s) {
      last = std::make_shared<MemoryStore>();
      for (const auto& [key, value] : s.record()) last->set(key, value);
      ++count;
    };
  }
  SaveRecord saved() const { return SaveRecord(*last); }
};

// Starts a new run from what `written` holds, `awayMs` after `wallMs`.
std::unique_ptr<GameHarness> restartFrom(const WrittenOut& written, double wallMs) {
  auto next = std::make_unique<GameHarness>(wallMs);
  for (const auto& [key, value] : written.last->record()) next->record().set(key, value);
  next->bootIntoGame();
  return next;
}

TEST(Checkpoint, PlayIsSavedAtLeastEvery30SecondsWithoutPausingAnything) {
  GameHarness h;
  GameScreen& g = h.bootIntoGame();
  WrittenOut written;
  written.watch(memoryOf(h));
  // Every second for five minutes of play, the last write-out is never 30 s behind.
  for (int s = 1; s <= 300; ++s) {
    h.seconds(1);
    if (written.count == 0) {
      ASSERT_LT(s, 30) << "no checkpoint in the first 30 s";
      continue;
    }
    const SaveRecord saved = written.saved();
    ASSERT_GE(saved.readInt("tim4"), h.nowSeconds() - 30) << s;
  }
  EXPECT_GE(written.count, 10);
  EXPECT_LE(written.count, 13);  // about every 25 s, not every frame
  // Nothing was paused: the frame rule and the buttons still run.
  EXPECT_FALSE(g.paused());
  EXPECT_TRUE(h.stage.enterFrame.attached(g, "displayListDepthOrder"));
  // And the write-out holds what the pause writes, as the game held it then.
  const SaveRecord saved = written.saved();
  EXPECT_TRUE(saved.has("gest") && saved.has("coin"));
  for (int n = 1; n <= kAreaCount; ++n) {
    EXPECT_EQ(saved.readInt(areaLevelKey(n)), g.areaPage(n)->aniLv) << n;
    EXPECT_EQ(saved.readInt(areaTierKey(n)), g.areaPage(n)->aniBer) << n;
  }
}

TEST(Checkpoint, NothingIsWrittenWhilePausedSoTheTimeAwayStillCounts) {
  GameHarness h;
  GameScreen& g = h.bootIntoGame();
  h.seconds(40);
  h.stage.deactivate.emit();
  const std::int64_t pausedAt = h.save().readInt("tim4");
  h.seconds(120);  // the tick goes on while paused; the frame rule does not
  h.stage.focusLost.emit();
  h.frames(1);
  EXPECT_EQ(h.save().readInt("tim4"), pausedAt);
  const double before = g.gest;
  h.stage.activate.emit();
  // 3.1 visitors a second for 120 s, at one thirtieth: the pause time was kept.
  EXPECT_EQ(g.gest - before, std::trunc(g.count * 120 / 30));
}

TEST(Checkpoint, TheWindowLosingTheFocusSavesAtOnce) {
  GameHarness h;
  GameScreen& g = h.bootIntoGame();
  h.seconds(10);
  g.coin = 123'450;
  const int flushes = memoryOf(h).flushCount();
  h.stage.focusLost.emit();
  EXPECT_EQ(memoryOf(h).flushCount(), flushes + 1);
  EXPECT_EQ(h.save().readReal("coin"), 123'450);
  EXPECT_EQ(h.save().readInt("tim4"), h.nowSeconds());
  EXPECT_FALSE(g.paused());
}

// Buying levels, then taking a video bonus, then a kill kept the spent coins but not the
// levels: the bonus wrote the coins, and the levels waited for a pause that never came.
TEST(Checkpoint, PurchasesAndTheBonusReachTheRecordWholeBeforeAKill) {
  GameHarness h;
  h.save().writeReal("videocdtime", kStartMs - 200'000);
  GameScreen& g = h.bootIntoGame();
  WrittenOut written;
  written.watch(memoryOf(h));
  AreaPage& area1 = *g.areaPage(1);
  AreaPage& area6 = *g.areaPage(6);
  g.coin = 1'000'000;

  struct Step {
    const char* what;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"three levels of area 1",
       [&] {
         ASSERT_TRUE(h.stage.tapObject(*area1.levupBtn));
         for (int i = 0; i < 3; ++i) ASSERT_TRUE(h.stage.tapObject(*area1.winLev->bayBtn));
         ASSERT_TRUE(h.stage.tapObject(*area1.winLev->cmwind_btn));
       }},
      {"the first animal of area 6",
       [&] {
         ASSERT_TRUE(h.stage.tapObject(*area6.tuikaBtn));
         ASSERT_TRUE(h.stage.tapObject(*area6.winBer->bayBtn));
       }},
      {"a video bonus",
       [&] {
         h.connectivity.report(true);
         h.frames(2);
         ASSERT_TRUE(g.videobtnisok);
         ASSERT_TRUE(h.stage.tapObject(*g.st->homeBtn));
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const int before = written.count;
    step.act();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(written.count, before);
    // Killed right here: the next run starts with everything bought so far.
    const SaveRecord saved = written.saved();
    EXPECT_EQ(saved.readReal("coin"), g.coin);
    EXPECT_EQ(saved.readInt("ani1Lv"), area1.aniLv);
    EXPECT_EQ(saved.readReal("ani1coin"), area1.winLev->price);
    EXPECT_EQ(saved.readInt("ani6Lv"), area6.aniLv);
    EXPECT_EQ(saved.readInt("ani6ber"), area6.aniBer);
  }
  EXPECT_EQ(area1.aniLv, 4);
  EXPECT_EQ(area6.aniBer, 1);
  // One write-out per purchase, with the price, coins and level together.
  EXPECT_EQ(written.count, 5);

  auto next = restartFrom(written, h.clock.wallMs());
  GameScreen& again = *next->game();
  EXPECT_EQ(again.areaPage(1)->aniLv, 4);
  EXPECT_EQ(again.areaPage(6)->aniBer, 1);
  EXPECT_EQ(again.coin, g.coin);
}

TEST(Checkpoint, TheTimeAfterTheLastCheckpointCountsAsTimeAwayAtTheNextStart) {
  GameHarness h;
  GameScreen& g = h.bootIntoGame();
  WrittenOut written;
  written.watch(memoryOf(h));
  h.seconds(100);  // killed 100 s in: the last checkpoint is a few seconds old
  const std::int64_t lastSaved = written.saved().readInt("tim4");
  ASSERT_GE(lastSaved, h.nowSeconds() - 30);
  const double savedGest = written.saved().readReal("gest");
  // The next start, an hour later: the hour and the seconds since the checkpoint, at 1/30.
  auto next = restartFrom(written, h.clock.wallMs() + 3'600'000);
  const GameScreen& again = *next->game();
  EXPECT_EQ(again.oldt5, next->nowSeconds() - lastSaved);
  EXPECT_GT(again.oldt5, 3600);
  EXPECT_EQ(again.addgset, std::trunc(again.count * static_cast<double>(again.oldt5) / 30));
  EXPECT_EQ(again.gest, savedGest + again.addgset);
  (void)g;
}

TEST(SaveNoticeOnStage, ShowsWhileSavesFailAndSaysWhenTheyWorkAgain) {
  GameHarness h;
  GameScreen& g = h.bootIntoGame();
  ASSERT_NE(g.saveNotice, nullptr);
  EXPECT_EQ(g.saveNotice->currentState(), SaveNotice::kHidden);
  memoryOf(h).setFlushFails(true);  // a full disk, a read-only folder
  h.seconds(30);
  EXPECT_TRUE(g.saveNotice->failing());
  EXPECT_TRUE(g.saveNotice->onScreen());
  h.seconds(30);
  EXPECT_TRUE(g.saveNotice->failing()) << "shown for as long as saves fail";
  memoryOf(h).setFlushFails(false);
  h.stage.focusLost.emit();
  EXPECT_EQ(g.saveNotice->currentState(), SaveNotice::kBackFirst);
  h.seconds(1);
  EXPECT_GT(g.saveNotice->currentState(), SaveNotice::kBackFirst);
  h.seconds(3);
  EXPECT_EQ(g.saveNotice->currentState(), SaveNotice::kHidden);
  // A tap goes through it to the page below.
  EXPECT_EQ(h.stage.hitTest(SaveNotice::kX + 100, SaveNotice::kY + 30) == g.saveNotice, false);
}

// The wall clock the game reads is kept to 1970 .. 9999, the range of the record's second
// counts: beyond it oldtime no longer read back (a new seven days at every start), tim4 went
// negative, and a clock of 1e300 ms overflowed the conversions to whole seconds.
TEST(ClockRange, AClockOutOfRangeReadsAsItsEndAndTheGameGoesOn) {
  struct Case {
    const char* what;
    double wallMs;
    std::int64_t seconds;  // as the game reads it
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"year 10000", 253'402'300'800'000.0, 253'402'300'799},
      {"1e300 ms", 1e300, 253'402'300'799},
      {"infinity", std::numeric_limits<double>::infinity(), 253'402'300'799},
      {"1969", -86'400'000.0, 1},
      {"NaN", nan, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameHarness h(c.wallMs);
    GameScreen& g = h.bootIntoGame();
    EXPECT_EQ(g.nowSeconds(), c.seconds);
    EXPECT_EQ(h.save().readInt("oldtime"), c.seconds) << "read back within its range";
    h.seconds(30);
    h.stage.deactivate.emit();
    EXPECT_EQ(h.save().readInt("tim4"), c.seconds);
    EXPECT_EQ(g.ki, 7);
    // The next start continues the same game instead of starting seven new days.
    GameHarness next(c.wallMs);
    for (const std::string& key : h.record().keys()) next.record().set(key, *h.record().get(key));
    GameScreen& again = next.bootIntoGame();
    EXPECT_EQ(again.oldt1, c.seconds);
    EXPECT_EQ(again.areaPage(1)->aniLv, 1);
  }
}

// A loaded value the game could never have written reads as absent, as NaN already did.
TEST(ReadingTheRecord, OutOfRangeValuesReadAsAbsent) {
  struct Case {
    const char* what;
    const char* key;
    StoreValue stored;
    double coin;     // the game screen's coins after start
    int area1Level;  // area 1's level after start
    double price;    // area 1's level-up price when its window opens
  };
  const double kFirstPrice = 60;
  const Case cases[] = {
      {"a fractional coin total", "coin", 1200.5, GameScreen::kStartCoins, 5, 88},
      {"a negative coin total: its absolute value", "coin", -1200.0, 1200, 5, 88},
      // Area 1 without a level: no saved game, so the new game's coins too.
      {"a level beyond every finite price", "ani1Lv", std::int64_t{highestAreaLevel(1) + 1}, GameScreen::kStartCoins, 1,
       kFirstPrice},
      {"the highest level is kept", "ani1Lv", std::int64_t{highestAreaLevel(1)}, 1200, highestAreaLevel(1), -1},
      {"a price below the first price", "ani1coin", 59.0, 1200, 5, 88},
      {"a fractional price", "ani1coin", 100.5, 1200, 5, 88},
      {"a negative price: its absolute value", "ani1coin", -95.0, 1200, 5, 95},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameHarness h;
    auto so = h.save();
    so.writeInt("oldtime", h.nowSeconds() - 60);
    so.writeInt("tim4", h.nowSeconds());
    so.writeInt("ani1Lv", 5);
    so.writeInt("ani1ber", 1);
    so.writeReal("gest", 10);
    so.writeReal("coin", 1200);
    so.writeReal("ani1coin", 88);
    h.record().set(c.key, c.stored);
    GameScreen& g = h.bootIntoGame();
    const double credited = GameScreen::kCoinsPerVisitor * g.addgset;
    EXPECT_EQ(g.coin - credited, c.coin);
    EXPECT_EQ(g.areaPage(1)->aniLv, c.area1Level);
    if (c.price < 0) continue;
    AreaPage& page = *g.areaPage(1);
    ASSERT_TRUE(h.stage.tapObject(*page.levupBtn));
    // An unusable stored price is rebuilt from the levels bought: 60, 66, 73, 80, 88.
    EXPECT_EQ(page.winLev->price, c.price);
  }
}

}  // namespace
}  // namespace zoo
