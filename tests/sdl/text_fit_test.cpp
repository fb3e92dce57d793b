// Every text of both languages, drawn in the box the game gives it, stays readable: the
// renderer shrinks a text that is too wide for its box, and no text may shrink below 60 % of
// its size. The texts are taken from the game itself (the screens, windows, story pages and
// the services' overlays in each language), and each text with a number in it is also tried
// with the largest number the game shows there. Every key of both tables must turn up.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/app_root.h"
#include "app/game_over_screen.h"
#include "app/info_panel.h"
#include "app/story_panels.h"
#include "areas/area_page.h"
#include "areas/level_up_window.h"
#include "areas/tier_window.h"
#include "balance/area_table.h"
#include "desktop/ad_banner.h"
#include "desktop/exit_confirm.h"
#include "desktop/splash_ad.h"
#include "desktop/video_ad.h"
#include "game/game_screen.h"
#include "game/home_page.h"
#include "game/save_notice.h"
#include "game/video_button.h"
#include "kit/number_text.h"
#include "kit/texts.h"
#include "kit/ui.h"
#include "tests/harness/game_harness.h"
#include "tests/sdl/render_canvas.h"

namespace zoo {
namespace {

constexpr double kLeastShare = 0.6;

// Keys that take turns in one box: seen in it, each of them is tried there.
const std::vector<std::vector<T>> kShared = {
    {T::VisitorsToGo, T::GoalReached},
    {T::DaysLeft, T::MissionDone},
    {T::WelcomeBackCame, T::WelcomeBackQuiet, T::Tip1, T::Tip2, T::Tip3, T::Tip4},
    {T::VideoReady, T::VideoCountdown, T::VideoNeedsNetwork},
    {T::TierTitle, T::FirstAnimalTitle, T::TierMax, T::TierMaxLast},
    {T::UnlockAtLevel, T::UnlockAtLevelLast, T::FirstAnimalEffect, T::TierEffect2, T::TierEffect10, T::TierEffect20,
     T::TierEffect100},
    {T::TierUpBanner, T::NewAnimalBanner},
    {T::HintNext, T::HintStartGame, T::HintBackToZoo, T::HintKeepPlaying, T::HintStartAgain},
};

// The largest numbers the game writes into each text with numbers in it.
const std::map<T, std::vector<std::string>> kLargest = {
    {T::VisitorsSoFar, {"99,999,999,999"}},
    {T::VisitorsToGo, {"9,999,999,999"}},
    {T::DaysLeft, {"7"}},
    {T::VisitorsPerSecond, {"9,999,999,999.99"}},
    {T::CoinsInHand, {"999,999,999,999,999"}},
    {T::WelcomeBackCame, {"9,999,999,999", "499,999,999,950"}},
    {T::CoinPrice, {"39,813,120,000,000"}},
    {T::LevelCaption, {"9999"}},
    {T::LevelTag, {"9999"}},
    {T::TierTitle, {"4"}},
    {T::UnlockAtLevel, {"200"}},
    {T::UnlockAtLevelLast, {"200"}},
    {T::FinalCount, {"9999999999"}},
    {T::VideoAdCountdown, {"5"}},
    {T::VideoCountdown, {"99:59"}},  // a clock set far back makes the wait long
};

// A box that shows a key with smaller numbers than the key's largest anywhere: a part of the
// box's place in the tree, and its largest numbers.
struct SmallerIn {
  std::string where;
  T key;
  std::vector<std::string> largest;
};

// The locked area's button shows the first animal's price only: area 15's is the dearest.
std::vector<SmallerIn> smallerBoxes() {
  double opening = 0;
  for (int a = 1; a <= kAreas; ++a) opening = std::max(opening, areaInfo(a).tierPrices[0]);
  return {{"/tuikaBtn/", T::CoinPrice, {formatThousands(numberText(opening))}}};
}

// A template as a pattern: "{}" stands for any number (or a time, mm:ss).
std::regex templatePattern(const std::string& t) {
  std::string re;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t.compare(i, 2, "{}") == 0) {
      re += "-?[0-9][0-9,.:]*";
      ++i;
    } else if (std::string("\\^$.|?*+()[]{}").find(t[i]) != std::string::npos) {
      re += '\\';
      re += t[i];
    } else {
      re += t[i];
    }
  }
  return std::regex(re);
}

