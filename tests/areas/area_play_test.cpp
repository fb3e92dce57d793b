// The area pages, their purchase windows, the tier-up effect and the badges, played through
// the real game: a headless app booted to its game screen, then taps, frames and pauses.
#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animals/wanderer.h"
#include "app/app_root.h"
#include "areas/area_page.h"
#include "areas/level_up_window.h"
#include "areas/tier_up_effect.h"
#include "areas/tier_window.h"
#include "game/game_screen.h"
#include "kit/number_text.h"
#include "kit/ui.h"
#include "platform/headless/headless_world.h"
#include "record/memory_store.h"
#include "save/save_keys.h"

namespace zoo {
namespace {

// A record that logs every write and write-out, in order.
class LoggingStore : public KeyValueStore {
 public:
  // Both references are borrowed. The inner store belongs to the provider's in-memory provider and
  // the log to the fixture, so both have to outlive this wrapper.
  LoggingStore(KeyValueStore& inner, std::vector<std::string>& log) : inner_(inner), log_(log) {}
  std::optional<StoreValue> get(std::string_view key) const override { return inner_.get(key); }
  void set(std::string_view key, StoreValue value) override {
    // Only the key is logged, not the value. Tests compare the order of keys in the log and read
    // the values back through get().
    log_.push_back("set " + std::string(key));
    inner_.set(key, value);
  }
  bool flush() override {
    log_.push_back("flush");
    return inner_.flush();
  }
  std::vector<std::string> keys() const override { return inner_.keys(); }

 private:
  KeyValueStore& inner_;
  std::vector<std::string>& log_;
};

// Each store opened here appends to the same log, so the order of writes is kept even across
// stores with different names.
class LoggingProvider : public StoreProvider {
 public:
  explicit LoggingProvider(std::vector<std::string>& log) : log_(log) {}
  KeyValueStore& open(std::string_view name) override {
    // The map's std::less<> comparator lets find() take the string_view as it is. A std::string is
    // built only when a name is opened for the first time. The wrappers are held by unique_ptr and
    // kept, so opening a name again returns the same object.
    auto it = stores_.find(name);
    if (it == stores_.end())
      it = stores_.emplace(std::string(name), std::make_unique<LoggingStore>(inner_.open(name), log_)).first;
    return *it->second;
  }

 private:
  std::vector<std::string>& log_;
  // Declared before stores_ and therefore destroyed after it: the wrappers hold references into
  // this provider.
  MemoryStoreProvider inner_;
  std::map<std::string, std::unique_ptr<LoggingStore>, std::less<>> stores_;
};

// The whole app on a headless platform, booted straight to the game screen.
struct Zoo {
  // Must stay above world. Members are built in declaration order, and world's provider takes a
  // reference to this log. In the reverse order of destruction, the log also goes last.
  std::vector<std::string> writes;
  HeadlessWorld world{"zoo.areas.test", 1'700'000'000'000.0, std::make_unique<LoggingProvider>(writes)};
  // Both pointers are borrowed from the stage and stay null until boot() has run. area()
  // dereferences game, so a test has to boot before it asks for a page.
  AppRoot* root = nullptr;
  GameScreen* game = nullptr;

