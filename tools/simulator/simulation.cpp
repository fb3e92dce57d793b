#include "tools/simulator/simulation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <stdexcept>

#include "app/app_root.h"
#include "areas/area_page.h"
#include "areas/level_up_window.h"
#include "areas/tier_window.h"
#include "balance/area_table.h"
#include "build_settings.h"
#include "game/game_screen.h"
#include "game/nav_bar.h"
#include "game/video_button.h"
#include "kit/ui.h"
#include "platform/headless/headless_world.h"
#include "save/save_record.h"

namespace zoo::sim {

namespace {

constexpr double kStartWallMs = 1'700'000'000'000.0;  // 14 November 2023, 22:13:20 UTC
constexpr double kHalfDay = 43'200;
constexpr double kStageCentreX = 320, kStageCentreY = 480;
// A run that keeps missing its buttons is broken; stop rather than spin.
constexpr int kMaxFailedTouches = 1000;
constexpr double kRetargetSeconds = 10;

// The player: eyes that read the game, hands that touch it, and the clock they play by.
class Player {
 public:
  Player(const SimOptions& o, SimResult& r, const ProgressFn& progress)
      : o_(o),
        r_(r),
        progress_(progress),
        world_(settings::kAppId, kStartWallMs, nullptr, std::max(1, o.fps)),
        touchFps_(o.touchFps > 0 ? o.touchFps : std::max(1, o.fps)),
        horizon_(o.days * GameScreen::kSecondsPerDay) {
    world_.random.reseed(o.seed);
    if (o.online) world_.connectivity.autoReport = true;
    r_.minCoins = std::numeric_limits<double>::infinity();
  }

  void run() {
    boot();
    if (!inGame()) throw std::runtime_error("the game screen never came up");
    if (o_.strategy == Strategy::Idle) {
      playIdle();
    } else {
      do {
        playActive(ruleOf(o_.strategy), activeIncome(), std::numeric_limits<double>::infinity());
      } while (carryOn());
    }
    finish();
  }

 private:
  static Rule ruleOf(Strategy s) {
    switch (s) {
      case Strategy::Cheapest: return Rule::Cheapest;
      case Strategy::Ratio: return Rule::Ratio;
      default: return Rule::Greedy;
    }
  }

  // --- Eyes --------------------------------------------------------------------------------

  GameScreen* game() const { return inGame() ? dynamic_cast<GameScreen*>(root_->screen()) : nullptr; }
  bool inGame() const { return root_ && root_->currentState() == AppRoot::kGame; }
  double wallMs() const { return world_.clock.wallMs(); }
  // Game seconds since the game's start (its "oldtime").
  double now() const { return wallMs() / 1000.0 - startSec_; }
  bool playing() const { return inGame() && now() < horizon_; }

  Sample look() const {
    Sample s = r_.last;
    s.t = now();
    if (GameScreen* g = game()) {
      s.visitors = g->gest;
      s.rate = g->count;
      s.coins = g->coin;
    }
    s.levels = r_.totalLevels();
    s.tiers = r_.totalTiers();
    s.animals = r_.totalAnimals();
    s.videos = r_.videos;
    return s;
  }

  void sample() {
    if (!started_ || !inGame()) return;
    const Sample s = look();
    if (!r_.samples.empty() && r_.samples.back().t == s.t) {
      r_.samples.back() = s;
    } else {
      r_.samples.push_back(s);
    }
  }

  // After every frame: the outcome, the lowest coin total, the samples and the progress.
  void observe() {
    if (!started_) return;
    if (!inGame()) {
      if (r_.outcome.empty()) {
        r_.outcome = root_->currentLabel();
        r_.endAt = now();
        if (r_.outcome == "ending") r_.goalAt = r_.endAt;
        // The screen saved its totals as it left.
        SaveRecord so(world_.record());
        r_.last.t = r_.endAt;
        r_.last.visitors = so.readReal("gest");
        r_.last.coins = so.readReal("coin");
        r_.samples.push_back(r_.last);
      }
      return;
    }
    GameScreen& g = *game();
    r_.minCoins = std::min(r_.minCoins, g.coin);
    r_.last = look();
    const double t = now();
    if (t >= nextSample_) {
      sample();
      // Every minute in the first hour, when the zoo changes fastest.
      while (nextSample_ <= t) nextSample_ += nextSample_ < 3600 ? std::min(60.0, o_.sampleSeconds) : o_.sampleSeconds;
    }
    if (t >= nextProgress_) {
      if (progress_) progress_(r_, r_.last);
      while (nextProgress_ <= t) nextProgress_ += kHalfDay;
    }
  }

  // --- The clock -----------------------------------------------------------------------------

  // One frame: at the touch rate while the hands are busy, else at the waiting rate.
  void frame(bool touching) {
    world_.clock.advanceFrames(1, touching ? touchFps_ : std::max(1, o_.fps));
    world_.stage.step();
    ++r_.frames;
    observe();
  }

  // --- Hands ---------------------------------------------------------------------------------

