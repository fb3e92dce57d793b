// How an area page answers the player, played through the real game: what a purchase shows
// (coins flying, a floating gain, a swelling button) and that it leaves the game exactly as
// the purchase left it; what the page tells before a tap (level, prices, the marks, the
// guide); and the tier window's lock and top badge.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "areas/area_page.h"
#include "areas/level_up_window.h"
#include "areas/tier_window.h"
#include "balance/area_table.h"
#include "game/nav_bar.h"
#include "game/video_button.h"
#include "kit/effects.h"
#include "kit/number_text.h"
#include "kit/ui.h"
#include "save/save_keys.h"
#include "tests/harness/game_harness.h"

namespace zoo {
namespace {

using testing::GameHarness;

// Every text at or below `obj`; with `onScreenOnly`, only those that show.
void collectTexts(const DisplayObject& obj, bool onScreenOnly, std::vector<std::string>& out) {
  // Visibility is judged for each text by itself, and the walk still goes into hidden parents.
  // onScreen() therefore has to account for them.
  if (obj.kind() == DisplayObject::Kind::Text && (!onScreenOnly || obj.onScreen()))
    out.push_back(static_cast<const Text&>(obj).text);
  for (const auto& c : obj.children()) collectTexts(*c, onScreenOnly, out);
}
std::vector<std::string> shownTexts(const DisplayObject& obj) {
  std::vector<std::string> out;
  collectTexts(obj, true, out);
  return out;
}
// The whole text must match, so "60金币" is not found in a longer price such as "160金币", and "!"
// matches only a mark that is a text of its own.
bool showsText(const DisplayObject& obj, const std::string& text) {
  for (const auto& t : shownTexts(obj))
    if (t == text) return true;
  return false;
}

// A saved zoo played through the real game.
struct Zoo {
  GameHarness h;
  GameScreen* g = nullptr;

