// Memory over a long run: the real game played for an hour of game time, with a player's
// routine every minute (an area's page, its purchase windows, an animal tapped, the sound
// toggled, the app sent away and back, and once a round of fifteen minutes a trip through
// the help screen that builds the game screen anew, from the same saved zoo every round).
// The live heap and the number of display objects are sampled at the same point of every
// minute; after the first round neither may grow. The sanitizer build's leak checker then
// finds anything not freed when the run ends.
//
// ZOO_SOAK_MINUTES sets the length (default 60) and ZOO_SOAK_FPS the frame rate (default 10);
// tools/reliability/soak.sh runs a whole day at 30 frames a second.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "animals/wanderer.h"
#include "app/app_root.h"
#include "areas/area_page.h"
#include "areas/level_up_window.h"
#include "areas/tier_window.h"
#include "build_settings.h"
#include "game/game_screen.h"
#include "game/home_page.h"
#include "game/mute_toggle.h"
#include "game/nav_bar.h"
#include "kit/ui.h"
#include "platform/headless/headless_platform.h"
#include "record/memory_store.h"
#include "save/save_keys.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZOO_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOO_SOAK_ASAN 1
#endif
#endif

#ifdef ZOO_SOAK_ASAN
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace zoo {
namespace {

// Bytes the program holds in live allocations right now; 0 when nobody can tell (under
// valgrind, whose allocator glibc's counters do not see). The sanitizer's count is exact;
// glibc's also counts the chunks its per-thread caches keep for reuse, so it wanders by some
// KiB with the mix of sizes freed last and gets a wider allowance below.
#ifdef ZOO_SOAK_ASAN
constexpr bool kExactHeapCount = true;
std::size_t liveHeapBytes() { return __sanitizer_get_current_allocated_bytes(); }
#else
constexpr bool kExactHeapCount = false;
std::size_t liveHeapBytes() { return mallinfo2().uordblks; }
#endif

std::size_t countObjects(const DisplayObject& o) {
  std::size_t n = 1;
  for (const auto& c : o.children()) n += countObjects(*c);
  return n;
}

// The headless world's sound, extensions and connectivity remember everything they were
// asked, which would grow the heap by themselves over an hour. These forget at once, so all
// the growth that remains is the game's.
class QuietSound : public Sound {
 public:
  void playEffect(std::string_view) override { ++effects; }
  int playMusic(std::string_view, double, int) override { return ++channel; }
  void stopMusic(int) override {}
  void setVolume(double v) override { volume_ = v; }
  double volume() const override { return volume_; }
  void setAmbientMode() override {}
  long effects = 0;
  int channel = 0;

 private:
  double volume_ = 1;
};

class QuietContext : public ExtensionContext {
 public:
  std::string call(std::string_view, const std::vector<std::string>&) override { return {}; }
};

class QuietExtensions : public ExtensionHost {
 public:
  std::unique_ptr<ExtensionContext> createContext(std::string_view) override {
    return std::make_unique<QuietContext>();
  }
};

class ReachableMonitor : public ConnectivityMonitor {
 public:
  void start() override { status.emit(true); }
  void stopMonitor() override {}
};

class ReachableNet : public ConnectivityFactory {
 public:
  std::unique_ptr<ConnectivityMonitor> create(std::string_view) override {
    return std::make_unique<ReachableMonitor>();
  }
};

// The short form runs its hour at 10 frames a second (36,000 frames, the same minute-by-minute
// play, every per-frame handler run the same way); ZOO_SOAK_FPS=30 gives the real rate.
int framesPerSecond() {
  const char* v = std::getenv("ZOO_SOAK_FPS");
  const int fps = v ? std::atoi(v) : 0;
  return fps >= 10 && fps <= 60 ? fps : 10;
}

// The routine visits one area a minute, so every area once a round of fifteen minutes, and
// goes through the help screen once a round.
constexpr int kRound = 15;
constexpr int kHelpMinute = 7;

struct LeanWorld {
  VirtualClock clock{1'700'000'000'000.0};
  SeededRandom random{7};
  QuietSound sound;
  MemoryStoreProvider stores;
  QuietExtensions extensions;
  ReachableNet net;
  HeadlessApp app{settings::kAppId};
  Stage stage{clock};
  Runtime rt{stage, clock, random, sound, stores, extensions, net, app};
  AppRoot* root = nullptr;
  long long frameCount = 0;
  int levelsBought = 0, tiersBought = 0;
  const int fps = framesPerSecond();

  ~LeanWorld() {
    while (stage.root().numChildren() > 0) stage.root().removeChild(*stage.root().childAt(0));
    stage.destroyBuried();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.advanceFrames(1, fps);
      stage.step();
    }
    frameCount += n;
  }
  GameScreen* game() const { return root ? dynamic_cast<GameScreen*>(root->screen()) : nullptr; }
  bool tap(DisplayObject* o) { return o && stage.tapObject(*o); }
  // A release in the middle of the stage, as a finger on a story panel.
  void release() {
    stage.doPointerDown(320, 480);
    stage.doPointerUp(320, 480);
  }
};

// The saved zoo every round starts from: every area open at level 200 with one tier to go,
// which the round buys again (the tier-up effect, the last animal coming in); past every
// milestone of the entrance; the goal reached before (cflag), so no deadline and no ending
// take the game screen away. The help trip of each round puts it back while the help screen
// shows, so that every round plays the same quarter hour and any growth from round to round
// is the game's own.
void putBaseline(LeanWorld& w) {
  KeyValueStore& rec = w.stores.open(settings::kAppId);
  const auto now = static_cast<std::int64_t>(w.clock.wallMs() / 1000);
  rec.set("ft", true);
  rec.set("cflag", true);
  rec.set("oldtime", now - 3600);
  rec.set("tim4", now);
  rec.set("coin", 1e15);  // every last tier of the round, and levels besides
  rec.set("gest", 6e6);
  for (int n = 1; n <= kAreaCount; ++n) {
    rec.set(areaLevelKey(n), std::int64_t{200});
    rec.set(areaTierKey(n), std::int64_t{4});
    rec.set(areaPriceKey(n), 5000.0);
  }
}

int minutesFromEnvironment() {
  const char* v = std::getenv("ZOO_SOAK_MINUTES");
  const int m = v ? std::atoi(v) : 60;
  return m >= 4 * kRound ? m : 60;
}

// One minute of the player's routine on the given area's page; the rest of the minute idles.
void playMinute(LeanWorld& w, int minute) {
  const long long end = w.frameCount + 60LL * w.fps;
  GameScreen* g = w.game();
  ASSERT_NE(g, nullptr) << "minute " << minute << ": root in " << w.root->currentLabel();
  const int area = minute % kRound + 1;
  for (int i = 0; i < area; ++i) {
    w.stage.doSwipe(-1);
    w.frames(3);
  }
  w.frames(60);
  ASSERT_EQ(w.game(), g) << "minute " << minute << ": the game screen left for " << w.root->currentLabel();
  AreaPage& page = *g->areaPage(area);
  if (page.tuikaBtn && page.tuikaBtn->onScreen()) {
    w.tap(page.tuikaBtn);
    w.frames(2);
    w.tap(page.winBer->bayBtn);
    w.frames(30);
    w.tap(page.winBer->cmwind_btn);
    w.frames(3);
  }
  if (w.tap(page.levupBtn)) {
    w.frames(2);
    const int before = page.aniLv;
    for (int i = 0; i < 3; ++i) w.tap(page.winLev->bayBtn);
    w.levelsBought += page.aniLv - before;
    w.frames(25);  // long enough for a not-enough-coins notice to close itself
    w.tap(page.winLev->cmwind_btn);
    w.frames(3);
  }
  if (w.tap(page.berupBtn)) {
    w.frames(2);
    const int before = page.aniBer;
    if (page.winBer->bayBtn && page.winBer->bayBtn->visible) w.tap(page.winBer->bayBtn);
    w.frames(30);  // the tier-up effect
    w.tiersBought += page.aniBer - before;
    w.tap(page.winBer->cmwind_btn);
    w.frames(3);
  }
  for (Wanderer* a : page.ani) {
    if (a && page.contains(*a) && w.tap(a)) break;
  }
  w.frames(40);
  for (int i = 0; i < area; ++i) {
    w.tap(g->st->rightBtn);
    w.frames(3);
  }
  w.frames(60);
  w.tap(g->level1->myuBtn);
  w.frames(5);
  if (minute % 10 == 9) {
    w.stage.appDeactivate();
    w.frames(30);
    w.clock.shiftWall(5 * 60 * 1000.0);  // five minutes away
    w.stage.appActivate();
    w.frames(30);
  }
  if (minute % kRound == kHelpMinute) {
    w.tap(g->level1->help_btn);  // the game screen saves and ends; a new one comes after the help
    w.frames(3);
    putBaseline(w);
    for (int i = 0; i < 10 && w.root->currentLabel() == "help"; ++i) {
      w.release();
      w.frames(3);
    }
    ASSERT_EQ(w.root->currentLabel(), "game") << "minute " << minute;
  }
  ASSERT_LE(w.frameCount, end) << "the routine no longer fits in a minute";
  w.frames(static_cast<int>(end - w.frameCount));
}

TEST(Soak, AnHourOfPlayKeepsTheHeapAndTheDisplayListFlat) {
  const int minutes = minutesFromEnvironment();
  LeanWorld w;
  putBaseline(w);
  w.root = &w.stage.root().add(std::make_unique<AppRoot>(w.rt));
  w.frames(16);
  ASSERT_EQ(w.root->currentLabel(), "game");

  struct Sample {
    int minute;
    std::size_t heap;
    std::size_t objects;
  };
  std::vector<Sample> samples;
  samples.reserve(static_cast<std::size_t>(minutes));  // grown as it fills, it would itself count as growth
  for (int m = 0; m < minutes && !HasFatalFailure(); ++m) {
    playMinute(w, m);
    samples.push_back({m + 1, liveHeapBytes(), countObjects(w.stage.root()) + countObjects(w.stage.overlay())});
  }
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(w.root->currentLabel(), "game");
  EXPECT_GT(w.levelsBought, minutes);  // the routine really bought its levels and tiers
  EXPECT_GE(w.tiersBought, minutes / kRound * (kRound - 1));

  // The figures, for docs/reliability.md.
  const int stride = minutes > 120 ? 60 : 10;
  std::printf(
      "soak: %d min of game time at %d frames a second, %lld frames, %ld sounds, %d levels and %d tiers bought\n",
      minutes, w.fps, w.frameCount, w.sound.effects, w.levelsBought, w.tiersBought);
  const bool heapKnown = samples.front().heap > 0;
  std::printf("soak: minute  live heap (bytes)  display objects\n");
  for (const Sample& s : samples) {
    if (s.minute > 2 && s.minute % stride != 0 && s.minute != minutes) continue;
    if (heapKnown) std::printf("soak: %6d  %17zu  %15zu\n", s.minute, s.heap, s.objects);
    else std::printf("soak: %6d  %17s  %15zu\n", s.minute, "(unknown)", s.objects);
  }

  // Every round plays the same quarter hour from the same saved zoo, so once one whole round
  // has run (the first stretch before the first help trip is shorter, and containers only
  // reach the size a round needs during a whole one) nothing may pile up: the display list
  // never larger than in the reference round, the heap's high-water mark no more than a
  // little above it (texts and animal poses vary), and at the same point of every round
  // (just after the help trip) the heap the same to within a few KiB; a leak of a few hundred
  // bytes a minute fails that within the hour.
  const int reference = kHelpMinute + 1 + kRound, checked = reference + kRound;
  std::size_t heapBase = 0, objectBase = 0, samePoint = 0;
  for (const Sample& s : samples) {
    if (s.minute < reference || s.minute >= checked) continue;
    heapBase = std::max(heapBase, s.heap);
    objectBase = std::max(objectBase, s.objects);
    if (s.minute == reference) samePoint = s.heap;
  }
  const std::size_t kHighWaterAllowance = (kExactHeapCount ? 16 : 64) * 1024;
  const std::size_t kSamePointAllowance = (kExactHeapCount ? 4 : 32) * 1024;
  int heapOver = 0, objectsOver = 0, roundOver = 0;
  for (const Sample& s : samples) {
    if (s.minute < checked) continue;
    if (heapKnown && s.heap > heapBase + kHighWaterAllowance && heapOver++ == 0)
      ADD_FAILURE() << "the heap grows: " << s.heap << " bytes at minute " << s.minute << ", at most " << heapBase
                    << " in the reference round";
    if (s.objects > objectBase && objectsOver++ == 0)
      ADD_FAILURE() << "display objects pile up: " << s.objects << " at minute " << s.minute << ", at most "
                    << objectBase << " in the reference round";
    if (heapKnown && (s.minute - reference) % kRound == 0 && s.heap > samePoint + kSamePointAllowance &&
        roundOver++ == 0)
      ADD_FAILURE() << "the heap grows from round to round: " << s.heap << " bytes at minute " << s.minute << ", "
                    << samePoint << " at minute " << reference;
  }
  EXPECT_EQ(heapOver + objectsOver + roundOver, 0) << heapOver << " samples over the high-water mark, " << objectsOver
                                                   << " with more objects, " << roundOver << " rounds over the first";
}

}  // namespace
}  // namespace zoo