  KeyValueStore& record() { return world.record(); }
  // Call this before boot(), which is when the pages take up their saved values. The braces make
  // each value a 64-bit integer in the StoreValue, the type the tests ask for when they read the
  // keys back with std::get.
  void saveArea(int area, int level, int tier) {
    record().set(areaLevelKey(area), std::int64_t{level});
    record().set(areaTierKey(area), std::int64_t{tier});
  }
  GameScreen& boot() {
    record().set("ft", true);
    root = &world.stage.root().add(std::make_unique<AppRoot>(world.rt));
    // The loop ends on the first frame in the game state. The limit of 600 frames keeps a boot
    // that never gets there from hanging the test.
    for (int i = 0; i < 600 && root->currentState() != AppRoot::kGame; ++i) world.frames(1);
    game = static_cast<GameScreen*>(root->screen());
    // An ASSERT macro returns without a value, so it cannot be used in a function that returns a
    // reference; hence EXPECT.
    EXPECT_NE(game, nullptr);
    return *game;
  }
  AreaPage& area(int n) { return *game->areaPage(n); }
  // A null target counts as a missed tap. ASSERT_TRUE(zoo.tap(...)) therefore fails both when the
  // button does not exist and when the tap does not reach it.
  bool tap(DisplayObject* target) { return target && world.stage.tapObject(*target); }
  int clicks() const { return world.sound.effectCount(ui::kClickSound); }
  int hens() const { return world.sound.effectCount(ui::kTierUpSound); }
  // Take writes.size() before the action and pass it here. The result is a copy, so later writes
  // do not change it.
  std::vector<std::string> writesSince(size_t from) const {
    return {writes.begin() + static_cast<std::ptrdiff_t>(from), writes.end()};
  }
};

// A tap made between two steps belongs to the coming frame: this many frames run it.
constexpr int kTapFrame = 1;

// An animal can be missing in two ways, as a null pointer or as an object that is not on the page.
// Both count as not shown.
bool shown(const AreaPage& page, int i) {
  const Wanderer* a = page.ani[static_cast<size_t>(i)];
  return a && page.contains(*a);
}

std::string coinsText(double price) { return formatThousands(numberText(price)) + "金币"; }

// --- Area page ----------------------------------------------------------------------------

TEST(AreaPage, FreshSaveOpensTheFirstFiveAreasAndLocksTheRest) {
  Zoo zoo;
  zoo.boot();
  zoo.world.frames(1);
  const std::array<const char*, 5> readOuts = {"0.1人/秒", "0.3人/秒", "0.6人/秒", "0.9人/秒", "1.2人/秒"};
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    AreaPage& page = zoo.area(n);
    EXPECT_EQ(page.aniLv, 1);
    EXPECT_EQ(page.aniBer, 1);
    EXPECT_EQ(page.seTextField->text, readOuts[static_cast<size_t>(n - 1)]);
    EXPECT_TRUE(shown(page, 0));
    EXPECT_FALSE(shown(page, 1));
    EXPECT_TRUE(page.levupBtn->visible && page.berupBtn->visible);
    // Open areas have no add button at all, so a test that handles both kinds of area must check
    // this pointer before using it.
    EXPECT_EQ(page.tuikaBtn, nullptr);
  }
  for (int n = 6; n <= 15; ++n) {
    SCOPED_TRACE(n);
    AreaPage& page = zoo.area(n);
    EXPECT_EQ(page.cc, 0);
    EXPECT_TRUE(page.tuikaBtn->visible);
    // The four flags are joined with "or" inside EXPECT_FALSE, so a single visible control is
    // enough to fail.
    EXPECT_FALSE(page.gauge->visible || page.seTextField->visible || page.levupBtn->visible || page.berupBtn->visible);
    EXPECT_FALSE(shown(page, 0));
  }
  // The game's total is the sum of the five open areas, about 3.1, and the locked ones add 0. The
  // comparison allows for rounding, because adding these decimals in another order can change the
  // last bits.
  EXPECT_DOUBLE_EQ(zoo.game->count, 0.1 + 0.3 + 0.6 + 0.9 + 1.2);
}

// Level 1, tier 1 saved: the level rule applies, so the open areas draw a little more than fresh.
TEST(AreaPage, RatesAtLevelOneAfterARestart) {
  // Indexed by area - 1. Area 2 gives 0.31 here but 0.3 on a fresh save. Areas 6 to 15 count as
  // open because a level and a tier are saved for them.
  const std::array<double, 15> rates = {0.1,  0.31, 0.61, 0.92, 1.22,  1.55,  2.37, 3.61,
                                        5.46, 8.24, 20.8, 62.4, 187.2, 561.6, 1701};
  Zoo zoo;
  for (int n = 1; n <= 15; ++n) zoo.saveArea(n, 1, 1);
  zoo.boot();
  for (int n = 1; n <= 15; ++n) EXPECT_EQ(zoo.area(n).cc, rates[static_cast<size_t>(n - 1)]) << "area " << n;
}

TEST(AreaPage, RateAndReadOutByLevelAndTier) {
  struct Case {
    int area, level, tier;
    double rate;
    const char* readOut;
  };
  // The second row shows tier and level together: level 10 gives 0.12 at tier 1 and twice that,
  // 0.24, at tier 2, and level 11 lifts it to 0.25. The last row checks that grouping by thousands
  // keeps the two decimals.
  const Case cases[] = {
      {1, 10, 1, 0.12, "0.12人/秒"},
      {1, 11, 2, 0.25, "0.25人/秒"},
      {5, 100, 3, 86.94, "86.94人/秒"},
      {15, 201, 5, 2941467996.66, "2,941,467,996.66人/秒"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.readOut);
    // Each case needs its own game, because the saved values have to be in the record before boot.
    Zoo zoo;
    zoo.saveArea(c.area, c.level, c.tier);
    zoo.boot();
    zoo.world.frames(1);
    EXPECT_EQ(zoo.area(c.area).cc, c.rate);
    EXPECT_EQ(zoo.area(c.area).seTextField->text, c.readOut);
    EXPECT_EQ(zoo.area(c.area).gauge->currentState(), c.tier);
  }
}

// Visitors drawn in the crowd picture kyaku.
int crowdPeople(const DisplayObject& o) {
  int n = 0;
  // The kind is checked first, which makes the cast to Bitmap valid. rfind with position 0 can
  // match only at the start, so this is a prefix test on the picture name.
  if (o.kind() == DisplayObject::Kind::Bitmap && static_cast<const Bitmap&>(o).picture.rfind("people/", 0) == 0) ++n;
  for (const auto& ch : o.children()) n += crowdPeople(*ch);
  return n;
}

TEST(AreaPage, TheCrowdGrowsWithTheLevelAlsoPastItsLastState) {
  struct Case {
    int level;
    int state;   // kyaku's state: the level, clamped to its ten states
    int people;  // visitors drawn
  };
  // Levels 24 and 25 are both in state 10 but draw 16 and 24 visitors, so the count cannot come
  // from the state alone. The 16 at level 10 matches crowdShape(10): two rows of eight and no
  // balloons.
  const Case cases[] = {{1, 1, 1},    {9, 9, 9},    {10, 10, 16},  {24, 10, 16},
                        {25, 10, 24}, {60, 10, 30}, {150, 10, 40}, {400, 10, 48}};
  // Carried from case to case, so the rows must stay in rising order of level.
  int before = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Zoo zoo;
    zoo.saveArea(1, c.level, 1);
    zoo.boot();
    zoo.world.frames(1);
    EXPECT_EQ(zoo.area(1).kyaku->currentState(), c.state);
    EXPECT_EQ(crowdPeople(*zoo.area(1).kyaku), c.people);
    EXPECT_GE(c.people, before);
    before = c.people;
  }
  // A level bought past the last state grows the crowd on the spot.
  Zoo zoo;
  // One level below a step in the crowd. The purchase takes 16 visitors to 24 while the state
  // stays at 10.
  zoo.saveArea(1, 24, 1);
  zoo.record().set("coin", 1e12);
  zoo.boot();
  zoo.world.frames(1);
  AreaPage& page = zoo.area(1);
  ASSERT_TRUE(zoo.tap(page.levupBtn));
  zoo.world.frames(3);
  ASSERT_TRUE(zoo.tap(page.winLev->bayBtn));
  zoo.world.frames(kTapFrame);
  EXPECT_EQ(page.aniLv, 25);
  EXPECT_EQ(crowdPeople(*page.kyaku), 24);
}