class FitCheck {
 public:
  FitCheck(StageRenderer& renderer, Lang lang) : renderer_(renderer), lang_(lang) {
    for (int k = 0; k < kTextCount; ++k) {
      const std::string t = tx(static_cast<T>(k), lang);
      if (t.find("{}") != std::string::npos) patterns_.emplace_back(static_cast<T>(k), templatePattern(t));
    }
  }

  // Every text below (and at) o, shown or not.
  void walk(const DisplayObject& o, const std::string& where) {
    if (o.kind() == DisplayObject::Kind::Text) check(static_cast<const Text&>(o), where + "/" + o.name);
    for (const auto& c : o.children()) walk(*c, where + "/" + o.name);
  }

  std::set<T> covered;
  std::vector<std::string> tooSmall;
  int measured = 0;

 private:
  // The keys a text shows, if it shows texts of the table (two keys may have the same words).
  std::vector<T> keysOf(const std::string& s) const {
    std::vector<T> out;
    for (int k = 0; k < kTextCount; ++k)
      if (s == tx(static_cast<T>(k), lang_)) out.push_back(static_cast<T>(k));
    const bool exact = !out.empty();
    for (const auto& [key, re] : patterns_)
      if (!exact && std::regex_match(s, re)) out.push_back(key);
    return out;
  }

  void check(const Text& text, const std::string& where) {
    if (text.text.empty()) return;
    const std::vector<T> shown = keysOf(text.text);
    if (shown.empty()) {
      measure(text, text.text, where);
      return;
    }
    std::set<T> keys(shown.begin(), shown.end());
    for (const auto& group : kShared)
      for (T k : group)
        if (keys.count(k)) keys.insert(group.begin(), group.end());
    for (T k : keys) {
      covered.insert(k);
      const std::string words = tx(k, lang_);
      auto largest = kLargest.find(k);
      if (largest == kLargest.end()) {
        measure(text, words, where);
        continue;
      }
      const std::vector<std::string>* numbers = &largest->second;
      for (const auto& box : smaller_)
        if (box.key == k && (where + "/" + text.name).find(box.where) != std::string::npos) numbers = &box.largest;
      std::string filled = words;
      for (const auto& a : *numbers) filled = fillIn(filled, {a});
      measure(text, filled, where);
    }
  }

  void measure(const Text& in, const std::string& words, const std::string& where) {
    Text t(in.name, in.w, in.h, in.size, in.color, in.align);
    t.text = words;
    t.outline = in.outline;
    t.outlineWidth = in.outlineWidth;
    const int px = renderer_.fittedTextPixels(t);
    const int own = static_cast<int>(in.size);
    ++measured;
    if (px < kLeastShare * own)
      tooSmall.push_back(where + " \"" + words + "\": " + std::to_string(px) + " of " + std::to_string(own) + " px");
  }

  StageRenderer& renderer_;
  Lang lang_;
  std::vector<std::pair<T, std::regex>> patterns_;
  std::vector<SmallerIn> smaller_ = smallerBoxes();
};

