// A monkey: thousands of random events thrown at the real game from a fresh save, seeded
// and reproducible. Taps at random points and on every visible button (found by walking the
// display list, tapped at its centre so that whatever covers it takes the tap), swipes, the
// back key, the app sent away and back, the wall clock moved forward and back (far enough to
// pass the deadline, so the game over and the new game come round), the ad network's
// statuses, frames in between. It goes through the opening, the help screen, the deadline,
// the game-over screen and the new game as a player would.
//
// After every event: nothing crashed (the suite runs under the sanitizers), coins and
// visitors are finite and never negative, coins drop only by the price of something bought
// with enough coins to pay for it, no level or tier comes for free, every page's level is
// at least 0 and its tier within 0..5, and the record keeps its promise (a saved game, a
// non-zero ani1Lv, always carries finite visitor and coin totals).
//
// One run declines every exit confirmation; the other confirms some (the store's
// "calljavatest"), checks that the game was saved as it left and starts the app again on the
// same record.
//
// ZOO_MONKEY_SEEDS: seeds to run, as a list of numbers and ranges ("1-3", "7", "1-5,42");
// ZOO_MONKEY_EVENTS: events per seed. tools/reliability/monkey.sh runs the long form. A
// failure prints the seed and the event index to replay it with.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "animals/wanderer.h"
#include "app/app_root.h"
#include "areas/area_page.h"
#include "areas/level_up_window.h"
#include "areas/tier_window.h"
#include "balance/area_table.h"
#include "build_settings.h"
#include "game/game_screen.h"
#include "game/mute_toggle.h"
#include "game/video_button.h"
#include "kit/ui.h"
#include "platform/headless/headless_world.h"
#include "record/memory_store.h"
#include "save/save_keys.h"
#include "save/save_record.h"

namespace zoo {
namespace {

constexpr double kStartMs = 1'700'000'000'000.0;
constexpr double kMinuteMs = 60'000, kHourMs = 3'600'000, kDayMs = 86'400'000;

struct Settings {
  std::vector<std::uint64_t> seeds;
  int events = 0;
};

// "1-3,7" -> 1 2 3 7. Anything unreadable gives the default.
std::vector<std::uint64_t> parseSeeds(const char* text, std::vector<std::uint64_t> fallback) {
  if (!text || !*text) return fallback;
  std::vector<std::uint64_t> out;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    char* end = nullptr;
    const unsigned long long a = std::strtoull(part.c_str(), &end, 10);
    if (end == part.c_str()) return fallback;
    unsigned long long b = a;
    if (*end == '-') {
      const char* second = end + 1;
      b = std::strtoull(second, &end, 10);
      if (end == second || b < a) return fallback;
    }
    if (*end != '\0') return fallback;
    for (unsigned long long s = a; s <= b; ++s) out.push_back(s);
  }
  return out.empty() ? fallback : out;
}

Settings settingsFor(std::vector<std::uint64_t> defaultSeeds, int defaultEvents) {
  Settings s;
  s.seeds = parseSeeds(std::getenv("ZOO_MONKEY_SEEDS"), std::move(defaultSeeds));
  const char* e = std::getenv("ZOO_MONKEY_EVENTS");
  s.events = e && std::atoi(e) > 0 ? std::atoi(e) : defaultEvents;
  return s;
}

// Lets each run of the app open the one record that outlives it.
class SharedStores : public StoreProvider {
 public:
  explicit SharedStores(MemoryStoreProvider& inner) : inner_(inner) {}
  KeyValueStore& open(std::string_view name) override { return inner_.open(name); }