TEST(CrowdShape, RowsFillUpAndNeverShrinkAsTheLevelRises) {
  // Starting from level 1 makes the first round compare a shape with itself; after that each level
  // is held against the one before it.
  CrowdShape last = crowdShape(1);
  for (int level = 1; level <= 1000; ++level) {
    const CrowdShape s = crowdShape(level);
    // Rows times visitors per row is compared, not each factor, so a shape may trade one for the
    // other as long as the total does not fall.
    EXPECT_GE(s.rows * s.perRow, last.rows * last.perRow) << level;
    EXPECT_GE(s.balloons, last.balloons) << level;
    EXPECT_LE(s.rows, 4) << level;  // the throng stays between the barrier and the buttons
    last = s;
  }
  EXPECT_EQ(crowdShape(10), (CrowdShape{2, 8, 0}));
  // Both levels are in the last crowd state, so this difference is what lets the crowd go on
  // growing there.
  EXPECT_NE(crowdShape(10), crowdShape(400));
}

TEST(AreaPage, TiersShowTheirAnimalsAndLooks) {
  struct Case {
    int area, tier;
    std::array<int, 3> looks;  // per animal: 0 not shown, else the state of its zm
  };
  // Traced for area 1: tier 2 gives the first animal its second look, tier 3 brings a second
  // animal, tier 4 changes nothing in the picture and tier 5 brings the third.
  const Case cases[] = {
      {1, 1, {1, 0, 0}}, {1, 2, {2, 0, 0}}, {1, 3, {2, 1, 0}}, {1, 4, {2, 1, 0}},
      {1, 5, {2, 1, 1}}, {3, 5, {2, 2, 0}},  // two animals: the second takes its second look instead of a third coming
      {6, 2, {1, 0, 0}},                     // the locked areas never change looks
      {6, 5, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "area " << c.area << " tier " << c.tier);
    Zoo zoo;
    zoo.saveArea(c.area, 1, c.tier);
    zoo.boot();
    AreaPage& page = zoo.area(c.area);
    EXPECT_EQ(page.aflag, c.tier);
    for (int i = 0; i < 3; ++i) {
      const int look = c.looks[static_cast<size_t>(i)];
      EXPECT_EQ(shown(page, i), look != 0) << "ani" << i + 1;
      // The look is read only for an animal that must be shown, because the pointer of one that is
      // not shown may be null.
      if (look != 0) {
        EXPECT_EQ(page.ani[static_cast<size_t>(i)]->zm().currentState(), look) << "ani" << i + 1;
      }
    }
  }
}

