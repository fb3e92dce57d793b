// Which language the game speaks: the command line's for the run, else the player's choice
// kept in the record, else the system's, else Chinese; the help screen's button switches it
// and keeps the choice; every screen made afterwards speaks it.
#include <gtest/gtest.h>

#include <string>

#include "app/help_screen.h"
#include "app/story_panels.h"
#include "game/home_page.h"
#include "kit/texts.h"
#include "kit/ui.h"
#include "tests/harness/game_harness.h"

namespace zoo {
namespace {

using testing::GameHarness;

class Language : public ::testing::Test {
 protected:
  void TearDown() override { setLanguage(Lang::Zh); }
};

TEST_F(Language, TheCommandLineThenTheRecordThenTheSystemDecide) {
  struct Case {
    const char* name;
    const char* requested;
    const char* system;
    int stored;  // -1: no key
    Lang want;
  };
  const Case cases[] = {
      {"nothing said", "", "", -1, Lang::Zh},
      {"an English system", "", "en_US.UTF-8", -1, Lang::En},
      {"a browser in British English", "", "en-GB", -1, Lang::En},
      {"a Chinese system", "", "zh_CN.UTF-8", -1, Lang::Zh},
      {"a language the game does not speak", "", "fr_FR.UTF-8", -1, Lang::Zh},
      {"the kept choice over the system", "", "en_US.UTF-8", kLanguageZh, Lang::Zh},
      {"the kept English choice", "", "zh_CN", kLanguageEn, Lang::En},
      {"the command line over the kept choice", "en", "zh_CN", kLanguageZh, Lang::En},
      {"the command line in Chinese", "zh", "en_US", kLanguageEn, Lang::Zh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setLanguage(c.want == Lang::Zh ? Lang::En : Lang::Zh);  // whatever the last run left
    GameHarness h;
    h.app.requestedLang = c.requested;
    h.app.systemLang = c.system;
    if (c.stored >= 0) h.record().set(kLanguageKey, std::int64_t{c.stored});
    h.start();
    EXPECT_EQ(currentLanguage(), c.want);
    EXPECT_EQ(h.app.title, c.want == Lang::En ? "Seven-Day Zoo" : "七日动物园");
    // The command line and the system choose for the run only: nothing new is kept.
    EXPECT_EQ(h.record().get(kLanguageKey).has_value(), c.stored >= 0);
  }
}

TEST_F(Language, AKeptChoiceOutOfRangeCountsAsNone) {
  GameHarness h;
  h.app.systemLang = "en_AU";
  h.record().set(kLanguageKey, std::int64_t{7});
  h.start();
  EXPECT_EQ(currentLanguage(), Lang::En);
}

TEST_F(Language, TheHelpButtonSwitchesKeepsTheChoiceAndLeavesThePageAsItWas) {
  GameHarness h;
  h.bootIntoGame();
  EXPECT_EQ(h.game()->level1->gestTextField->text.rfind("到场者", 0), 0u);
  h.root->gotoAndStop("help");
  auto* help = dynamic_cast<HelpScreen*>(h.root->screen());
  ASSERT_NE(help, nullptr);
  help->gotoAndStop(2);
  auto caption = [&] { return static_cast<Text*>(help->find("panel2.caption"))->text; };
  auto button = [&] {
    return static_cast<ui::PressButton*>(help->find(std::string("panel2.") + HelpScreen::kLanguageButton));
  };
  ASSERT_NE(button(), nullptr);
  EXPECT_EQ(button()->label()->text, "English");
  EXPECT_EQ(caption(), tx(T::Help2, Lang::Zh));
  const int clicks = h.sound.effectCount(ui::kClickSound);

  // A tap on the button: English, the same page, the choice kept and written out.
  ASSERT_TRUE(h.stage.tapObject(*button()));
  EXPECT_EQ(currentLanguage(), Lang::En);
  EXPECT_EQ(help->currentState(), 2);
  EXPECT_EQ(caption(), tx(T::Help2, Lang::En));
  ASSERT_NE(button(), nullptr);
  EXPECT_EQ(button()->label()->text, "中文");
  EXPECT_EQ(h.save().readInt(kLanguageKey), kLanguageEn);
  EXPECT_EQ(h.app.title, "Seven-Day Zoo");
  EXPECT_EQ(h.sound.effectCount(ui::kClickSound), clicks + 1);

  // A tap elsewhere still turns the page, now in English.
  h.stage.doPointerDown(320, 480);
  h.stage.doPointerUp(320, 480);
  EXPECT_EQ(help->currentState(), 3);
  EXPECT_EQ(static_cast<Text*>(help->find("panel3.caption"))->text, tx(T::Help3, Lang::En));

  // Back in the game, the screens are made anew in English; a new start keeps it.
  for (int i = 0; i < 10 && h.rootState() == "help"; ++i) {
    h.stage.doPointerDown(320, 480);
    h.stage.doPointerUp(320, 480);
  }
  ASSERT_EQ(h.rootState(), "game");
  h.frames(2);
  EXPECT_EQ(h.game()->level1->gestTextField->text.rfind("Visitors: ", 0), 0u);

  // And back to Chinese with a second tap.
  h.root->gotoAndStop("help");
  help = dynamic_cast<HelpScreen*>(h.root->screen());
  ASSERT_NE(help, nullptr);
  ASSERT_TRUE(h.stage.tapObject(*help->find(std::string("panel1.") + HelpScreen::kLanguageButton)));
  EXPECT_EQ(currentLanguage(), Lang::Zh);
  EXPECT_EQ(h.save().readInt(kLanguageKey), kLanguageZh);
  EXPECT_EQ(static_cast<Text*>(help->find("panel1.caption"))->text, tx(T::Help1, Lang::Zh));
}

TEST_F(Language, ASwipeOverTheButtonTurnsThePageATapOnItSwitches) {
  GameHarness h;
  h.bootIntoGame();
  h.root->gotoAndStop("help");
  auto* help = dynamic_cast<HelpScreen*>(h.root->screen());
  ASSERT_NE(help, nullptr);
  h.stage.doPointerDown(540, 48);
  h.stage.doPointerMove(400, 60);
  h.stage.doPointerUp(400, 60);
  EXPECT_EQ(currentLanguage(), Lang::Zh);
  EXPECT_EQ(help->currentState(), 2);
  EXPECT_FALSE(h.record().get(kLanguageKey).has_value());
  // A finger put down and lifted on the button is a tap on it; so is the L key.
  h.stage.doPointerDown(540, 48);
  h.stage.doPointerUp(542, 50);
  EXPECT_EQ(currentLanguage(), Lang::En);
  EXPECT_EQ(help->currentState(), 2);
  EXPECT_TRUE(h.stage.doKey(Key::L));
  EXPECT_EQ(currentLanguage(), Lang::Zh);
  EXPECT_EQ(help->currentState(), 2);
  // Elsewhere L does nothing.
  for (int i = 0; i < 10 && h.rootState() == "help"; ++i) h.stage.doKey(Key::Enter);
  ASSERT_EQ(h.rootState(), "game");
  EXPECT_FALSE(h.stage.doKey(Key::L));
  EXPECT_EQ(currentLanguage(), Lang::Zh);
}

}  // namespace
}  // namespace zoo