  // Waits until the next touch is due; false once the game screen is gone or the run is over.
  bool pace() {
    while (playing() && wallMs() < handFree_) frame(true);
    if (!playing()) return false;
    handFree_ = std::max(handFree_, wallMs() - 1000.0 / touchFps_) + o_.touchIntervalMs;
    return true;
  }

  // A tap on whatever `which` names once the hand is free (looked up afresh: the frames spent
  // waiting may have changed the screen).
  template <typename Which>
  bool touch(Which which) {
    if (!pace()) return false;
    DisplayObject* target = which(*game());
    if (target && world_.stage.tapObject(*target)) return true;
    if (++r_.failedTouches > kMaxFailedTouches) throw std::runtime_error("the player keeps missing buttons");
    return false;
  }

  // Swipes to page k (1..16) and waits for the pages to come to rest.
  void goToPage(int k) {
    while (playing() && game()->p != k) {
      if (!pace()) return;
      world_.stage.doSwipe(game()->p < k ? -1 : +1);  // finger to the left: the next page
    }
    while (playing() && game()->easing()) frame(true);
  }

  // Closes every open purchase window with its close button, except `keep`.
  void closeWindows(const Clip* keep = nullptr) {
    for (int n = 1; n <= kAreas && playing(); ++n) {
      AreaPage& pg = *game()->areaPage(n);
      if (pg.winLev->flag && pg.winLev != keep) {
        goToPage(n + 1);
        touch([n](GameScreen& g) -> DisplayObject* { return g.areaPage(n)->winLev->cmwind_btn; });
      }
      if (playing() && game()->areaPage(n)->winBer->flag && game()->areaPage(n)->winBer != keep) {
        goToPage(n + 1);
        touch([n](GameScreen& g) -> DisplayObject* { return g.areaPage(n)->winBer->cmwind_btn; });
      }
    }
  }

  bool videoOn() const {
    GameScreen* g = game();
    return o_.online && g && g->st->homeBtn->currentLabel() == "on";
  }

  void watchVideo() {
    const double before = game()->coin;
    if (!touch([](GameScreen& g) -> DisplayObject* { return g.st->homeBtn; })) return;
    if (inGame() && game()->coin > before) ++r_.videos;
  }

  // Buys one step through the page's buttons and windows; true when it was bought.
  bool buy(const Step& s, bool filler) {
    const int n = s.area;
    AreaPage* pg = game()->areaPage(n);
    closeWindows(s.kind == StepKind::Level ? pg->winLev : nullptr);
    if (!playing()) return false;
    goToPage(n + 1);
    if (!playing()) return false;
    auto page = [n](GameScreen& g) { return g.areaPage(n); };
    switch (s.kind) {
      case StepKind::Level:
        if (!page(*game())->winLev->flag && !touch([&](GameScreen& g) -> DisplayObject* { return page(g)->levupBtn; }))
          return false;
        break;
      case StepKind::Tier:
        if (!touch([&](GameScreen& g) -> DisplayObject* { return page(g)->berupBtn; })) return false;
        break;
      case StepKind::Animal:
        if (!touch([&](GameScreen& g) -> DisplayObject* { return page(g)->tuikaBtn; })) return false;
        break;
    }
    if (!pace()) return false;
    // The tap on the buy button, with no frame between the look at the coins and the tap.
    pg = page(*game());
    const int level0 = pg->aniLv, tier0 = pg->aniBer;
    const double coins0 = game()->coin;
    ui::PressButton* bay = s.kind == StepKind::Level ? pg->winLev->bayBtn : pg->winBer->bayBtn;
    if (!bay || !world_.stage.tapObject(*bay)) {
      ++r_.failedTouches;
      return false;
    }
    const bool bought = s.kind == StepKind::Level ? pg->aniLv == level0 + 1 : pg->aniBer == tier0 + 1;
    if (!bought) return false;
    const size_t i = static_cast<size_t>(n - 1);
    if (s.kind == StepKind::Level) ++r_.levels[i];
    if (s.kind == StepKind::Tier) ++r_.tiers[i];
    if (s.kind == StepKind::Animal) ++r_.animals[i];
    r_.purchases.push_back(Purchase{now(), s.kind, n, coins0 - game()->coin, filler});
    r_.minCoins = std::min(r_.minCoins, game()->coin);
    return true;
  }

  // --- Start ---------------------------------------------------------------------------------

  bool inStory() const {
    return root_ && (root_->currentState() == AppRoot::kOpening || root_->currentState() == AppRoot::kEnding);
  }

  // Taps a story screen through (the opening at the first start, the ending after the goal),
  // a tap in the middle of the screen at the hands' pace.
  void tapThroughStory() {
    for (int i = 0; i < 100'000 && inStory(); ++i) {
      if (wallMs() >= handFree_) {
        handFree_ = wallMs() + o_.touchIntervalMs;
        world_.stage.doPointerDown(kStageCentreX, kStageCentreY);
        world_.stage.doPointerUp(kStageCentreX, kStageCentreY);
      }
      frame(true);
    }
  }