TEST(AreaPage, DepthSortPutsBackdropGaugeThenAnimalsByHeightAtTheBack) {
  Zoo zoo;
  zoo.saveArea(1, 1, 5);
  zoo.boot();
  AreaPage& page = zoo.area(1);
  // The heights are deliberately out of index order. Sorted by rising y they give 320, 400, 480,
  // that is ani[1], ani[2], ani[0], with the smallest y furthest back. No frame runs before the
  // sort, so these exact values are what it sees.
  page.ani[0]->y = 480;
  page.ani[1]->y = 320;
  page.ani[2]->y = 400;
  page.displayListDepthOrder();
  EXPECT_EQ(page.childAt(0), page.gg);
  EXPECT_EQ(page.childAt(1), page.gauge);
  EXPECT_EQ(page.childAt(2), page.ani[1]);
  EXPECT_EQ(page.childAt(3), page.ani[2]);
  EXPECT_EQ(page.childAt(4), page.ani[0]);
  // Everything else keeps its order in front of the animals.
  const std::vector<DisplayObject*> front = {page.seTextField, page.kyaku,  page.levupBtn, page.berupBtn,
                                             page.winTwitte,   page.winLev, page.winBer};
  // Comparing each neighbouring pair is enough to prove the order of the whole list.
  for (size_t i = 1; i < front.size(); ++i) EXPECT_LT(page.childIndex(*front[i - 1]), page.childIndex(*front[i]));
  // The backdrop, the gauge and the three animals take indexes 0 to 4, so the first of the other
  // children must come after 4.
  EXPECT_GT(page.childIndex(*front[0]), 4);
}

TEST(AreaPage, ButtonsHideThemselvesAndOpenTheirWindow) {
  struct Case {
    int area;
    const char* button;
    const char* window;
  };
  // A locked area has no window of its own for the first animal: its add button opens the same
  // tier window as the tier button of an open area.
  const Case cases[] = {{1, "levupBtn", "winLev"}, {1, "berupBtn", "winBer"}, {6, "tuikaBtn", "winBer"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Zoo zoo;
    zoo.boot();
    AreaPage& page = zoo.area(c.area);
    const int before = zoo.clicks();
    // The controls are looked up by child name so that one table can drive all three buttons.
    ASSERT_TRUE(zoo.tap(page.child(c.button)));
    EXPECT_EQ(zoo.clicks(), before + 1);
    EXPECT_EQ(static_cast<Clip*>(page.child(c.window))->currentState(), 2);
    // Both page buttons hide whichever one was tapped, so the second window cannot be opened from
    // the page while the first is open.
    EXPECT_FALSE(page.levupBtn->visible || page.berupBtn->visible);
    if (page.tuikaBtn) {
      EXPECT_FALSE(page.tuikaBtn->visible);
    }
  }
}

TEST(AreaPage, PauseWritesLevelTierFlushesAndFreezesUntilUnpause) {
  Zoo zoo;
  zoo.saveArea(3, 7, 2);
  zoo.boot();
  AreaPage& page = zoo.area(3);
  // The fields are changed directly, without a purchase, so nothing reaches the record until
  // Pause() writes it.
  page.aniLv = 8;
  page.aniBer = 3;
  const size_t from = zoo.writes.size();
  page.Pause();
  // The whole list is compared: level, then tier, then one write-out. An extra write, or a flush
  // ahead of the values, fails here.
  EXPECT_EQ(zoo.writesSince(from), (std::vector<std::string>{"set ani3Lv", "set ani3ber", "flush"}));
  EXPECT_EQ(std::get<std::int64_t>(*zoo.record().get("ani3Lv")), 8);
  EXPECT_EQ(std::get<std::int64_t>(*zoo.record().get("ani3ber")), 3);

  // A running page would copy this rate into its read-out on the next frame. The old text staying
  // in place shows that the page's frame work has stopped.
  page.cc = 123;
  zoo.world.frames(1);
  EXPECT_NE(page.seTextField->text, "123人/秒");
  zoo.tap(page.levupBtn);
  EXPECT_EQ(page.winLev->currentState(), 1);

  page.unPause();
  page.unPause();  // attaching twice keeps one
  zoo.world.frames(1);
  EXPECT_EQ(page.seTextField->text, "123人/秒");
  const int before = zoo.clicks();
  zoo.tap(page.levupBtn);
  // The count has to rise by exactly one. Had the second unPause() attached the handler again, one
  // tap would click twice.
  EXPECT_EQ(zoo.clicks(), before + 1);
  EXPECT_EQ(page.winLev->currentState(), 2);
}

TEST(AreaPage, AddAnimalButtonStaysAttachedThroughPause) {
  Zoo zoo;
  zoo.boot();
  AreaPage& page = zoo.area(6);
  page.Pause();
  // The page is still paused here. The level-up button ignores taps in that state, but this one
  // must still open the window.
  ASSERT_TRUE(zoo.tap(page.tuikaBtn));
  EXPECT_EQ(page.winBer->currentState(), 2);
}

// --- Level-up window ------------------------------------------------------------------------

TEST(LevelUpWindow, PricesGrowByATenthRoundedHalfUp) {
  struct Case {
    int area;
    std::vector<double> prices;
  };
  // Each price is worked out from the rounded price before it, not from the first one: 66 x 1.1 is
  // 72.6, so 73, and 73 x 1.1 is 80.3, so 80. Rounding only at the end would drift away from this
  // table.
  const Case cases[] = {
      {1, {60, 66, 73, 80, 88, 97, 107, 118, 130, 143}},
      {2, {105, 116, 128, 141, 155, 171, 188}},  // 155 x 1.1 is 170.5: up to 171
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    Zoo zoo;
    zoo.boot();
    AreaPage& page = zoo.area(c.area);
    ASSERT_TRUE(zoo.tap(page.levupBtn));
    LevelUpWindow& win = *page.winLev;
    for (size_t i = 0; i < c.prices.size(); ++i) {
      EXPECT_EQ(win.costTextField->text, coinsText(c.prices[i]));
      // Refilled before each purchase, so the coins never run short and the difference afterwards
      // is exactly the price paid.
      zoo.game->coin = 1'000'000;
      ASSERT_TRUE(zoo.tap(win.bayBtn));
      EXPECT_EQ(1'000'000 - zoo.game->coin, c.prices[i]);
      EXPECT_EQ(page.aniLv, static_cast<int>(i) + 2);
      EXPECT_EQ(win.levelTextField->text, "集客力" + std::to_string(i + 2));
      // The tenth purchase reaches level 11 while the crowd stays in its tenth state, hence the
      // min().
      EXPECT_EQ(page.kyaku->currentState(), std::min(static_cast<int>(i) + 2, page.kyaku->totalStates()));
    }
    EXPECT_EQ(win.currentState(), 2);  // the window stays open for the next level
  }
}

TEST(LevelUpWindow, PriceComesFromTheRecordExceptAtLevelOne) {
  struct Case {
    int level;
    std::optional<double> stored;
    double shown;
  };
  // The last row follows the price rule from level 1: 60, 66, 73, 80 after three purchases.
  const Case cases[] = {
      {1, 999, 60},           // left over from an earlier game: the first price applies
      {3, -73, 73},           // a negative price reads as its size
      {5, 88, 88},            //
      {4, std::nullopt, 80},  // none stored at all: the price the purchases would have left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Zoo zoo;
    zoo.saveArea(1, c.level, 1);
    // The key is left out of the record when the case has no value, which is not the same as
    // storing zero.
    if (c.stored) zoo.record().set("ani1coin", *c.stored);
    zoo.boot();
    ASSERT_TRUE(zoo.tap(zoo.area(1).levupBtn));
    EXPECT_EQ(zoo.area(1).winLev->costTextField->text, coinsText(c.shown));
    EXPECT_EQ(zoo.area(1).winLev->price, c.shown);
  }
}

TEST(LevelUpWindow, PurchaseWritesThePriceCoinsAndLevelInOneWriteOut) {
  Zoo zoo;
  // A stale price at level 1 must be neither charged nor used for the next one: the purchase costs
  // 60 and stores 66.
  zoo.record().set("ani1coin", 999.0);
  zoo.boot();
  AreaPage& page = zoo.area(1);
  ASSERT_TRUE(zoo.tap(page.levupBtn));
  zoo.game->coin = 60;
  const size_t from = zoo.writes.size();
  ASSERT_TRUE(zoo.tap(page.winLev->bayBtn));
  EXPECT_EQ(zoo.game->coin, 0);  // exactly the price: bought, nothing left
  // The price first, then the checkpoint: what the pause would write, then one write-out.
  const auto writes = zoo.writesSince(from);
  // This has to be an ASSERT, because front() and back() below are undefined on an empty vector.
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes.front(), "set ani1coin");
  // One flush, and that one last, means the price, the coins and the level reach storage together.
  EXPECT_EQ(std::count(writes.begin(), writes.end(), "flush"), 1);
  EXPECT_EQ(writes.back(), "flush");
  EXPECT_EQ(std::get<double>(*zoo.record().get("ani1coin")), 66);
  EXPECT_EQ(std::get<std::int64_t>(*zoo.record().get("ani1Lv")), 2);
  EXPECT_EQ(std::get<double>(*zoo.record().get("coin")), 0);
}