 private:
  MemoryStoreProvider& inner_;
};

bool isButton(const DisplayObject& o) {
  if (dynamic_cast<const ui::PressButton*>(&o) || dynamic_cast<const MuteToggle*>(&o) ||
      dynamic_cast<const VideoButton*>(&o) || dynamic_cast<const Wanderer*>(&o))
    return true;
  const std::string& n = o.name;
  return n.ends_with("Btn") || n.ends_with("btn");
}

// Stage point at the middle of an object's bounds.
bool centreOf(const DisplayObject& o, double& x, double& y) {
  Rect r;
  if (!o.localBounds(r) || r.w <= 0 || r.h <= 0) return false;
  double x0, y0, x1, y1;
  o.localToGlobal(r.x, r.y, x0, y0);
  o.localToGlobal(r.x + r.w, r.y + r.h, x1, y1);
  x = (x0 + x1) / 2;
  y = (y0 + y1) / 2;
  return x >= 0 && x < Stage::kWidth && y >= 0 && y < Stage::kHeight;
}

struct Target {
  std::string name;
  double x, y;
  double weight;  // buying is what can go wrong with coins: its buttons come up more often
};

void collectButtons(const DisplayObject& o, std::vector<Target>& out) {
  if (!o.visible) return;
  double x, y;
  if (isButton(o) && o.onScreen() && centreOf(o, x, y)) {
    const std::string& n = o.name;
    const double weight = n == "bayBtn" ? 6 : (n == "levupBtn" || n == "berupBtn" || n == "tuikaBtn") ? 3 : 1;
    out.push_back({n.empty() ? "a button" : n, x, y, weight});
  }
  for (const auto& c : o.children()) collectButtons(*c, out);
}

// What each area looked like just before an event, to judge what the event cost.
struct AreaBefore {
  int level = 0, tier = 0;
  bool levelWindowOpen = false;
  double levelPrice = 0;
  bool tierWindowOpen = false;
  double tierPrice = -1;  // -1: nothing for sale
};

// The price the tier window asks, as the player sees it: the next step, or nothing left.
double tierPriceOf(const AreaPage& page) {
  const int t = page.effectiveTier();
  if (t < 0 || t >= kMaxTier || (t == 0 && page.info.openAtStart)) return -1;
  return page.info.tierPrices[static_cast<std::size_t>(t)];
}

class Monkey {
 public:
  Monkey(std::uint64_t seed, bool confirmExits) : seed_(seed), confirmExits_(confirmExits), rng_(seed) {
    startApp(kStartMs);
  }
  ~Monkey() { world_.reset(); }

  int exitsSaved = 0, gameOvers = 0, purchases = 0, restarts = 0;

  // Throws events until the count is reached or an invariant breaks; false on a failure.
  bool run(int events) {
    const auto* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    const int failuresBefore = result->total_part_count();
    for (index_ = 0; index_ < events; ++index_) {
      noteBefore();
      const std::string what = throwOne();
      trace_.push_back(what);
      if (trace_.size() > 12) trace_.pop_front();
      check(what);
      if (result->total_part_count() != failuresBefore) {
        std::string last;
        for (const auto& t : trace_) last += "\n    " + t;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        ADD_FAILURE() << "monkey: seed " << seed_ << " failed at event " << index_ << " (" << what
                      << "); replay with\n  ZOO_MONKEY_SEEDS=" << seed_ << " ZOO_MONKEY_EVENTS=" << index_ + 1
                      << " zoo_tests --gtest_filter=" << test->test_suite_name() << "." << test->name()
                      << "\nthe last events:" << last;
        return false;
      }
    }
    return true;
  }

 private:
  HeadlessWorld& w() { return *world_; }
  GameScreen* game() const { return root_ ? dynamic_cast<GameScreen*>(root_->screen()) : nullptr; }
  std::string state() const { return root_ ? root_->currentLabel() : ""; }
  double uniform() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
  int between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }

  void startApp(double wallMs) {
    world_.reset();
    world_ = std::make_unique<HeadlessWorld>(settings::kAppId, wallMs, std::make_unique<SharedStores>(record_));
    world_->random.reseed(seed_ * 7919 + static_cast<std::uint64_t>(restarts));
    world_->connectivity.autoReport = true;
    root_ = &world_->stage.root().add(std::make_unique<AppRoot>(world_->rt));
  }