// The game in one language on the headless platform, walked through every screen and window.
void walkTheGame(FitCheck& check, Lang lang) {
  testing::GameHarness h;
  h.app.requestedLang = languageCode(lang);
  h.save().writeBool("ft", true);
  h.save().writeInt("oldtime", static_cast<std::int64_t>(testing::kStartMs / 1000) - 3600);
  h.save().writeInt("tim4", static_cast<std::int64_t>(testing::kStartMs / 1000) - 600);
  h.save().writeReal("gest", 5'000);
  h.save().writeInt("ani1Lv", 10);
  h.save().writeInt("ani1ber", 1);
  h.start();
  check.walk(h.stage.root(), "boot");
  h.frames(16);
  GameScreen& game = *h.game();
  h.frames(2);
  check.walk(h.stage.root(), "game");
  // The gate's three looks, each with its sign.
  HomePage& home = *game.level1;
  for (int s = 1; s <= 3; ++s) {
    home.mon->gotoAndStop(s);
    check.walk(*home.mon, "gate" + std::to_string(s));
  }
  // The panels with their messages up.
  h.root->cm1->setMessage(tx(T::Tip1));
  h.root->cm1->gotoAndStop(2);
  check.walk(*h.root->cm, "cm");
  check.walk(*h.root->cm1, "cm1");

  // Each area's windows: the level window with its notice, the tier window, the tier-up banner.
  for (int area : {1, 6, 15}) {
    AreaPage& page = *game.areaPage(area);
    page.winLev->gotoAndStop(2);
    game.coin = 0;
    h.stage.tapObject(*page.winLev->bayBtn);
    check.walk(*page.winLev, "area" + std::to_string(area));
    page.winLev->WinC();
    page.winBer->gotoAndStop(2);
    check.walk(*page.winBer, "area" + std::to_string(area));
    page.winBer->WinC();
  }
  AreaPage& first = *game.areaPage(1);
  game.coin = 1e9;
  first.winBer->gotoAndStop(2);
  h.stage.tapObject(*first.winBer->bayBtn);
  h.frames(4);
  check.walk(first, "tierUp");

  // The help screen with its language button.
  h.root->gotoAndStop("help");
  check.walk(*h.root->screen(), "help");
}

void walkTheRest(FitCheck& check) {
  for (StoryKind kind : {StoryKind::Opening, StoryKind::Help, StoryKind::Ending, StoryKind::GameOver}) {
    const int pages = static_cast<int>(storyPanels(kind).size());
    for (int p = 1; p <= pages; ++p) check.walk(*buildStoryPanel(kind, p), "story" + std::to_string(p));
  }
  auto count = makeFinalCountText();
  count->text = finalCountText(9'999'999'999.0);
  check.walk(*count, "finalCount");
  check.walk(ExitConfirm(), "exit");
  // The notices about the record: while saves fail, when they work again, and the program's
  // own panels before a game starts.
  SaveNotice notice;
  notice.start();
  notice.saved(false);
  check.walk(notice, "saveFailing");
  notice.saved(true);
  check.walk(notice, "saveBack");
  check.walk(StartProblemPanel(tx(T::AlreadyRunning), [] {}), "alreadyRunning");
  check.walk(StartProblemPanel(tx(T::RecordUnreadable), [] {}), "recordUnreadable");
  check.walk(AdBanner(), "banner");
  testing::GameHarness h;
  check.walk(VideoAd(h.stage), "video");
  check.walk(SplashAd(h.stage, gameTitle()), "splash");
}

class TextFit : public ::testing::TestWithParam<Lang> {
 protected:
  void TearDown() override { setLanguage(Lang::Zh); }
};

TEST_P(TextFit, EveryTextStaysReadableInItsBox) {
  render_test::TempAssets assets;
  render_test::Canvas canvas(assets.dir());
  StageRenderer& renderer = canvas.painter();
  FitCheck check(renderer, GetParam());
  walkTheGame(check, GetParam());
  ASSERT_EQ(currentLanguage(), GetParam());
  walkTheRest(check);

  std::string report;
  for (const auto& line : check.tooSmall) report += "\n  " + line;
  EXPECT_TRUE(check.tooSmall.empty()) << "shrunk below " << kLeastShare * 100 << " %:" << report;
  std::string missing;
  for (int k = 0; k < kTextCount; ++k)
    if (!check.covered.count(static_cast<T>(k)))
      missing += " " + std::to_string(k) + " \"" + tx(static_cast<T>(k)) + "\"";
  EXPECT_TRUE(missing.empty()) << "never seen in a box:" << missing;
  EXPECT_GT(check.measured, kTextCount);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TextFit, ::testing::Values(Lang::Zh, Lang::En),
                         [](const ::testing::TestParamInfo<Lang>& p) { return std::string(languageCode(p.param)); });

}  // namespace
}  // namespace zoo
