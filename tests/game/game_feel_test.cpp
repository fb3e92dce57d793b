// The game screen's own answers to the player: the video button's wait, the home page's
// badges leading to their areas, and hit areas a finger can find on a phone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "areas/area_page.h"
#include "areas/level_up_window.h"
#include "areas/tier_window.h"
#include "game/home_page.h"
#include "game/mute_toggle.h"
#include "game/nav_bar.h"
#include "game/video_button.h"
#include "kit/effects.h"
#include "kit/ui.h"
#include "tests/harness/game_harness.h"

namespace zoo {
namespace {

using testing::GameHarness;
using testing::kStartMs;

// --- The video button's wait -----------------------------------------------------------------

TEST(VideoWait, TheOffButtonCountsDownOrSaysItNeedsTheNetwork) {
  struct Case {
    const char* what;
    double stampAgoMs;  // the last bonus, this long before the start
    bool report;        // the probe answers "reachable"
    double laterMs;     // then this much wall-clock time passes
    const char* caption;
  };
  const Case cases[] = {
      {"no answer from the probe", 0, false, 0, "视频需要网络"},
      {"no answer, cool-down long over", 1e6, false, 0, "视频需要网络"},
      {"just stamped", 0, true, 0, "视频 02:30"},
      {"half a second in: whole seconds round up", 0, true, 500, "视频 02:30"},
      {"a second in", 0, true, 1000, "视频 02:29"},
      {"a minute in", 60'000, true, 0, "视频 01:30"},
      {"the last second", 149'000, true, 500, "视频 00:01"},
      {"exactly the cool-down: still off", 150'000, true, 0, "视频 00:00"},
      {"cool-down over", 150'001, true, 0, "看视频 +50,000金币"},
      {"clock set back a minute before the stamp", -60'000, true, 0, "视频 03:30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameHarness h;
    h.connectivity.autoReport.reset();
    GameScreen& g = h.bootIntoGame();
    const double now = h.clock.wallMs();
    h.save().writeReal("videocdtime", now - c.stampAgoMs);
    if (c.report) h.connectivity.report(true);
    h.clock.setWall(now + c.laterMs);
    h.stage.enterFrame.emit();
    h.stage.enterFrame.emit();
    EXPECT_EQ(g.st->homeBtn->caption(), c.caption);
  }
}

TEST(VideoWait, ATapStartsTheCountAgainFromTheFullCoolDown) {
  GameHarness h;
  h.save().writeReal("videocdtime", kStartMs - 200'000);
  GameScreen& g = h.bootIntoGame();
  h.connectivity.report(true);
  h.frames(2);
  ASSERT_EQ(g.st->homeBtn->caption(), "看视频 +50,000金币");
  ASSERT_TRUE(h.stage.tapObject(*g.st->homeBtn));
  h.frames(2);
  EXPECT_EQ(g.st->homeBtn->caption(), "视频 02:30");
  // Later reports of no connectivity change nothing: the count goes on.
  h.connectivity.report(false);
  h.seconds(10);
  EXPECT_EQ(g.st->homeBtn->caption(), "视频 02:20");
}

// --- The home page's badges ------------------------------------------------------------------

TEST(HomeBadges, ATapGlidesTheCarouselToThatAreasPage) {
  for (int area = 1; area <= 5; ++area) {
    SCOPED_TRACE(area);
    GameHarness h;
    GameScreen& g = h.bootIntoGame();
    auto* badge = g.level1->child("badge" + std::to_string(area));
    ASSERT_NE(badge, nullptr);
    const int clicks = h.sound.effectCount(ui::kClickSound);
    ASSERT_TRUE(h.stage.tapObject(*badge));
    EXPECT_EQ(g.p, area + 1);
    EXPECT_EQ(h.sound.effectCount(ui::kClickSound), clicks + 1);
    EXPECT_TRUE(fx::popping(*badge));
    for (int i = 0; i < 200 && g.easing(); ++i) h.frames(1);
    EXPECT_EQ(g.st->currentState(), area + 1);
    EXPECT_DOUBLE_EQ(g.page(area + 1)->x, 0);
    // One page change for the bar's count, however far the glide: the bar enters one state.
    EXPECT_EQ(g.st->i, 2);
  }
}

TEST(HomeBadges, TapsDoNothingWhileTheGameIsPausedAndAgainAfter) {
  GameHarness h;
  GameScreen& g = h.bootIntoGame();
  DisplayObject& badge = *g.level1->child("badge3");
  h.stage.appDeactivate();
  h.frames(1);
  ASSERT_TRUE(h.stage.tapObject(badge));
  EXPECT_EQ(g.p, 1);
  h.stage.appActivate();
  h.frames(1);
  ASSERT_TRUE(h.stage.tapObject(badge));
  EXPECT_EQ(g.p, 4);
}

// --- Hit areas a finger finds ----------------------------------------------------------------

// 390 CSS px show the 640-wide stage, so 44 CSS px are about 72 stage units.
constexpr double kFinger = 44.0 * 640 / 390;

TEST(HitAreas, SmallButtonsTakeTapsAFingerWideAroundTheirMiddle) {
  GameHarness h;
  GameScreen& g = h.bootIntoGame();
  AreaPage& area1 = *g.areaPage(1);
  struct Case {
    const char* what;
    std::function<DisplayObject*()> get;
    std::function<void()> prepare;
  };
  const Case cases[] = {
      {"help ❓", [&] { return static_cast<DisplayObject*>(g.level1->help_btn); }, [] {}},
      {"mute", [&] { return static_cast<DisplayObject*>(g.level1->myuBtn); }, [] {}},
      {"next page ▶", [&] { return static_cast<DisplayObject*>(g.st->leftBtn); }, [] {}},
      {"video", [&] { return static_cast<DisplayObject*>(g.st->homeBtn); }, [] {}},
      {"previous page ◀", [&] { return static_cast<DisplayObject*>(g.st->rightBtn); },
       [&] {
         g.nextPage();
         for (int i = 0; i < 200 && g.easing(); ++i) h.frames(1);
       }},
      {"关闭 of the level window", [&] { return static_cast<DisplayObject*>(area1.winLev->cmwind_btn); },
       [&] {
         h.stage.tapObject(*area1.levupBtn);
         h.frames(2);
       }},
      {"关闭 of the tier window", [&] { return static_cast<DisplayObject*>(area1.winBer->cmwind_btn); },
       [&] {
         h.stage.tapObject(*area1.winLev->cmwind_btn);
         h.stage.tapObject(*area1.berupBtn);
         h.frames(2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    DisplayObject* o = c.get();
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->onScreen());
    ASSERT_TRUE(o->hasHitArea());
    EXPECT_GE(o->hitArea().w, kFinger);
    EXPECT_GE(o->hitArea().h, kFinger);
    // A finger's reach round the middle lands on the button, beyond its drawing.
    double cx, cy;
    const Rect& r = o->hitArea();
    o->localToGlobal(r.x + r.w / 2, r.y + r.h / 2, cx, cy);
    for (auto [dx, dy] :
         {std::pair{0.0, -kFinger / 2 + 1}, {0.0, kFinger / 2 - 1}, {-kFinger / 2 + 1, 0.0}, {kFinger / 2 - 1, 0.0}}) {
      DisplayObject* hit = h.stage.hitTest(cx + dx, cy + dy);
      bool onIt = false;
      for (DisplayObject* p = hit; p; p = p->parent()) onIt = onIt || p == o;
      EXPECT_TRUE(onIt) << dx << "," << dy;
    }
  }
}

}  // namespace
}  // namespace zoo