  // Starts the app on a fresh record and taps through the opening story into the game.
  void boot() {
    root_ = &world_.stage.root().add(std::make_unique<AppRoot>(world_.rt));
    for (int i = 0; i < 100'000 && root_->currentState() == AppRoot::kInit; ++i) frame(true);
    tapThroughStory();
    if (!inGame()) return;
    startSec_ = static_cast<double>(game()->oldt1);
    started_ = true;
    nextSample_ = 0;
    nextProgress_ = 0;
    observe();
  }

  // Whether play goes on: still in the game before the horizon, or (playing on) back in it
  // after tapping the ending through.
  bool carryOn() {
    if (o_.playOn && root_->currentState() == AppRoot::kEnding && now() < horizon_) tapThroughStory();
    return playing();
  }

  void finish() {
    if (inGame()) {
      r_.last = look();
      r_.endAt = now();
      sample();
    }
    if (!std::isfinite(r_.minCoins)) r_.minCoins = 0;
  }

  // --- Strategies ----------------------------------------------------------------------------

  Income activeIncome() const {
    Income in;
    in.coinsPerVisitorRate = GameScreen::kCoinsPerVisitor;
    if (o_.online) in.extraCoinsPerSecond = GameScreen::kVideoBonus / (GameScreen::kVideoCooldownMs / 1000.0);
    return in;
  }

  // Plays by the rule until `until` (game seconds): takes the video when it comes on, buys
  // what the planner says, and otherwise lets the frames run.
  void playActive(Rule rule, const Income& income, double until) {
    Planner planner(rule);
    bool replan = true;
    double retargetAt = 0;
    while (playing() && now() < until) {
      if (videoOn()) {
        watchVideo();
        continue;
      }
      const GameScreen& g = *game();
      if (replan) {
        planner.replan(g);
        replan = false;
        retargetAt = 0;
      }
      if (now() >= retargetAt) {
        // The wait for each run shrinks as the coins come in: look again now and then.
        planner.retarget(g.coin, g.count, income);
        retargetAt = now() + kRetargetSeconds;
      }
      const Choice c = planner.choose(g.coin, g.count, income);
      if (c.buyNow) {
        buy(c.step, c.filler);
        replan = true;  // bought or not, the page may have changed
        continue;
      }
      frame(false);
    }
  }

  // Opens the app a few times a day for a minute of greedy spending; in between the app is
  // in the background and the clock moves on with no frame run, so the return's catch-up
  // credits the time away at one thirtieth of the rate.
  void playIdle() {
    const double interval = GameScreen::kSecondsPerDay / std::max(1, o_.sessionsPerDay);
    const double away = std::max(0.0, interval - o_.sessionSeconds);
    Income income;
    income.coinsPerVisitorRate =
        GameScreen::kCoinsPerVisitor * (away / GameScreen::kAwayDivisor + o_.sessionSeconds) / interval;
    if (o_.online) income.extraCoinsPerSecond = GameScreen::kVideoBonus / interval;
    for (int k = 0;; ++k) {
      if (k > 0) {
        const double back = std::min(k * interval, horizon_);
        sample();
        world_.stage.appDeactivate();
        frame(false);
        if (!inGame()) break;
        const double shift = (startSec_ + back) * 1000.0 - wallMs();
        if (shift > 0) world_.clock.shiftWall(shift);
        world_.stage.appActivate();
        frame(true);
        sample();
        if (!inGame() && r_.outcome == "ending" && r_.endAt >= GameScreen::kDeadlineSeconds) r_.goalByCatchUp = true;
        if (!carryOn()) break;
      }
      ++r_.sessions;
      playActive(o_.idleRule, income, now() + o_.sessionSeconds);
      if (!carryOn()) break;
      closeWindows();
      if (!carryOn()) break;
    }
  }

  const SimOptions& o_;
  SimResult& r_;
  const ProgressFn& progress_;
  HeadlessWorld world_;
  int touchFps_;
  double horizon_;
  AppRoot* root_ = nullptr;
  bool started_ = false;
  double startSec_ = 0;
  double handFree_ = 0;
  double nextSample_ = 0;
  double nextProgress_ = 0;
};

}  // namespace

const char* strategyName(Strategy s) {
  switch (s) {
    case Strategy::Greedy: return "greedy";
    case Strategy::Cheapest: return "cheapest";
    case Strategy::Idle: return "idle";
    case Strategy::Ratio: return "ratio";
  }
  return "?";
}

std::optional<Strategy> parseStrategy(std::string_view name) {
  for (Strategy s : {Strategy::Greedy, Strategy::Cheapest, Strategy::Idle, Strategy::Ratio})
    if (name == strategyName(s)) return s;
  return std::nullopt;
}

int SimResult::totalLevels() const { return std::accumulate(levels.begin(), levels.end(), 0); }
int SimResult::totalTiers() const { return std::accumulate(tiers.begin(), tiers.end(), 0); }
int SimResult::totalAnimals() const { return std::accumulate(animals.begin(), animals.end(), 0); }

SimResult simulate(const SimOptions& options, const ProgressFn& progress) {
  SimResult r;
  r.options = options;
  const auto t0 = std::chrono::steady_clock::now();
  {
    Player player(r.options, r, progress);
    player.run();
  }
  r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return r;
}

}  // namespace zoo::sim
