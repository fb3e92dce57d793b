// The real game saving to a FileStore over an in-memory disk: a power cut at every step of
// the game's whole pause procedure (its sixteen write-outs, not just one), and a disk that
// fails (full, failing fsync, failing rename) while the game goes on playing.
//
// The store's own tests cut the power inside one write-out of a made-up record. Here the
// record, the order of the writes and the number of write-outs are the game's own, and after
// every cut the game is started again from what the disk kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/app_root.h"
#include "areas/area_page.h"
#include "areas/level_up_window.h"
#include "areas/tier_window.h"
#include "build_settings.h"
#include "game/game_screen.h"
#include "kit/ui.h"
#include "platform/headless/headless_world.h"
#include "record/file_ops.h"
#include "record/file_store.h"
#include "record/record_codec.h"
#include "save/save_keys.h"
#include "tests/support/captured_stderr.h"
#include "tests/support/fake_disk.h"

namespace zoo {
namespace {

using testing::CapturedStderr;
using testing::FakeDisk;
using testing::occurrences;
using Op = FakeDisk::Op;
constexpr double kStartMs = 1'700'000'000'000.0;
const std::string kDir = "/save";

Record loadRecord(FakeDisk& disk) { return FileStore(kDir, settings::kAppId, disk).record(); }

std::optional<double> realAt(const Record& r, const std::string& key) {
  auto it = r.find(key);
  if (it == r.end() || !std::holds_alternative<double>(it->second)) return std::nullopt;
  return std::get<double>(it->second);
}
std::int64_t intAt(const Record& r, const std::string& key) {
  auto it = r.find(key);
  return it != r.end() && std::holds_alternative<std::int64_t>(it->second) ? std::get<std::int64_t>(it->second) : 0;
}

// The record's own promise: a saved game (ani1Lv not 0) always carries both totals.
void expectWholeGame(const Record& r, const std::string& where) {
  if (intAt(r, "ani1Lv") == 0) return;
  EXPECT_TRUE(realAt(r, "gest").has_value()) << where << ": a saved game without its visitor total";
  EXPECT_TRUE(realAt(r, "coin").has_value()) << where << ": a saved game without its coins";
}

// FileStores on the disk that note the record each time a write-out stored it.
class WatchedStores : public StoreProvider {
 public:
  explicit WatchedStores(FakeDisk& disk) : files_(kDir, disk) {}
  std::vector<Record> stored;  // the record after each write-out that put something on disk

  KeyValueStore& open(std::string_view name) override {
    auto it = stores_.find(name);
    if (it == stores_.end())
      it = stores_.emplace(std::string(name), std::make_unique<Watched>(files_.open(name), stored)).first;
    return *it->second;
  }

 private:
  class Watched : public KeyValueStore {
   public:
    Watched(FileStore& inner, std::vector<Record>& log) : inner_(inner), log_(log) {}
    std::optional<StoreValue> get(std::string_view key) const override { return inner_.get(key); }
    void set(std::string_view key, StoreValue value) override { inner_.set(key, std::move(value)); }
    std::vector<std::string> keys() const override { return inner_.keys(); }
    bool flush() override {
      const bool ok = inner_.flush();
      if (ok && (log_.empty() || log_.back() != inner_.record())) log_.push_back(inner_.record());
      return ok;
    }

   private:
    FileStore& inner_;
    std::vector<Record>& log_;
  };
  FileStoreProvider files_;
  std::map<std::string, std::unique_ptr<Watched>, std::less<>> stores_;
};

// The real game on a headless platform whose store is a FileStore on the given disk.
struct DiskZoo {
  explicit DiskZoo(FakeDisk& disk, double wallMs = kStartMs) {
    auto provider = std::make_unique<WatchedStores>(disk);
    stores = provider.get();
    world = std::make_unique<HeadlessWorld>(settings::kAppId, wallMs, std::move(provider));
  }
  WatchedStores* stores = nullptr;
  std::unique_ptr<HeadlessWorld> world;
  AppRoot* root = nullptr;

