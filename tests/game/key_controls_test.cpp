// The keyboard through the whole game: each key presses the button a finger would, on the
// page on screen, and only while no panel of the platform holds the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "areas/area_page.h"
#include "areas/level_up_window.h"
#include "areas/tier_window.h"
#include "desktop/desktop_services.h"
#include "desktop/exit_confirm.h"
#include "game/home_page.h"
#include "game/mute_toggle.h"
#include "game/nav_bar.h"
#include "game/video_button.h"
#include "kit/ui.h"
#include "platform/headless/headless_world.h"
#include "save/save_record.h"
#include "tests/harness/game_harness.h"

namespace zoo {
namespace {

using testing::GameHarness;
using testing::kStartMs;

struct Keys : ::testing::Test {
  GameHarness h;
  GameScreen* g = nullptr;
  void SetUp() override { g = &h.bootIntoGame(); }
  // A key as the window delivers it, then a frame.
  bool key(Key k) {
    const bool pressed = h.stage.doKey(k);
    h.frames(1);
    return pressed;
  }
  // Moves to page `page` with the arrow key and waits for the pages to rest.
  void goTo(int page) {
    while (g->p < page) key(Key::Right);
    while (g->p > page) key(Key::Left);
    for (int i = 0; i < 200 && g->easing(); ++i) h.frames(1);
  }
  AreaPage& area(int n) { return *g->areaPage(n); }
};

TEST_F(Keys, TheWindowsOfAnAreaOpenBuyAndCloseFromTheKeyboard) {
  struct Case {
    const char* what;
    Key open;
    bool levelUp;  // the level-up window, else the tier window
    Key buy, close;
  };
  const std::vector<Case> cases = {
      {"U, Enter, X", Key::U, true, Key::Enter, Key::X},
      {"Up, Space, Backspace", Key::Up, true, Key::Space, Key::Backspace},
      {"T, Enter, Backspace", Key::T, false, Key::Enter, Key::Backspace},
      {"Down, Space, X", Key::Down, false, Key::Space, Key::X},
  };
  goTo(2);  // area 1, open from the start
  AreaPage& a = area(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PurchaseWindow& w = c.levelUp ? static_cast<PurchaseWindow&>(*a.winLev) : *a.winBer;
    g->coin = 1e12;  // enough for anything on sale
    const int level = a.aniLv, tier = a.aniBer;
    if (!c.levelUp) a.aniLv = 10'000;  // no tier waits for a level
    EXPECT_TRUE(key(c.open));
    ASSERT_TRUE(w.flag);
    EXPECT_FALSE(a.levupBtn->visible);
    EXPECT_FALSE(key(c.open)) << "the page's buttons are hidden while a window is open";
    EXPECT_TRUE(key(c.buy));
    if (c.levelUp) {
      EXPECT_EQ(a.aniLv, level + 1);
      EXPECT_TRUE(w.flag) << "the level-up window stays open after a purchase";
      EXPECT_TRUE(key(c.close));
    } else {
      EXPECT_EQ(a.aniBer, tier + 1);
      a.aniLv = level;  // back to a rate that does not end the game while the effect plays
      h.frames(120);    // the tier window closes itself and the effect plays out
      if (w.flag) {
        EXPECT_TRUE(key(c.close));
      }
    }
    EXPECT_FALSE(w.flag);
    EXPECT_TRUE(a.levupBtn->visible);
    EXPECT_FALSE(key(c.close)) << "nothing to close";
  }
}

TEST_F(Keys, EnterBuysNothingThatATapCouldNotBuy) {
  goTo(2);
  AreaPage& a = area(1);
  // Without coins: the window stays open with its notice.
  g->coin = 0;
  ASSERT_TRUE(key(Key::U));
  const int level = a.aniLv;
  key(Key::Enter);
  EXPECT_EQ(a.aniLv, level);
  EXPECT_EQ(g->coin, 0);
  EXPECT_TRUE(a.winLev->flag);
  ASSERT_TRUE(key(Key::X));
  // A tier that waits for a higher level has no buy button to press.
  g->coin = 1e12;
  ASSERT_TRUE(key(Key::T));
  ASSERT_FALSE(a.winBer->bayBtn->visible);
  const int tier = a.aniBer;
  EXPECT_FALSE(key(Key::Enter));
  EXPECT_EQ(a.aniBer, tier);
  EXPECT_EQ(g->coin, 1e12);
}

TEST_F(Keys, TheEntranceHasNoAreaButtonsAndNoWindowToBuyIn) {
  for (Key k : {Key::U, Key::Up, Key::T, Key::Down, Key::Enter, Key::Space, Key::X, Key::Backspace})
    EXPECT_FALSE(key(k)) << static_cast<int>(k);
  EXPECT_EQ(g->coin, 3000);
}

TEST_F(Keys, ALockedAreaOpensWithItsAddAnimalButtonOnly) {
  goTo(7);  // area 6, locked at the start
  AreaPage& a = area(6);
  ASSERT_TRUE(a.notOpened());
  EXPECT_FALSE(key(Key::U));
  EXPECT_TRUE(key(Key::T));
  EXPECT_TRUE(a.winBer->flag);
  EXPECT_TRUE(key(Key::X));
  EXPECT_FALSE(a.winBer->flag);
  EXPECT_TRUE(a.tuikaBtn->visible);
}

TEST_F(Keys, MuteHelpAndVideoFromAnyPage) {
  goTo(4);
  EXPECT_FALSE(h.save().readBool("soundd"));
  EXPECT_TRUE(key(Key::M));
  EXPECT_TRUE(h.save().readBool("soundd"));
  EXPECT_EQ(g->level1->myuBtn->currentState(), MuteToggle::kMuted);
  EXPECT_TRUE(key(Key::M));
  EXPECT_FALSE(h.save().readBool("soundd"));

  // The video button pays only once it is lit, as a tap does.
  double coins = g->coin;
  key(Key::V);
  EXPECT_EQ(g->coin, coins);
  h.connectivity.report(true);
  h.clock.shiftWall(200'000);
  h.frames(2);
  ASSERT_EQ(g->st->homeBtn->currentLabel(), "on");
  coins = g->coin;
  EXPECT_TRUE(h.stage.doKey(Key::V));
  EXPECT_EQ(g->coin, coins + 50'000);

  for (Key help : {Key::H, Key::F1}) {
    SCOPED_TRACE(static_cast<int>(help));
    EXPECT_TRUE(key(help));
    EXPECT_EQ(h.rootState(), "help");
    // Enter and Space turn the help's pages until it hands back to the game.
    for (int i = 0; i < 40 && h.rootState() == "help"; ++i) key(i % 2 ? Key::Enter : Key::Space);
    h.frames(2);
    ASSERT_EQ(h.rootState(), "game");
    g = h.game();
    ASSERT_NE(g, nullptr);
  }
}

TEST_F(Keys, KeysTheGameDoesNotUseAndTheArrowsPressNoButton) {
  for (Key k : {Key::Other, Key::Left, Key::Right}) EXPECT_FALSE(h.stage.doKey(k));
}

TEST(KeysOnStory, EnterAndSpaceTurnTheOpeningsPagesAsATapDoes) {
  GameHarness h;
  h.boot();
  ASSERT_EQ(h.rootState(), "opening");
  DisplayObject* opening = h.root->screen();
  auto* story = dynamic_cast<Clip*>(opening);
  ASSERT_NE(story, nullptr);
  const int before = story->currentState();
  EXPECT_TRUE(h.stage.doKey(Key::Enter));
  h.frames(1);
  EXPECT_EQ(story->currentState(), before + 1);
  EXPECT_TRUE(h.stage.doKey(Key::Space));
  h.frames(1);
  EXPECT_EQ(story->currentState(), before + 2);
  EXPECT_FALSE(h.stage.doKey(Key::U)) << "no button of the game on a story page";
}

// The leave-the-game question of the desktop, answered from the keyboard: the whole app with
// the desktop's services behind its bridges.
struct KeysOnPanels : ::testing::Test {
  HeadlessWorld w{settings::kAppId, kStartMs};
  DesktopServices desk{w.stage, settings::kUnionExtensionId, settings::kAdExtensionId, settings::kAppTitle};
  Runtime rt{w.stage, w.clock, w.random, w.sound, *w.stores, desk, w.connectivity, w.app};
  AppRoot* root = nullptr;
  void SetUp() override {
    w.record().set("ft", true);
    root = &w.stage.root().add(std::make_unique<AppRoot>(rt));
    w.seconds(3);  // the splash ad is gone
    ASSERT_FALSE(w.stage.modal);
    ASSERT_EQ(root->currentLabel(), "game");
  }
  void TearDown() override {
    w.stage.root().removeChild(*root);
    w.stage.destroyBuried();
  }
  void key(Key k) {
    w.stage.doKey(k);
    w.frames(1);
  }
  bool muted() { return SaveRecord(w.record()).readBool("soundd"); }
};

TEST_F(KeysOnPanels, EscapeAsksEscapeAgainOrBackspaceSaysNoEnterSaysYes) {
  struct Case {
    const char* what;
    Key answer;
    bool leaves;
  };
  const std::vector<Case> cases = {
      {"Escape again", Key::Back, false},
      {"Backspace", Key::Backspace, false},
      {"X", Key::X, false},
      {"Enter", Key::Enter, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    key(Key::Back);
    ASSERT_NE(desk.exitConfirm(), nullptr) << "Escape asks and the question stays up";
    EXPECT_TRUE(w.stage.modal);
    // The game's keys do not reach through the question.
    key(Key::M);
    EXPECT_FALSE(muted());
    key(c.answer);
    w.seconds(1);
    EXPECT_EQ(w.app.exited(), c.leaves);
    if (!c.leaves) {
      EXPECT_EQ(desk.exitConfirm(), nullptr);
    }
  }
}

TEST_F(KeysOnPanels, TheVideoPlaysOverTheGameAndEnterClosesIt) {
  w.connectivity.report(true);
  w.clock.shiftWall(200'000);
  w.frames(2);
  key(Key::V);
  ASSERT_NE(desk.video(), nullptr);
  EXPECT_TRUE(w.stage.modal);
  key(Key::Right);  // the arrows' own handler moves pages; no button is pressed
  key(Key::U);
  EXPECT_EQ(dynamic_cast<GameScreen*>(root->screen())->areaPage(1)->winLev->flag, false);
  key(Key::Enter);
  w.frames(2);
  EXPECT_EQ(desk.video(), nullptr);
  EXPECT_FALSE(w.stage.modal);
}

}  // namespace
}  // namespace zoo