TEST(LevelUpWindow, ShortOfCoinsShowsTheNoticeForNineteenTicksWithoutRestarting) {
  Zoo zoo;
  zoo.boot();
  AreaPage& page = zoo.area(1);
  ASSERT_TRUE(zoo.tap(page.levupBtn));
  LevelUpWindow& win = *page.winLev;
  zoo.game->coin = 59;
  ASSERT_TRUE(zoo.tap(win.bayBtn));
  EXPECT_EQ(win.husoku->currentState(), 2);
  EXPECT_EQ(zoo.game->coin, 59);
  EXPECT_EQ(page.aniLv, 1);
  // With the eight frames below this makes 19: the frame of the tap and 18 ticks, so the notice
  // still shows. The next frame is its nineteenth tick and hides it. Had the second tap restarted
  // the count, the notice would still be there.
  zoo.world.frames(kTapFrame + 10);
  zoo.game->coin = 59;  // the tick may have paid a little meanwhile
  ASSERT_TRUE(zoo.tap(win.bayBtn));
  zoo.world.frames(8);
  EXPECT_EQ(win.husoku->currentState(), 2);
  zoo.world.frames(1);
  EXPECT_EQ(win.husoku->currentState(), 1);
  EXPECT_EQ(win.currentState(), 2);
  EXPECT_EQ(page.aniLv, 1);
}