  // --- the events

  std::string throwOne() {
    const double r = uniform();
    std::ostringstream what;
    Stage& st = w().stage;
    if (r < 0.30) {
      std::vector<Target> buttons;
      collectButtons(st.root(), buttons);
      collectButtons(st.overlay(), buttons);
      if (!buttons.empty()) {
        std::vector<double> weights;
        for (const Target& t : buttons) weights.push_back(t.weight);
        const Target& t = buttons[std::discrete_distribution<std::size_t>(weights.begin(), weights.end())(rng_)];
        const double x = t.x, y = t.y;
        tapAt(x, y);
        what << "tap " << t.name << " at " << x << "," << y;
        tapped_ = true;
        return what.str();
      }
    }
    if (r < 0.45) {
      const double x = uniform() * Stage::kWidth, y = uniform() * Stage::kHeight;
      tapAt(x, y);
      tapped_ = true;
      what << "tap " << x << "," << y;
    } else if (r < 0.52) {
      const int dir = uniform() < 0.5 ? -1 : 1;
      if (uniform() < 0.5) {
        st.doSwipe(dir);
        what << "swipe " << dir;
      } else {  // a real drag: press, move sideways, release
        const double x = 120 + uniform() * 400, y = 200 + uniform() * 600;
        st.doPointerDown(x, y);
        st.doPointerMove(x + dir * 60, y + 5);
        st.doPointerUp(x + dir * 130, y + 10);
        tapped_ = true;
        what << "drag " << dir;
      }
    } else if (r < 0.56) {
      st.doKey(Key::Back);
      what << "back key";
      if (confirmExits_ && uniform() < 0.4) {
        w().extensions.raise(settings::kUnionExtensionId, "calljavatest");
        what << ", exit confirmed";
        exitAndRestart();
      }
    } else if (r < 0.58) {
      st.doKey(uniform() < 0.5 ? Key::Left : Key::Right);
      what << "arrow key";
    } else if (r < 0.64) {
      const bool paired = uniform() < 0.85;
      st.appDeactivate();
      const int away = between(1, 60);
      w().frames(away);
      if (paired || uniform() < 0.5) st.appActivate();
      w().frames(1);
      what << "away for " << away << " frames" << (paired ? "" : ", unpaired");
    } else if (r < 0.69) {
      double ms;
      const double k = uniform();
      if (k < 0.35) ms = uniform() * 10 * kMinuteMs;
      else if (k < 0.75) ms = uniform() * 12 * kHourMs;
      else if (k < 0.9) ms = uniform() * 2 * kDayMs;
      else ms = -uniform() * kDayMs;  // the user sets the clock back
      ms = std::round(ms);
      w().clock.shiftWall(ms);
      what << "wall clock " << (ms >= 0 ? "+" : "") << ms << " ms";
    } else if (r < 0.71) {
      const char* code = uniform() < 0.5 ? "VideoOver" : "bannerIsAlready";
      w().extensions.raise(settings::kAdExtensionId, code);
      what << "ads " << code;
    } else {
      const int n = uniform() < 0.04 ? between(300, 900) : between(1, 60);
      w().frames(n);
      what << n << " frames";
    }
    return what.str();
  }

  void tapAt(double x, double y) {
    w().stage.doPointerDown(x, y);
    w().stage.doPointerUp(x, y);
  }