  GameScreen* game() const { return root ? dynamic_cast<GameScreen*>(root->screen()) : nullptr; }
  std::string state() const { return root ? root->currentLabel() : ""; }
  void start() {
    root = &world->stage.root().add(std::make_unique<AppRoot>(world->rt));
    world->frames(16);
  }
  GameScreen& boot() {
    start();
    EXPECT_EQ(state(), "game");
    return *game();
  }
  Stage& stage() { return world->stage; }
  void seconds(double s) { world->seconds(s); }
  bool tap(DisplayObject* o) { return o && world->stage.tapObject(*o); }
  // Opens the area's level-up window, buys `n` levels, closes it.
  void buyLevels(int area, int n) {
    AreaPage& page = *game()->areaPage(area);
    ASSERT_TRUE(tap(page.levupBtn)) << "area " << area;
    for (int i = 0; i < n; ++i) ASSERT_TRUE(tap(page.winLev->bayBtn));
    ASSERT_TRUE(tap(page.winLev->cmwind_btn));
    world->frames(2);
  }
  // Buys the first animal of a locked area and lets the tier-up effect apply it.
  void openArea(int area) {
    AreaPage& page = *game()->areaPage(area);
    ASSERT_TRUE(tap(page.tuikaBtn)) << "area " << area;
    ASSERT_TRUE(tap(page.winBer->bayBtn));
    world->frames(30);
  }
};

// Writes a record onto the disk as a finished earlier run would have left it.
void putRecord(FakeDisk& disk, const std::map<std::string, StoreValue>& keys) {
  FileStore store(kDir, settings::kAppId, disk);
  for (const auto& [k, v] : keys) store.set(k, v);
  ASSERT_TRUE(store.flush());
}

// The record an earlier pause left: an hour into the game, every area's keys written, area 1
// at `level1`, areas 2 to 5 at level 2, the locked areas not yet opened.
std::map<std::string, StoreValue> savedGame(int level1, double coin) {
  std::map<std::string, StoreValue> r{{"ft", true},
                                      {"videocdtime", kStartMs},
                                      {"oldtime", std::int64_t{1'700'000'000 - 3600}},
                                      {"tim4", std::int64_t{1'700'000'000}},
                                      {"gest", 12'000.0},
                                      {"coin", coin}};
  for (int n = 1; n <= kAreaCount; ++n) {
    r[areaLevelKey(n)] = std::int64_t{n == 1 ? level1 : n <= 5 ? 2 : 0};
    r[areaTierKey(n)] = std::int64_t{n <= 5 ? 1 : 0};
  }
  return r;
}

// ---------------------------------------------------------------------------------------
// A power cut at every step of the pause procedure

struct PauseCase {
  const char* name;
  std::map<std::string, StoreValue> before;  // the record on disk when the game starts
  std::function<void(DiskZoo&)> play;        // what the player does before the app is sent away
  int writeOuts;                             // write-outs of the pause that reach the disk
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class PowerCutInPause : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PowerCutInPause, LeavesARecordTheGameWroteWholeAndTheGameResumesFromIt) {
  const PauseCase& c = GetParam();
  FakeDisk disk;
  putRecord(disk, c.before);

  // One run of the game, filing away the disk before every call of the pause.
  DiskZoo zoo(disk);
  zoo.boot();
  c.play(zoo);
  ASSERT_FALSE(HasFatalFailure());
  // What the record may be after a cut: the one on disk before the pause, or any one of the
  // records the pause wrote out, each as the game's memory held it at its write-out.
  std::vector<Record> written{loadRecord(disk)};
  zoo.stores->stored.clear();
  std::vector<FakeDisk> cuts;
  disk.cuts = &cuts;
  zoo.stage().deactivate.emit();
  disk.cuts = nullptr;
  for (const Record& r : zoo.stores->stored)
    if (r != written.back()) written.push_back(r);
  ASSERT_EQ(written.size(), static_cast<std::size_t>(c.writeOuts) + 1) << "write-outs of the pause";
  {
    FakeDisk end = disk;
    end.reboot(0, false);
    EXPECT_EQ(loadRecord(end), written.back()) << "after the pause the disk holds the game's record, durably";
  }

  // Every cut, every way the pending directory changes and unsynced data may have landed.
  std::vector<int> reached(written.size(), 0);
  std::vector<std::optional<FakeDisk>> example(written.size());
  // Stop at the first cut that goes wrong rather than report it a thousand times over.
  const auto* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
  const int failuresBefore = result->total_part_count();
  for (std::size_t k = 0; k < cuts.size() && result->total_part_count() == failuresBefore; ++k) {
    ASSERT_LE(cuts[k].pendingChanges(), 8u);
    for (unsigned mask = 0; mask < (1u << cuts[k].pendingChanges()); ++mask) {
      for (bool keepData : {false, true}) {
        FakeDisk d = cuts[k];
        d.reboot(mask, keepData);
        FileStore loaded(kDir, settings::kAppId, d);
        const std::string where = std::string(c.name) + ": cut at call " + std::to_string(k) + ", kept changes " +
                                  std::to_string(mask) + (keepData ? ", unsynced data kept" : "");
        auto at = std::find(written.begin(), written.end(), loaded.record());
        ASSERT_TRUE(at != written.end()) << where << ": a record the game never wrote out whole";
        EXPECT_NE(loaded.loadedFrom(), FileStore::Source::nothing) << where;
        for (const auto& name : d.names()) EXPECT_EQ(name.find(".bad-"), std::string::npos) << where << ": " << name;
        expectWholeGame(loaded.record(), where);
        const auto i = static_cast<std::size_t>(at - written.begin());
        if (reached[i]++ == 0) example[i] = d;
      }
    }
  }
  for (std::size_t i = 0; i < written.size(); ++i)
    EXPECT_GT(reached[i], 0) << "no cut leaves the record of write-out " << i;

  // The game starts again from each record a cut can leave, with what that record says.
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (!example[i]) continue;
    SCOPED_TRACE("restart from the record of write-out " + std::to_string(i));
    FakeDisk d = *example[i];
    const Record& r = written[i];
    DiskZoo again(d, zoo.world->clock.wallMs());
    GameScreen& g = again.boot();
    ASSERT_EQ(again.state(), "game");
    const bool saved = intAt(r, "ani1Lv") != 0;
    const double coin = saved ? std::fabs(*realAt(r, "coin")) : GameScreen::kStartCoins;
    EXPECT_EQ(g.coin, coin + GameScreen::kCoinsPerVisitor * g.addgset);
    for (int n = 1; n <= kAreaCount; ++n) {
      const AreaPage& page = *g.areaPage(n);
      const std::int64_t level = intAt(r, areaLevelKey(n));
      const bool fresh = level == 0 && n <= 5;  // the first five areas open at level 1, tier 1
      EXPECT_EQ(page.aniLv, fresh ? 1 : level) << "area " << n;
      EXPECT_EQ(page.aniBer, fresh ? 1 : intAt(r, areaTierKey(n))) << "area " << n;
    }
    again.stage().deactivate.emit();  // and saves again on the disk it found
    FakeDisk check = d;
    check.reboot(0, false);
    expectWholeGame(loadRecord(check), "after the restart");
    EXPECT_EQ(realAt(loadRecord(check), "coin"), g.coin);
  }
}

INSTANTIATE_TEST_SUITE_P(Game, PowerCutInPause,
                         ::testing::Values(
                             // The first pause of a new game, before any checkpoint, writes every area's keys for
                             // the first time: the totals, then fifteen areas, sixteen write-outs in all.
                             PauseCase{"first_pause_of_a_new_game",
                                       {{"ft", true}, {"videocdtime", kStartMs}},
                                       [](DiskZoo& z) { z.seconds(3); },
                                       16},
                             // A purchase is saved whole at once (a checkpoint), so the pause after it has only
                             // the totals of the seconds since to write.
                             PauseCase{"first_pause_after_a_purchase",
                                       {{"ft", true}, {"videocdtime", kStartMs}},
                                       [](DiskZoo& z) {
                                         z.seconds(3);
                                         z.buyLevels(1, 1);
                                         z.seconds(2);
                                       },
                                       1},
                             PauseCase{"pause_after_purchases", savedGame(4, 2'000'000),
                                       [](DiskZoo& z) {
                                         z.seconds(2);
                                         z.buyLevels(3, 2);
                                         z.openArea(6);
                                         z.buyLevels(1, 1);
                                         z.seconds(2);
                                       },
                                       1}),
                         [](const ::testing::TestParamInfo<PauseCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------
// A disk that fails while the game is played

struct FailureCase {
  const char* name;
  Op op;
  int error;
  const char* said;  // in the one message
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailingDisk : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailingDisk, KeepsTheOldRecordPlaysOnInMemoryAndSaysSoOnce) {
  const FailureCase& c = GetParam();
  FakeDisk disk;
  putRecord(disk, savedGame(3, 50'000));
  const Record old = loadRecord(disk);

  DiskZoo zoo(disk);
  GameScreen& g = zoo.boot();
  AreaPage& area1 = *g.areaPage(1);
  const double gest0 = g.gest;
  const int level0 = area1.aniLv;
  disk.failOn(c.op, c.error);

  auto capture = std::make_unique<CapturedStderr>();
  // Play on: coins and visitors come in, a purchase, a pause and a return, the back key with
  // the exit declined, another purchase and another pause. Every write-out fails.
  zoo.seconds(5);
  const double coinBeforeBuy = g.coin;
  EXPECT_GT(coinBeforeBuy, 50'000);
  zoo.buyLevels(1, 1);
  EXPECT_EQ(area1.aniLv, level0 + 1);
  EXPECT_LT(g.coin, coinBeforeBuy);
  zoo.stage().deactivate.emit();
  zoo.seconds(1);
  zoo.stage().activate.emit();
  zoo.seconds(5);
  zoo.stage().doKey(Key::Back);
  zoo.seconds(1);
  zoo.buyLevels(2, 2);
  zoo.stage().deactivate.emit();
  const std::string said = capture->take();
  capture.reset();

  EXPECT_EQ(zoo.state(), "game");
  EXPECT_FALSE(zoo.world->app.exited());
  EXPECT_GT(g.gest, gest0);
  EXPECT_EQ(area1.aniLv, level0 + 1);
  EXPECT_EQ(g.areaPage(2)->aniLv, 4);  // from 2, two bought
  EXPECT_EQ(occurrences(said, "could not save the record"), 1u) << said;
  EXPECT_NE(said.find(c.said), std::string::npos) << said;

  {  // the old record is what the disk holds, now and after a power cut now
    FakeDisk now = disk;
    now.clearFaults();
    EXPECT_EQ(loadRecord(now), old);
    EXPECT_EQ(now.file("/save/" + std::string(settings::kAppId) + ".sav.tmp"), std::nullopt);
    now.reboot(0, false);
    EXPECT_EQ(loadRecord(now), old);
  }

  // The disk recovers: the next pause saves everything played meanwhile, said once.
  disk.clearFaults();
  zoo.stage().activate.emit();
  zoo.seconds(1);
  std::string healed;
  {
    CapturedStderr capture2;
    zoo.stage().deactivate.emit();
    healed = capture2.take();
  }
  EXPECT_EQ(occurrences(healed, "saved the record"), 1u) << healed;
  disk.reboot(0, false);
  const Record now = loadRecord(disk);
  EXPECT_EQ(realAt(now, "coin"), g.coin);
  EXPECT_EQ(realAt(now, "gest"), g.gest);
  EXPECT_EQ(intAt(now, "ani1Lv"), level0 + 1);
  EXPECT_EQ(intAt(now, "ani2Lv"), 4);
}

INSTANTIATE_TEST_SUITE_P(Game, FailingDisk,
                         ::testing::Values(FailureCase{"disk_full", Op::write, ENOSPC, "No space left on device"},
                                           FailureCase{"fsync_fails", Op::syncFile, EIO, "(syncing "},
                                           FailureCase{"rename_fails", Op::rename, EIO, "(replacing "}),
                         [](const ::testing::TestParamInfo<FailureCase>& p) { return std::string(p.param.name); });

TEST(FullDiskFromTheStart, AFreshInstallStillPlaysThroughTheOpeningIntoTheGame) {
  FakeDisk disk;
  disk.failOn(Op::write, ENOSPC);
  CapturedStderr capture;
  DiskZoo zoo(disk);
  zoo.start();
  ASSERT_EQ(zoo.state(), "opening");
  for (int i = 0; i < 20 && zoo.state() == "opening"; ++i) {
    zoo.stage().doPointerDown(320, 480);
    zoo.stage().doPointerUp(320, 480);
    zoo.world->frames(2);
  }
  ASSERT_EQ(zoo.state(), "game");
  GameScreen& g = *zoo.game();
  zoo.seconds(10);
  zoo.buyLevels(1, 1);
  zoo.stage().deactivate.emit();
  const std::string said = capture.take();
  EXPECT_EQ(g.areaPage(1)->aniLv, 2);
  EXPECT_GT(g.gest, 0);
  EXPECT_EQ(occurrences(said, "could not save the record"), 1u) << said;
  EXPECT_TRUE(disk.names().empty()) << "nothing half-written is left behind";
}

}  // namespace
}  // namespace zoo