TEST(LevelUpWindow, TapsInOneFrameBuyNoMoreThanTheCoinsCover) {
  struct Case {
    double coins;
    int levelAfter;
    double coinsAfter;
    bool notice;
  };
  // The first two prices are 60 and 66. With 100 coins the first tap leaves 40 and the second is
  // refused; 126 covers both exactly; 50 covers neither. No frame runs between the taps, so the
  // second must already see the reduced coins and the new price.
  const Case cases[] = {{100, 2, 40, true}, {126, 3, 0, false}, {50, 1, 50, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    Zoo zoo;
    zoo.boot();
    AreaPage& page = zoo.area(1);
    ASSERT_TRUE(zoo.tap(page.levupBtn));
    zoo.game->coin = c.coins;
    zoo.tap(page.winLev->bayBtn);
    zoo.tap(page.winLev->bayBtn);
    EXPECT_EQ(page.aniLv, c.levelAfter);
    EXPECT_EQ(zoo.game->coin, c.coinsAfter);
    EXPECT_EQ(page.winLev->husoku->currentState() == 2, c.notice);
  }
}

TEST(LevelUpWindow, TapAfterThePageChangeInTheSameFrameBuysNothing) {
  Zoo zoo;
  zoo.boot();
  AreaPage& page = zoo.area(1);
  ASSERT_TRUE(zoo.tap(page.levupBtn));
  zoo.game->coin = 100;
  ui::PressButton* buy = page.winLev->bayBtn;
  ASSERT_TRUE(zoo.tap(buy));
  page.winLev->WinC();  // the navigation bar closing it
  // The result of the tap is what counts here. The 40 coins left would not cover the next price of
  // 66 in any case, so coins and level alone could not tell a dropped tap from a refused purchase.
  EXPECT_FALSE(zoo.tap(buy));
  EXPECT_EQ(zoo.game->coin, 40);
  EXPECT_EQ(page.aniLv, 2);
}

TEST(LevelUpWindow, ClosingShowsThePageButtonsByFamily) {
  struct Case {
    int area;
    bool silent;
    bool tuikaShown;
  };
  const Case cases[] = {{1, false, false}, {1, true, false}, {6, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "area " << c.area << (c.silent ? " WinC" : " close button"));
    Zoo zoo;
    zoo.boot();
    AreaPage& page = zoo.area(c.area);
    if (page.tuikaBtn) page.tuikaBtn->visible = false;
    page.levupBtn->visible = page.berupBtn->visible = false;
    // The window is opened by its state, with the page buttons hidden by hand, because a locked
    // area has no visible level-up button to tap.
    page.winLev->gotoAndStop(2);
    zoo.game->coin = 0;
    zoo.tap(page.winLev->bayBtn);  // leaves the notice showing
    const int before = zoo.clicks();
    if (c.silent) {
      page.winLev->WinC();
    } else {
      ASSERT_TRUE(zoo.tap(page.winLev->cmwind_btn));
    }
    // WinC() closes without a sound, while the close button clicks once. Everything checked after
    // this is the same for both ways.
    EXPECT_EQ(zoo.clicks(), before + (c.silent ? 0 : 1));
    EXPECT_EQ(page.winLev->currentState(), 1);
    EXPECT_FALSE(page.winLev->flag);
    // Closing drops the notice even while it is showing, so code that keeps the window must not
    // use this pointer until it is opened again.
    EXPECT_EQ(page.winLev->husoku, nullptr);
    EXPECT_EQ(page.levupBtn->visible, !c.tuikaShown);
    EXPECT_EQ(page.berupBtn->visible, !c.tuikaShown);
    if (page.tuikaBtn) {
      EXPECT_EQ(page.tuikaBtn->visible, c.tuikaShown);
    }
  }
}

// --- Tier window ----------------------------------------------------------------------------

TEST(TierWindow, EachStepOpensAtItsLevel) {
  struct Case {
    int area, tier, level;
    const char* title;
    const char* cost;
    const char* line;
    bool buyable;
  };
  // The title names the tier already held, the cost is that of the next one. Rows come in pairs,
  // one level short of the step and exactly at it. Areas 1 and 15 word the lock line and the top
  // title differently, so their texts are not interchangeable.
  const Case cases[] = {
      {1, 1, 9, "等级1", "1,000金币", "集客力10以上可解锁", false},
      {1, 1, 10, "等级1", "1,000金币", "秒间集客数2倍", true},
      {1, 2, 19, "等级2", "100,000金币", "集客力20以上可解锁", false},
      {1, 2, 20, "等级2", "100,000金币", "秒间集客数10倍", true},
      {1, 3, 99, "等级3", "1,000,000金币", "集客力100以上可解锁", false},
      {1, 3, 100, "等级3", "1,000,000金币", "秒间集客数20倍", true},
      {1, 4, 199, "等级4", "10,000,000金币", "集客力200以上可解锁", false},
      {1, 4, 200, "等级4", "10,000,000金币", "秒间集客数100倍", true},
      {1, 5, 300, "等级MAX", "---------", "---------", false},
      {6, 0, 0, "动物追加", "48,000金币", "追加了新动物。", true},
      {15, 1, 9, "等级1", "39,813,120,000金币", "集客力10以上可以解锁", false},
      {15, 4, 199, "等级4", "39,813,120,000,000金币", "集客力200以上可以解锁", false},
      {15, 5, 200, "等级最大", "---------", "---------", false},
  };
  // One page per area, reopened for every case: each opening starts with fresh controls.
  Zoo zoo;
  zoo.boot();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "area " << c.area << " tier " << c.tier << " level " << c.level);
    AreaPage& page = zoo.area(c.area);
    // Level and tier must be set before the window goes to state 2, since the texts are filled in
    // on opening.
    page.aniLv = c.level;
    page.aniBer = c.tier;
    page.winBer->gotoAndStop(2);
    TierWindow& win = *page.winBer;
    EXPECT_EQ(win.greTextField->text, c.title);
    EXPECT_EQ(win.costTextField->text, c.cost);
    EXPECT_EQ(win.levelTextField->text, c.line);
    // No coins are set in this test: the buy button shows when the level allows the step, whether
    // or not the player can pay.
    EXPECT_EQ(win.bayBtn->visible, c.buyable);
    win.WinC();
  }
}