  // The store's confirmation: the game saves as it goes, the app leaves, and a new start on
  // the same record carries on where it left off.
  void exitAndRestart() {
    EXPECT_TRUE(w().app.exited()) << "the confirmed exit did not leave";
    GameScreen* g = game();
    SaveRecord so(w().record());
    const double now = w().clock.wallMs();
    if (g && state() == "game") {
      EXPECT_EQ(so.readReal("coin"), g->coin) << "the exit did not save the coins";
      EXPECT_EQ(so.readReal("gest"), g->gest) << "the exit did not save the visitors";
      EXPECT_EQ(so.readInt("tim4"), g->nowSeconds());
      for (int n = 1; n <= kAreaCount; ++n) {
        EXPECT_EQ(so.readInt(areaLevelKey(n)), g->areaPage(n)->aniLv) << "area " << n;
        EXPECT_EQ(so.readInt(areaTierKey(n)), g->areaPage(n)->aniBer) << "area " << n;
      }
      ++exitsSaved;
    }
    const bool saved = g && state() == "game";
    const double coin = saved ? g->coin : 0;
    std::array<int, kAreaCount> levels{};
    for (int n = 1; saved && n <= kAreaCount; ++n) levels[static_cast<std::size_t>(n - 1)] = g->areaPage(n)->aniLv;
    ++restarts;
    startApp(now);
    w().frames(16);
    if (saved && state() == "game") {
      GameScreen& again = *game();
      EXPECT_EQ(again.coin, coin + GameScreen::kCoinsPerVisitor * again.addgset) << "the new start lost coins";
      for (int n = 1; n <= kAreaCount; ++n)
        EXPECT_EQ(again.areaPage(n)->aniLv, levels[static_cast<std::size_t>(n - 1)]) << "area " << n;
    }
  }

  // --- the invariants

  void noteBefore() {
    tapped_ = false;
    GameScreen* g = game();
    if (!g) return;
    coinBefore_ = g->coin;
    for (int n = 1; n <= kAreaCount; ++n) {
      const AreaPage& page = *g->areaPage(n);
      AreaBefore& b = before_[static_cast<std::size_t>(n - 1)];
      b.level = page.aniLv;
      b.tier = page.aniBer;
      b.levelWindowOpen = page.winLev->currentState() == 2;
      b.levelPrice = page.winLev->price;
      b.tierWindowOpen = page.winBer->currentState() == 2;
      b.tierPrice = tierPriceOf(page);
    }
  }

  void check(const std::string& what) {
    SCOPED_TRACE("seed " + std::to_string(seed_) + ", event " + std::to_string(index_) + ": " + what);
    const std::string s = state();
    EXPECT_TRUE(s == "init" || s == "opening" || s == "game" || s == "help" || s == "ending" || s == "gameover")
        << "the app root is in state '" << s << "'";
    if (s == "gameover" && lastState_ != "gameover") ++gameOvers;
    lastState_ = s;
    checkRecord();
    GameScreen* g = game();
    if (!g) return;
    EXPECT_TRUE(std::isfinite(g->coin) && g->coin >= 0) << "coins " << g->coin;
    EXPECT_TRUE(std::isfinite(g->gest) && g->gest >= 0) << "visitors " << g->gest;
    EXPECT_TRUE(std::isfinite(g->count) && g->count >= 0) << "visitors per second " << g->count;
    EXPECT_EQ(g->coin, std::floor(g->coin)) << "coins are whole";
    for (int n = 1; n <= kAreaCount; ++n) {
      const AreaPage& page = *g->areaPage(n);
      EXPECT_GE(page.aniLv, 0) << "area " << n;
      EXPECT_TRUE(page.aniBer >= 0 && page.aniBer <= kMaxTier) << "area " << n << " tier " << page.aniBer;
    }
    // The same game screen as at the last check (its life has not ended in between)?
    if (g != screen_ || screenLife_.expired()) {
      // A new game screen: what it holds came from the record; from here on it must be paid for.
      screen_ = g;
      screenLife_ = g->lifeToken();
      for (int n = 1; n <= kAreaCount; ++n) {
        allowedLevel_[static_cast<std::size_t>(n - 1)] = g->areaPage(n)->aniLv;
        allowedTier_[static_cast<std::size_t>(n - 1)] = g->areaPage(n)->aniBer;
      }
      return;
    }
    checkPurchases(*g);
  }

