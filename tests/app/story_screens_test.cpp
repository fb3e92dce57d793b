/*
 * Drives the opening, help, ending and game-over screens through the running app and checks what
 * each release does. A release moves the screen on by one state with a click, and entering the
 * last state does the closing work, such as marking a flag or clearing the game, before the root
 * goes on. StoryHarness jumps straight to a screen and can record a copy of the saved data at each
 * write-out, which lets tests check the order of saving and leaving. The last test checks the
 * panels' pictures and captions without running the app.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ending_screen.h"
#include "app/game_over_screen.h"
#include "app/help_screen.h"
#include "app/opening_screen.h"
#include "app/story_panels.h"
#include "game/home_page.h"
#include "kit/ui.h"
#include "record/memory_store.h"
#include "tests/harness/game_harness.h"

namespace zoo {
namespace {

using testing::GameHarness;

// The app running on the headless platform, with the root sent straight to a story screen.
class StoryHarness : public GameHarness {
 public:
  // Starts the app and puts the root on one of its story states.
  StoryScreen& open(const char* rootState) {
    // Starts the app but does not wait for the boot animation, then moves the root by hand. The
    // screen reached therefore does not depend on what the record says.
    start();
    root->gotoAndStop(rootState);
    EXPECT_EQ(rootState, this->rootState());
    return *screen();
  }
  // Null when the root is missing or shows something other than a story screen, such as the game.
  // screenState() turns that into 0, which no story screen uses, as their states begin at 1.
  StoryScreen* screen() const { return root ? dynamic_cast<StoryScreen*>(root->screen()) : nullptr; }
  int screenState() const { return screen() ? screen()->currentState() : 0; }

  // A finger lifted anywhere on the stage, as a real tap.
  void release() {
    stage.doPointerDown(320, 480);
    stage.doPointerUp(320, 480);
  }

  // The reference cast throws if the harness keeps its record in another kind of store, so a wrong
  // setup cannot go unnoticed.
  MemoryStore& store() { return dynamic_cast<MemoryStore&>(record()); }

  // Every write-out from now on: the root's state at that moment and a copy of the record
  // as it was written out.
  struct WriteOut {
    std::string rootState;
    // A copy is needed because the live record changes further once the next screen starts.
    // Sharing it keeps a WriteOut copyable, and saved() reads from it, so the WriteOut has to
    // outlive the SaveRecord.
    std::shared_ptr<MemoryStore> copy;
    SaveRecord saved() const { return SaveRecord(*copy); }
  };
  // Write-outs made before this call are not seen, so tests call it after open(). The returned
  // list is the member itself and keeps growing while the test goes on.
  std::vector<WriteOut>& watchWriteOuts() {
    store().onFlush = [this](const MemoryStore& s) {
      auto copy = std::make_shared<MemoryStore>();
      for (const auto& [key, value] : s.record()) copy->set(key, value);
      writeOuts.push_back({rootState(), std::move(copy)});
    };
    return writeOuts;
  }
  std::vector<WriteOut> writeOuts;
};

// ---- Tapping through ----

TEST(StoryScreens, EveryReleaseShowsTheNextPanelWithAClickAndTheLastSendsTheRootOn) {
  struct Case {
    const char* rootState;
    int states;
    const char* after;
  };
  // The last state has no stay of its own: entering it sends the root on. The opening's 13 states
  // thus show 12 panels, and its 12th release leads to the game.
  const Case cases[] = {
      {"opening", 13, "game"},
      {"help", 6, "game"},
      {"ending", 4, "game"},
      {"gameover", 6, "init"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rootState);
    StoryHarness h;
    StoryScreen& s = h.open(c.rootState);
    EXPECT_EQ(s.currentState(), 1);
    EXPECT_EQ(s.totalStates(), c.states);
    EXPECT_EQ(h.sound.effectCount(ui::kClickSound), 0);
    EXPECT_NE(s.child("panel1"), nullptr);
    for (int k = 2; k < c.states; ++k) {
      // A swipe ends with a release too; it counts like a tap.
      if (k % 2 == 0) {
        h.release();
      } else {
        h.stage.doSwipe(-1);
      }
      h.frames(1);
      // Has to be an ASSERT: if the root had moved on too early, screen() would be null and the
      // lines below would use it.
      ASSERT_EQ(h.rootState(), c.rootState);
      EXPECT_EQ(h.screenState(), k);
      EXPECT_EQ(h.sound.effectCount(ui::kClickSound), k - 1);
      EXPECT_NE(h.screen()->child("panel" + std::to_string(k)), nullptr);
      EXPECT_EQ(h.screen()->child("panel" + std::to_string(k - 1)), nullptr);
    }
    h.release();
    EXPECT_EQ(h.rootState(), c.after);
    // One click for each release and none for the change of screen, so the opening ends with 12.
    EXPECT_EQ(h.sound.effectCount(ui::kClickSound), c.states - 1);
  }
}

TEST(StoryScreens, TheTapOnTheHomePagesHelpButtonDoesNotTurnTheFirstHelpPage) {
  StoryHarness h;
  GameScreen& g = h.bootIntoGame();
  // The help screen appears while this tap is still being handled. If it took the release for its
  // own, it would open on page 2 and play a second click.
  ASSERT_TRUE(h.stage.tapObject(*g.level1->help_btn));  // a release, then the click on the button
  ASSERT_EQ(h.rootState(), "help");
  EXPECT_EQ(h.screenState(), 1);
  EXPECT_EQ(h.sound.effectCount(ui::kClickSound), 1);  // the button's own click
  h.frames(1);
  EXPECT_EQ(h.screenState(), 1);
  h.release();
  EXPECT_EQ(h.screenState(), 2);
}

// The notes come in uneven numbers on purpose. Repeated activations must not make one release
// count twice, and a single activation must be enough after two deactivations.
TEST(StoryScreens, GoingToTheBackgroundAndBackLeavesOneReleaseOneState) {
  enum Note { Deactivate, Activate };
  struct Case {
    const char* name;
    std::vector<Note> notes;
    int advance;  // states one release moves on afterwards
  };
  const Case cases[] = {
      {"away and back", {Deactivate, Activate}, 1},
      {"activate alone", {Activate}, 1},
      {"activate twice", {Activate, Activate}, 1},
      {"two deactivates, one activate", {Deactivate, Deactivate, Activate}, 1},
      {"still away", {Deactivate}, 0},
      {"back, then away again", {Deactivate, Activate, Deactivate}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoryHarness h;
    h.open("opening");
    h.release();
    h.release();
    ASSERT_EQ(h.screenState(), 3);
    for (Note n : c.notes) {
      if (n == Deactivate) {
        h.stage.appDeactivate();
      } else {
        h.stage.appActivate();
      }
      // The notification arrives with a frame, so one is run after each note to keep them apart.
      h.frames(1);
    }
    const int clicks = h.sound.effectCount(ui::kClickSound);
    h.release();
    EXPECT_EQ(h.screenState(), 3 + c.advance);
    EXPECT_EQ(h.sound.effectCount(ui::kClickSound), clicks + c.advance);
    // Where it stood it goes on from: the next release after coming back moves one state.
    h.stage.appActivate();
    h.frames(1);
    h.release();
    // A screen that was still away has ignored one release and now goes from 3 to 4; one that was
    // active goes from 4 to 5.
    EXPECT_EQ(h.screenState(), 4 + c.advance);
  }
}

// ---- Closing work ----

TEST(OpeningScreen, TheLastStateMarksTheIntroductionSeenAndWritesItOut) {
  StoryHarness h;
  h.open("opening");
  auto& outs = h.watchWriteOuts();
  // Eleven releases lead from state 1 to state 12, the last one with a panel. Up to there nothing
  // may be saved.
  for (int k = 1; k < 12; ++k) h.release();
  EXPECT_TRUE(outs.empty());
  EXPECT_FALSE(h.record().get("ft"));
  h.release();
  EXPECT_EQ(h.rootState(), "game");
  // The game screen may write out too after the change, so only the first entry is examined.
  ASSERT_FALSE(outs.empty());
  EXPECT_EQ(outs[0].rootState, "opening");  // written out before the root moved on
  EXPECT_TRUE(outs[0].saved().readBool("ft"));
}

TEST(OpeningScreen, QuittingHalfwayShowsTheOpeningAgainFromItsFirstPanel) {
  StoryHarness h;
  h.boot();
  ASSERT_EQ(h.rootState(), "opening");
  // Seven releases from state 1 reach state 8. This progress is not kept in the record, so the
  // second boot has to begin at panel 1.
  for (int k = 0; k < 7; ++k) h.release();
  ASSERT_EQ(h.screenState(), 8);
  // The app is closed and started again on the same record.
  h.stage.root().removeChild(*h.root);
  h.frames(1);
  EXPECT_FALSE(SaveRecord(h.record()).readBool("ft"));
  h.boot();
  EXPECT_EQ(h.rootState(), "opening");
  EXPECT_EQ(h.screenState(), 1);
}

TEST(EndingScreen, PlaysTheJingleOnceAndMarksTheGameFinished) {
  StoryHarness h;
  h.open("ending");
  // The jingle belongs to entering the screen. The count is compared again after the panels and
  // after the return to the game to show that it is not repeated.
  EXPECT_EQ(h.sound.effectCount(ui::kEndingSound), 1);
  auto& outs = h.watchWriteOuts();
  h.release();
  h.release();
  EXPECT_EQ(h.screenState(), 3);
  EXPECT_EQ(h.sound.effectCount(ui::kEndingSound), 1);
  // State 3 is the last panel and has not finished anything yet; the flag is set by the release
  // that follows.
  EXPECT_FALSE(SaveRecord(h.record()).readBool("cflag"));
  h.release();
  EXPECT_EQ(h.rootState(), "game");
  ASSERT_FALSE(outs.empty());
  EXPECT_EQ(outs[0].rootState, "ending");
  EXPECT_TRUE(outs[0].saved().readBool("cflag"));
  EXPECT_TRUE(h.game()->cflag);  // the new game screen has no deadline
  EXPECT_EQ(h.sound.effectCount(ui::kEndingSound), 1);
}

TEST(GameOverScreen, ShowsTheFinalCountOnItsSecondPanelOnly) {
  struct Case {
    const char* name;
    std::function<void(KeyValueStore&)> seed;
    const char* shown;
  };
  // The count is cut, not rounded, so 0.99 shows 0. The very large value is beyond a signed 64-bit
  // integer and is shown with all digits of the nearest double, which ends in 7168 instead of
  // 7890. An integer stored where a real is expected reads as 0.
  const Case cases[] = {
      {"three billion and a bit", [](KeyValueStore& r) { r.set("gest", 3'000'000'000.7); }, "3000000000人"},
      {"missing", [](KeyValueStore&) {}, "0人"},
      {"under one visitor", [](KeyValueStore& r) { r.set("gest", 0.99); }, "0人"},
      {"past every 64-bit integer", [](KeyValueStore& r) { r.set("gest", 12'345'678'901'234'567'890.0); },
       "12345678901234567168人"},
      {"stored with the wrong type", [](KeyValueStore& r) { r.set("gest", std::int64_t{5}); }, "0人"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoryHarness h;
    c.seed(h.record());
    auto& s = dynamic_cast<GameOverScreen&>(h.open("gameover"));
    ASSERT_NE(s.gestText, nullptr);
    // The text object exists from the first panel on, but it is put on the stage for the second
    // panel alone.
    EXPECT_FALSE(s.gestText->onScreen());
    h.release();
    EXPECT_TRUE(s.gestText->onScreen());
    EXPECT_EQ(s.gestText->text, c.shown);
    // Drawn above the panel it belongs to.
    EXPECT_EQ(s.childIndex(*s.gestText), s.numChildren() - 1);
    h.release();
    EXPECT_FALSE(s.gestText->onScreen());
  }
}

TEST(GameOverScreen, TheResetClearsTheGameWithOneWriteOutAndKeepsTheRest) {
  StoryHarness h;
  KeyValueStore& rec = h.record();
  rec.set("oldtime", std::int64_t{1'699'000'000});
  rec.set("tim4", std::int64_t{1'699'600'000});
  rec.set("gest", 9'876'543.5);
  rec.set("coin", 123'450.0);
  rec.set("ft", true);
  rec.set("cflag", true);
  rec.set("soundd", true);
  rec.set("videocdtime", 1'699'500'000'000.0);
  for (int n = 1; n <= kAreaCount; ++n) {
    // All seeded levels and tiers are above 0, so a 0 read later can only come from the reset.
    // Area 7 gets level 16, which is checked again just before the last release.
    rec.set(areaLevelKey(n), std::int64_t{n + 9});
    rec.set(areaTierKey(n), std::int64_t{n % kMaxTier + 1});
    rec.set(areaPriceKey(n), 1000.0 * n);
  }
  h.open("gameover");
  auto& outs = h.watchWriteOuts();
  // Four releases reach state 5, the last panel. The game data must still be whole there, as the
  // reset belongs to state 6.
  for (int k = 1; k < 5; ++k) h.release();
  EXPECT_TRUE(outs.empty());
  EXPECT_EQ(SaveRecord(rec).readInt("ani7Lv"), 16);
  h.release();
  EXPECT_EQ(h.rootState(), "init");

  // A single write-out means that a saved record holds either the whole old game or the whole
  // reset, with no half-cleared stage between them.
  ASSERT_EQ(outs.size(), 1u);
  EXPECT_EQ(outs[0].rootState, "gameover");
  // Reads the copy taken at the write-out, so nothing the boot screen does afterwards can affect
  // these checks.
  const SaveRecord saved = outs[0].saved();
  EXPECT_EQ(saved.readInt("oldtime"), 0);
  EXPECT_EQ(saved.readInt("tim4"), 0);
  EXPECT_EQ(saved.readReal("gest"), 0);
  EXPECT_EQ(saved.readReal("coin"), 0);
  EXPECT_FALSE(saved.readBool("ft"));
  for (int n = 1; n <= kAreaCount; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(saved.readInt(areaLevelKey(n)), 0);
    EXPECT_EQ(saved.readInt(areaTierKey(n)), 0);
    // The stored prices are left as they were, although the level and tier of the same area are
    // cleared.
    EXPECT_EQ(saved.readReal(areaPriceKey(n)), 1000.0 * n);
  }
  EXPECT_TRUE(saved.readBool("soundd"));
  EXPECT_TRUE(saved.readBool("cflag"));
  EXPECT_EQ(saved.readReal("videocdtime"), 1'699'500'000'000.0);

  // A fresh start follows: the boot screen sends the player to the opening again.
  h.frames(16);
  // The boot screen chooses by "ft", which the reset has cleared, so it takes the player to the
  // opening and not to the game.
  EXPECT_EQ(h.rootState(), "opening");
}

// ---- Looks ----

void collectPictures(const DisplayObject& node, std::vector<std::string>& out) {
  // The kind is checked before the static_cast, which does no check itself. The node comes before
  // its children, so the pictures are listed from the outside in.
  if (node.kind() == DisplayObject::Kind::Bitmap) out.push_back(static_cast<const Bitmap&>(node).picture);
  for (const auto& ch : node.children()) collectPictures(*ch, out);
}

TEST(StoryPanels, EveryPanelHasItsPicturesAndACaption) {
  const std::filesystem::path assets = std::filesystem::path(ZOO_SOURCE_DIR) / "assets";
  for (StoryKind kind : {StoryKind::Opening, StoryKind::Help, StoryKind::Ending, StoryKind::GameOver}) {
    // The number of pages comes from the panel table, so a panel added there is tested without a
    // change here. Pages count from 1.
    const int pages = static_cast<int>(storyPanels(kind).size());
    for (int page = 1; page <= pages; ++page) {
      SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(kind) << ", page " << page);
      auto panel = buildStoryPanel(kind, page);
      std::vector<std::string> pictures;
      collectPictures(*panel, pictures);
      ASSERT_GE(pictures.size(), 2u);  // a backdrop and at least one character
      for (const auto& p : pictures) EXPECT_TRUE(std::filesystem::exists(assets / (p + ".png"))) << p;
      const auto* caption = dynamic_cast<const Text*>(panel->find("caption"));
      ASSERT_NE(caption, nullptr);
      EXPECT_FALSE(caption->text.empty());
      // Two line breaks at most, so a caption has no more than three lines.
      EXPECT_LE(std::count(caption->text.begin(), caption->text.end(), '\n'), 2);
    }
  }
}

}  // namespace
}  // namespace zoo