TEST(TierWindow, FirstAnimalOpensTheAreaWhenTheEffectApplies) {
  Zoo zoo;
  zoo.boot();
  AreaPage& page = zoo.area(6);
  ASSERT_TRUE(zoo.tap(page.tuikaBtn));
  zoo.game->coin = 48'000;
  ASSERT_TRUE(zoo.tap(page.winBer->bayBtn));
  EXPECT_EQ(zoo.game->coin, 0);
  // Level and tier go from 0 to 1 at the moment of purchase. The rate and the animal wait for the
  // effect, so for a while the page is open and still earns nothing.
  EXPECT_EQ(page.aniLv, 1);
  EXPECT_EQ(page.aniBer, 1);
  EXPECT_EQ(page.winBer->currentState(), 1);
  EXPECT_TRUE(page.levupBtn->visible && page.berupBtn->visible && page.gauge->visible && page.seTextField->visible);
  EXPECT_FALSE(page.tuikaBtn->visible);
  // The frame of the tap and 23 more: the last frame before the change. The single frame below is
  // the twenty-fourth.
  zoo.world.frames(kTapFrame + 23);
  EXPECT_EQ(page.cc, 0);
  EXPECT_FALSE(shown(page, 0));
  zoo.world.frames(1);
  EXPECT_EQ(page.cc, 1.55);
  EXPECT_TRUE(shown(page, 0));
}

TEST(TierWindow, ClosingALockedAreaWithoutBuyingShowsTheAddButtonAgain) {
  Zoo zoo;
  zoo.boot();
  AreaPage& page = zoo.area(6);
  ASSERT_TRUE(zoo.tap(page.tuikaBtn));
  ASSERT_TRUE(zoo.tap(page.winBer->cmwind_btn));
  EXPECT_EQ(page.winBer->currentState(), 1);
  EXPECT_TRUE(page.tuikaBtn->visible);
  EXPECT_FALSE(page.levupBtn->visible || page.berupBtn->visible);
  EXPECT_EQ(page.aniBer, 0);
}