  void checkPurchases(GameScreen& g) {
    const double drop = coinBefore_ - g.coin;
    bool explained = drop <= 0;
    for (int n = 1; n <= kAreaCount; ++n) {
      const auto i = static_cast<std::size_t>(n - 1);
      const AreaPage& page = *g.areaPage(n);
      const AreaBefore& b = before_[i];
      if (page.aniLv > b.level && b.levelWindowOpen && tapped_ && drop == b.levelPrice && page.aniLv == b.level + 1) {
        EXPECT_GE(coinBefore_, b.levelPrice) << "area " << n << ": a level bought without the coins";
        allowedLevel_[i] = std::max(allowedLevel_[i], page.aniLv);
        explained = true;
        ++purchases;
      }
      if (!explained && b.tierWindowOpen && tapped_ && b.tierPrice >= 0 && drop == b.tierPrice) {
        EXPECT_GE(coinBefore_, b.tierPrice) << "area " << n << ": a tier bought without the coins";
        allowedTier_[i] = std::max(allowedTier_[i], std::max(b.tier, page.info.openAtStart ? 1 : 0) + 1);
        allowedLevel_[i] = std::max(allowedLevel_[i], 1);  // a locked area's first animal
        explained = true;
        ++purchases;
      }
      EXPECT_LE(page.aniLv, allowedLevel_[i]) << "area " << n << ": a level for free";
      EXPECT_LE(page.aniBer, allowedTier_[i]) << "area " << n << ": a tier for free";
    }
    EXPECT_TRUE(explained) << "coins dropped by " << drop << " from " << coinBefore_ << " with nothing bought";
  }

  void checkRecord() {
    const SaveRecord so(w().record());
    if (so.readInt("ani1Lv") == 0) return;
    EXPECT_TRUE(so.has("gest") && std::isfinite(so.readReal("gest"))) << "a saved game without its visitor total";
    EXPECT_TRUE(so.has("coin") && std::isfinite(so.readReal("coin"))) << "a saved game without its coins";
  }

  std::uint64_t seed_;
  bool confirmExits_;
  std::mt19937_64 rng_;
  MemoryStoreProvider record_;  // outlives every start of the app
  std::unique_ptr<HeadlessWorld> world_;
  AppRoot* root_ = nullptr;
  int index_ = 0;
  std::deque<std::string> trace_;
  std::string lastState_;

  GameScreen* screen_ = nullptr;  // the game screen the purchase ledger belongs to
  std::weak_ptr<char> screenLife_;
  bool tapped_ = false;
  double coinBefore_ = 0;
  std::array<AreaBefore, kAreaCount> before_{};
  std::array<int, kAreaCount> allowedLevel_{};
  std::array<int, kAreaCount> allowedTier_{};
};

void runSeeds(const Settings& s, bool confirmExits) {
  int exits = 0, overs = 0, bought = 0;
  long long thrown = 0;
  for (std::uint64_t seed : s.seeds) {
    Monkey m(seed, confirmExits);
    const bool ok = m.run(s.events);
    thrown += s.events;
    exits += m.exitsSaved;
    overs += m.gameOvers;
    bought += m.purchases;
    if (!ok) return;
  }
  std::printf("monkey: %zu seed(s) x %d events = %lld events, %d purchases, %d game overs, %d exits saved\n",
              s.seeds.size(), s.events, thrown, bought, overs, exits);
}

TEST(Monkey, RandomPlayWithEveryExitDeclinedKeepsTheGameAndTheRecordSound) {
  runSeeds(settingsFor({1, 2}, 1000), false);
}

TEST(Monkey, RandomPlayWithConfirmedExitsSavesAtEveryExitAndResumes) { runSeeds(settingsFor({101}, 1000), true); }

}  // namespace
}  // namespace zoo