  // A saved zoo: area `area` at `level` and `tier`, with `coins`; then booted into the game.
  GameScreen& boot(int area, int level, int tier, double coins) {
    SaveRecord s = h.save();
    s.writeBool("ft", true);
    s.writeInt("ani1Lv", 1);
    // Written before the tested area's own values, so a case for area 1 replaces this level with
    // its own.
    s.writeInt("oldtime", h.nowSeconds());
    s.writeInt("tim4", h.nowSeconds());
    s.writeReal("gest", 0);
    s.writeReal("coin", coins);
    // Area 0 means that no further area is saved: the zoo then has only area 1 at level 1.
    if (area > 0) {
      s.writeInt(areaLevelKey(area), level);
      s.writeInt(areaTierKey(area), tier);
    }
    s.flush();
    g = &h.bootIntoGame();
    h.frames(1);
    return *g;
  }
  AreaPage& page(int area) { return *g->areaPage(area); }
  bool tap(DisplayObject* o) { return o && h.stage.tapObject(*o); }
  // Opens a window of `area` from its button, as the player does.
  void open(DisplayObject* button) {
    // A failed ASSERT here leaves only open(), not the test that called it, so the test goes on
    // and its own checks fail after this one.
    ASSERT_TRUE(tap(button));
    h.frames(2);
  }
};

// --- A purchase answers --------------------------------------------------------------------

TEST(GameFeel, EachPurchaseShowsCoinsAGainAndASwellAndLeavesTheGameAsBought) {
  struct Case {
    const char* what;
    int area, level, tier;
    double coins;
    bool levelWindow;  // else the tier window
    const char* gain;  // floating over the rate
    int levelAfter, tierAfter;
  };
  // A tier's gain is its multiplier, such as ×2 for tier 2. The first animal has no earlier rate
  // to multiply, so its gain is the new rate itself, 1.55.
  const Case cases[] = {
      {"a level of area 1", 1, 1, 1, 3000, true, "+2%", 2, 1},
      {"a level of area 8", 8, 5, 1, 100000, true, "+3%", 6, 1},
      {"a level of area 15", 15, 3, 2, 1e6, true, "+5%", 4, 2},
      {"tier 2 of area 1", 1, 10, 1, 3000, false, "×2", 10, 2},
      {"tier 5 of area 2", 2, 200, 4, 2e7, false, "×100", 200, 5},
      {"the first animal of area 6", 6, 0, 0, 48000, false, "+1.55人/秒", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Zoo f;
    f.boot(c.area, c.level, c.tier, c.coins);
    AreaPage& pg = f.page(c.area);
    f.open(c.levelWindow ? static_cast<DisplayObject*>(pg.levupBtn)
                         : (pg.notOpened() ? static_cast<DisplayObject*>(pg.tuikaBtn) : pg.berupBtn));
    // Both windows are handled through their shared base, so the purchase below is the same code
    // for either.
    PurchaseWindow& w = c.levelWindow ? static_cast<PurchaseWindow&>(*pg.winLev) : *pg.winBer;
    const double coinsBefore = f.g->coin;
    ASSERT_TRUE(f.tap(w.bayBtn));
    // At once: coins on their way, the gain floating, the pressed button swelling.
    EXPECT_LT(f.g->coin, coinsBefore);
    // Two effects run on the game screen, the flying coins and the floating gain. The swell is not
    // among them and is asked for separately through popping().
    EXPECT_EQ(fx::running(*f.g), 2);
    EXPECT_TRUE(showsText(*f.g, c.gain));
    // The level window stays open, so its own buy button swells. A tier purchase closes its
    // window, so the page's tier button swells instead, also after the first animal, where the add
    // button has just been hidden.
    DisplayObject* swelling = c.levelWindow ? static_cast<DisplayObject*>(w.bayBtn) : pg.berupBtn;
    EXPECT_TRUE(fx::popping(*swelling));
    // Read before any frame has run since the tap, to be compared once the swell is over.
    const double restX = swelling->x, restY = swelling->y;
    // Then all of it goes by itself, and what stays is the purchase.
    f.h.seconds(2);
    EXPECT_EQ(fx::running(*f.g), 0);
    EXPECT_FALSE(fx::popping(*swelling));
    EXPECT_FALSE(showsText(*f.g, c.gain));
    EXPECT_DOUBLE_EQ(swelling->scaleX, 1);
    EXPECT_DOUBLE_EQ(swelling->scaleY, 1);
    EXPECT_EQ(swelling->x, restX);
    EXPECT_EQ(swelling->y, restY);
    EXPECT_EQ(pg.aniLv, c.levelAfter);
    EXPECT_EQ(pg.aniBer, c.tierAfter);
  }
}

TEST(GameFeel, AFailedPurchaseShowsOnlyTheNotice) {
  Zoo z;
  // The 50 coins cover neither price: a level costs 143 at level 10 and the tier step 1,000. Level
  // 10 also puts that step on sale, so both buy buttons can be tapped.
  z.boot(1, 10, 1, 50);
  z.open(z.page(1).levupBtn);
  ASSERT_TRUE(z.tap(z.page(1).winLev->bayBtn));
  EXPECT_EQ(fx::running(*z.g), 0);
  EXPECT_FALSE(fx::popping(*z.page(1).winLev->bayBtn));
  EXPECT_EQ(z.page(1).winLev->husoku->currentState(), 2);
  // The level window has to be closed first, because the page's tier button is hidden while it is
  // open.
  ASSERT_TRUE(z.tap(z.page(1).winLev->cmwind_btn));
  z.open(z.page(1).berupBtn);
  ASSERT_TRUE(z.tap(z.page(1).winBer->bayBtn));
  EXPECT_EQ(fx::running(*z.g), 0);
}

TEST(GameFeel, QuickPurchasesSwellFromTheSameRestingPlace) {
  Zoo z;
  // Enough for all five purchases: 60 + 66 + 73 + 80 + 88 is 367.
  z.boot(1, 1, 1, 3000);
  z.open(z.page(1).levupBtn);
  ui::PressButton* buy = z.page(1).winLev->bayBtn;
  const double restX = buy->x, restY = buy->y;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(z.tap(buy));
    // Each tap arrives while the button is still enlarged. If a new swell took that position as
    // its resting place, the button would creep away with every purchase.
    z.h.frames(3);  // mid-swell
  }
  z.h.seconds(1);
  EXPECT_EQ(z.page(1).aniLv, 6);
  EXPECT_EQ(buy->x, restX);
  EXPECT_EQ(buy->y, restY);
  EXPECT_DOUBLE_EQ(buy->scaleX, 1);
}

TEST(GameFeel, TheVideoBonusFliesIntoTheCoinReadOut) {
  Zoo z;
  // Set before boot(), which writes other keys and leaves this one alone.
  z.h.save().writeReal("videocdtime", testing::kStartMs - 200'000);
  z.boot(0, 0, 0, 0);
  z.h.connectivity.report(true);
  z.h.frames(2);
  ASSERT_TRUE(z.g->videobtnisok);
  ASSERT_TRUE(z.tap(z.g->st->homeBtn));
  // The game was booted with no coins, so the total must equal the bonus exactly.
  EXPECT_EQ(z.g->coin, GameScreen::kVideoBonus);
  EXPECT_TRUE(showsText(*z.g, "+50,000金币"));
  EXPECT_EQ(fx::running(*z.g), 2);  // the coins and the amount
  z.h.seconds(2);
  EXPECT_EQ(fx::running(*z.g), 0);
  // The swell belongs to the read-out's parent, not to the text, so that is where it has to have
  // ended.
  EXPECT_FALSE(fx::popping(*z.g->coinTextField->parent()));
}

// --- The page tells what to do -------------------------------------------------------------

TEST(GameFeel, ButtonsShowTheLevelThePricesAndAMarkWhenTheCoinsCover) {
  struct Case {
    const char* what;
    int area, level, tier;
    double coins;
    std::vector<std::string> levup;  // texts on the level-up button (empty: not shown)
    bool levupMark;
    std::vector<std::string> berup;  // texts on the tier button
    bool berupMark;
  };
  // A mark needs the coins and, for a tier, also the level: level 9 shows none with 3,000 coins,
  // and at level 10 the limit lies between 999 and 1,000. In the row for area 2 at level 199, a
  // price that started at 105 and grew by a tenth per level is near 16 billion, beyond its 1e9
  // coins.
  const Case cases[] = {
      {"area 1 at level 1, coins enough", 1, 1, 1, 3000, {"集客力1", "60金币"}, true, {"集客力10以上可解锁"}, false},
      {"area 1 at level 1, no coins", 1, 1, 1, 0, {"集客力1", "60金币"}, false, {"集客力10以上可解锁"}, false},
      {"area 1 at level 9", 1, 9, 1, 3000, {"集客力9"}, true, {"集客力10以上可解锁"}, false},
      {"area 1 at level 10, short", 1, 10, 1, 999, {"集客力10"}, true, {"1,000金币"}, false},
      {"area 1 at level 10, exactly", 1, 10, 1, 1000, {"集客力10"}, true, {"1,000金币"}, true},
      {"area 2 at level 199, tier 4", 2, 199, 4, 1e9, {"集客力199"}, false, {"集客力200以上可解锁"}, false},
      {"area 1 at the top tier", 1, 250, 5, 1e12, {"集客力250"}, false, {"等级MAX"}, false},
      {"area 15 at the top tier", 15, 250, 5, 1e15, {"集客力250"}, true, {"等级最大"}, false},
      {"area 15 locked by level", 15, 5, 1, 1e15, {"集客力5"}, true, {"集客力10以上可以解锁"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Zoo f;
    f.boot(c.area, c.level, c.tier, c.coins);
    AreaPage& pg = f.page(c.area);
    // Only the texts listed in a row are checked; a row that gives the level without a price says
    // nothing about the price.
    for (const auto& t : c.levup) EXPECT_TRUE(showsText(*pg.levupBtn, t)) << t;
    EXPECT_EQ(showsText(*pg.levupBtn, "!"), c.levupMark);
    for (const auto& t : c.berup) EXPECT_TRUE(showsText(*pg.berupBtn, t)) << t;
    EXPECT_EQ(showsText(*pg.berupBtn, "!"), c.berupMark);
  }
}

TEST(GameFeel, ALockedAreaShowsItsPriceAndTheMarkFollowsTheCoins) {
  Zoo z;
  z.boot(6, 0, 0, 47950);
  AreaPage& pg = z.page(6);
  EXPECT_TRUE(showsText(*pg.tuikaBtn, "48,000金币"));
  EXPECT_TRUE(showsText(*pg.tuikaBtn, "动物追加"));
  EXPECT_FALSE(showsText(*pg.tuikaBtn, "!"));
  // 47,950 and 50 make exactly the price of 48,000. The coins are changed behind the page's back,
  // so the mark appears only after the next frame.
  z.g->coin += 50;  // as a tick pays
  z.h.frames(1);
  EXPECT_TRUE(showsText(*pg.tuikaBtn, "!"));
  // Open, the window stands alone: the page's tags hide with its buttons.
  z.open(pg.tuikaBtn);
  // The search counts only what is on screen, so a hidden button has no texts even though its tags
  // still exist.
  EXPECT_FALSE(showsText(*pg.tuikaBtn, "48,000金币"));
  ASSERT_TRUE(z.tap(pg.winBer->bayBtn));
  z.h.seconds(1);
  EXPECT_FALSE(pg.tuikaBtn->onScreen());
  EXPECT_TRUE(showsText(*pg.levupBtn, "集客力1"));
  EXPECT_TRUE(showsText(*pg.levupBtn, "300金币"));
}

TEST(GameFeel, OurCaptionsUseTheWindowsWords) {
  Zoo z;
  z.boot(6, 0, 0, 0);
  EXPECT_EQ(z.page(1).levupBtn->label()->text, "升级 ▲");
  EXPECT_EQ(z.page(1).berupBtn->label()->text, "等级 ▲");
  EXPECT_EQ(z.page(6).tuikaBtn->label()->text, "动物追加");
  z.open(z.page(1).levupBtn);
  EXPECT_TRUE(showsText(*z.page(1).winLev, "升级集客力"));
}

TEST(GameFeel, TheGuidePointsAtTheFirstUsefulTapUntilSomethingIsBought) {
  Zoo z;
  // Area 1 at level 1 is what each new player has, so this zoo counts as one where nothing has
  // been bought.
  GameScreen& game = z.boot(0, 0, 0, 3000);
  NavBar& bar = *game.st;
  EXPECT_TRUE(bar.guideShown());
  EXPECT_EQ(bar.guideTarget(), bar.leftBtn);
  ASSERT_TRUE(z.tap(bar.leftBtn));
  z.h.seconds(1);
  // The target follows the player: first the navigation button, then the page's level-up button,
  // then the buy button in the open window. The second of waiting lets the page change finish
  // before the target is read.
  EXPECT_EQ(bar.guideTarget(), z.page(1).levupBtn);
  z.open(z.page(1).levupBtn);
  EXPECT_EQ(bar.guideTarget(), z.page(1).winLev->bayBtn);
  ASSERT_TRUE(z.tap(z.page(1).winLev->bayBtn));
  z.h.frames(1);
  EXPECT_EQ(bar.guideTarget(), nullptr);
  EXPECT_FALSE(bar.guideShown());
  // Back on the home page it stays away: the player has found the way.
  ASSERT_TRUE(z.tap(z.page(1).winLev->cmwind_btn));
  ASSERT_TRUE(z.tap(bar.rightBtn));
  z.h.seconds(1);
  EXPECT_FALSE(bar.guideShown());
}

TEST(GameFeel, NoGuideInAZooThatHasBoughtSomething) {
  struct Case {
    const char* what;
    int area, level, tier;
  };
  // Each row holds one sign of an earlier purchase. Area 9 is closed in a fresh zoo, so level 1
  // and tier 1 there already mean that its first animal was bought.
  const Case cases[] = {{"a level", 3, 2, 1}, {"a tier", 1, 10, 2}, {"an opened area", 9, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Zoo f;
    f.boot(c.area, c.level, c.tier, 3000);
    EXPECT_FALSE(f.g->st->guideShown());
    EXPECT_EQ(f.g->st->guideTarget(), nullptr);
  }
}

TEST(GameFeel, TheGuideTakesNoTaps) {
  Zoo z;
  GameScreen& game = z.boot(0, 0, 0, 3000);
  ASSERT_TRUE(game.st->guideShown());
  double x, y;
  fx::globalCentre(*game.st->leftBtn, x, y);
  // The point lies 30 above the button's centre. The hit must be the button itself, so nothing
  // belonging to the guide may catch the tap there.
  DisplayObject* hit = z.h.stage.hitTest(x, y - 30);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit, game.st->leftBtn);
}

// --- The tier window's empty states --------------------------------------------------------

TEST(GameFeel, TierWindowShowsTheLockAndProgressOrTheTopBadge) {
  struct Case {
    int level, tier;
    const char* progress;  // "" when the step is on sale
    bool top;
  };
  // The progress is the level held over the level the next step needs: 10, 20, 100 and 200 for
  // tiers 1 to 4. Each step is tried one level short and exactly at its level.
  const Case cases[] = {{1, 1, "1/10", false},   {9, 1, "9/10", false},      {10, 1, "", false},
                        {19, 2, "19/20", false}, {20, 2, "", false},         {99, 3, "99/100", false},
                        {100, 3, "", false},     {199, 4, "199/200", false}, {200, 4, "", false},
                        {200, 5, "", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " / tier " + std::to_string(c.tier));
    Zoo f;
    f.boot(1, c.level, c.tier, 0);
    f.open(f.page(1).berupBtn);
    TierWindow& w = *f.page(1).winBer;
    ASSERT_NE(w.lockLook, nullptr);
    ASSERT_NE(w.topBadge, nullptr);
    // An empty progress text stands for two different states, on sale and top tier, and the top
    // flag tells them apart.
    const bool locked = *c.progress != '\0';
    EXPECT_EQ(w.lockLook->onScreen(), locked);
    if (locked) {
      EXPECT_EQ(w.lockLook->label->text, c.progress);
    }
    EXPECT_EQ(w.topBadge->onScreen(), c.top);
    // Lock, badge and buy button exclude each other: in each row exactly one of them shows. The
    // coins are 0 throughout, so the button does not depend on being able to pay.
    EXPECT_EQ(w.bayBtn->visible, !locked && !c.top);
    if (c.top) {
      EXPECT_EQ(w.costTextField->text, "---------");
      EXPECT_EQ(w.levelTextField->text, "---------");
      EXPECT_EQ(w.greTextField->text, "等级MAX");
    }
  }
}

TEST(GameFeel, LockAndBadgeGoWithTheWindowAndComeFreshOnReopening) {
  Zoo z;
  // Level 9 is one short of the step at 10, so a single level bought further down turns the lock
  // into an offer.
  z.boot(1, 9, 1, 1e6);
  z.open(z.page(1).berupBtn);
  ASSERT_NE(z.page(1).winBer->lockLook, nullptr);
  ASSERT_TRUE(z.tap(z.page(1).winBer->cmwind_btn));
  // The window drops both objects when it closes, so the pointers must be read again after each
  // opening.
  EXPECT_EQ(z.page(1).winBer->lockLook, nullptr);
  EXPECT_EQ(z.page(1).winBer->topBadge, nullptr);
  z.open(z.page(1).levupBtn);
  ASSERT_TRUE(z.tap(z.page(1).winLev->bayBtn));
  ASSERT_TRUE(z.tap(z.page(1).winLev->cmwind_btn));
  z.open(z.page(1).berupBtn);
  // The lock is created on every opening and merely hidden when the step is on sale, so it is
  // tested for being on screen, not for null.
  EXPECT_FALSE(z.page(1).winBer->lockLook->onScreen());
  EXPECT_TRUE(z.page(1).winBer->bayBtn->visible);
}

}  // namespace
}  // namespace zoo