TEST(TierWindow, CoinsAreComparedAndSpentExactlyAtTheLargestPrices) {
  constexpr double kPrice = 39'813'120'000'000;
  struct Case {
    double coins;
    int tierAfter;
    double coinsAfter;
  };
  // One coin more, the exact price and one coin less. Whole numbers of this size are far below
  // 2^53, so a double holds all three exactly and a single coin decides the purchase.
  const Case cases[] = {{kPrice + 1, 5, 1}, {kPrice, 5, 0}, {kPrice - 1, 4, kPrice - 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(numberText(c.coins));
    Zoo zoo;
    zoo.saveArea(15, 200, 4);
    zoo.boot();
    AreaPage& page = zoo.area(15);
    ASSERT_TRUE(zoo.tap(page.berupBtn));
    zoo.game->coin = c.coins;
    // The tap lands even when the coins fall short, because the button stays visible; the refusal
    // shows as the notice.
    ASSERT_TRUE(zoo.tap(page.winBer->bayBtn));
    EXPECT_EQ(page.aniBer, c.tierAfter);
    EXPECT_EQ(zoo.game->coin, c.coinsAfter);
    if (c.tierAfter == 4) {
      EXPECT_EQ(page.winBer->husoku->currentState(), 2);
    }
  }
}

TEST(TierWindow, TwoTapsInOneFrameBuyOneStep) {
  Zoo zoo;
  // Level 20 allows the step to tier 2 and the one to tier 3, so the level is not what stops the
  // second tap.
  zoo.saveArea(1, 20, 1);
  zoo.boot();
  AreaPage& page = zoo.area(1);
  ASSERT_TRUE(zoo.tap(page.berupBtn));
  zoo.game->coin = 1'500;
  ui::PressButton* buy = page.winBer->bayBtn;
  EXPECT_TRUE(zoo.tap(buy));
  EXPECT_FALSE(zoo.tap(buy));  // the purchase closed the window
  EXPECT_EQ(page.aniBer, 2);
  EXPECT_EQ(zoo.game->coin, 500);
}

// --- Tier-up effect -------------------------------------------------------------------------

TEST(TierUpEffect, NewTierCountsTwentyFourFramesAfterThePurchase) {
  Zoo zoo;
  zoo.saveArea(1, 10, 1);
  zoo.boot();
  AreaPage& page = zoo.area(1);
  ASSERT_TRUE(zoo.tap(page.berupBtn));
  zoo.game->coin = 1'000;
  const int hens = zoo.hens();
  ASSERT_TRUE(zoo.tap(page.winBer->bayBtn));
  EXPECT_EQ(zoo.hens(), hens + 1);
  EXPECT_EQ(page.winTwitte->currentState(), 2);
  // The page buttons come back at once, while the effect is still playing, which makes a second
  // purchase during the effect possible.
  EXPECT_TRUE(page.levupBtn->visible && page.berupBtn->visible);
  zoo.world.frames(kTapFrame + 23);
  EXPECT_EQ(page.cc, 0.12);
  EXPECT_EQ(page.gauge->currentState(), 1);
  EXPECT_EQ(page.ani[0]->zm().currentState(), 1);
  zoo.world.frames(1);
  EXPECT_EQ(page.cc, 0.24);
  EXPECT_EQ(page.gauge->currentState(), 2);
  EXPECT_EQ(page.ani[0]->zm().currentState(), 2);
  zoo.world.frames(28);
  // The effect was in state 2 at the purchase. The frame of the tap does not advance it; the 24
  // and 28 frames after that do, and 2 + 52 is 54, its last state. One more frame returns it to
  // the empty state 1.
  EXPECT_EQ(page.winTwitte->currentState(), 54);
  zoo.world.frames(1);
  EXPECT_EQ(page.winTwitte->currentState(), 1);
  EXPECT_EQ(page.winTwitte->numChildren(), 0);
  EXPECT_EQ(zoo.hens(), hens + 1);
}

TEST(TierUpEffect, SecondPurchaseRestartsItAndBothApplyTogether) {
  Zoo zoo;
  zoo.saveArea(1, 20, 1);
  zoo.boot();
  AreaPage& page = zoo.area(1);
  const double oldRate = page.cc;
  ASSERT_TRUE(zoo.tap(page.berupBtn));
  zoo.game->coin = 1'000;
  ASSERT_TRUE(zoo.tap(page.winBer->bayBtn));
  // Ten frames are well short of 24, so the first purchase has not been applied when the second is
  // made.
  zoo.world.frames(10);
  ASSERT_TRUE(zoo.tap(page.berupBtn));
  // The window already counts from tier 2, because the tier itself changes at the purchase; only
  // the gauge, the rate and the animals lag behind.
  EXPECT_EQ(page.winBer->greTextField->text, "等级2");
  zoo.game->coin = 100'000;
  ASSERT_TRUE(zoo.tap(page.winBer->bayBtn));
  EXPECT_EQ(zoo.hens(), 2);
  zoo.world.frames(kTapFrame);
  // Checked frame by frame, since the first purchase alone would have changed the gauge in the
  // middle of this stretch.
  for (int i = 0; i < 23; ++i) {
    zoo.world.frames(1);
    ASSERT_EQ(page.gauge->currentState(), 1) << "frame " << i + 1;
  }
  EXPECT_EQ(page.cc, oldRate);
  zoo.world.frames(1);
  EXPECT_EQ(page.gauge->currentState(), 3);  // straight from 1 to 3: one update for both
  EXPECT_EQ(page.cc, 1.49);
  EXPECT_TRUE(shown(page, 1));
}

// --- Tier badge -----------------------------------------------------------------------------

TEST(TierBadge, UpgradedFromSavedTierTwoAndDecidedOnce) {
  const std::array<int, 6> looks = {1, 1, 2, 2, 2, 2};
  for (int tier = 0; tier <= 5; ++tier) {
    SCOPED_TRACE(tier);
    HeadlessWorld world("zoo.areas.badge");
    world.record().set("ani2ber", std::int64_t{tier});
    TierBadge& badge = world.stage.root().add(std::make_unique<TierBadge>(world.rt, 2));
    EXPECT_EQ(badge.currentState(), looks[static_cast<size_t>(tier)]);
    // The record is moved to the other side of the limit: 5 for tiers 0 and 1, 0 for the rest. A
    // badge that read it again during the next frames would change its look.
    world.record().set("ani2ber", std::int64_t{tier < 2 ? 5 : 0});
    world.frames(2);
    EXPECT_EQ(badge.currentState(), looks[static_cast<size_t>(tier)]);
  }
}

}  // namespace
}  // namespace zoo
