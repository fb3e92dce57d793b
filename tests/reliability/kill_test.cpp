// A real kill: a child process writes the record out in a loop on real files in a temporary
// directory, and the parent kills it with SIGKILL at a random moment, again and again. After
// every kill the record loads, nothing is set aside as damaged, and it is one that was
// written whole: never older than the last write-out the child saw succeed, never newer than
// the one it had begun.
//
// Two writers: a bare store that stamps every record with a sequence number and a checksum
// of its other keys (so a record mixed from two write-outs shows), and the real game, played
// on (its checkpoints), buying now and then (a write-out each) and sent to the background and
// back once in a while (the pause). The game's record must also be recent: its pause time
// never more than 30 s of play behind the moment of the kill.
//
// ZOO_KILLS sets the number of kills per writer (default 50), ZOO_KILL_SEED the seed of the
// moments (default 1); tools/reliability/kill.sh runs the long form.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/app_root.h"
#include "areas/area_page.h"
#include "areas/level_up_window.h"
#include "build_settings.h"
#include "game/game_screen.h"
#include "kit/ui.h"
#include "platform/headless/headless_world.h"
#include "record/file_store.h"
#include "record/record_codec.h"
#include "save/save_record.h"
#include "tests/support/captured_stderr.h"

// GCC 12 warns that an engaged std::optional<double> may be read uninitialised here (a known
// false positive of its optional analysis at -O2).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace zoo {
namespace {

namespace fs = std::filesystem;

// What a child tells its parent through a pipe; each message is one write(2) of 24 bytes,
// so it arrives whole or not at all.
struct Message {
  enum Kind : std::uint64_t { ready = 1, stored = 2, flushBegins = 3, flushDone = 4, playing = 5 };
  std::uint64_t kind;
  double value;
  double second = 0;  // flushBegins, flushDone: the record's tim4; playing: the game's second
};

void tell(int fd, Message::Kind kind, double value, double second = 0) {
  const Message m{kind, value, second};
  if (::write(fd, &m, sizeof m) != static_cast<ssize_t>(sizeof m)) ::_exit(3);
}

int fromEnvironment(const char* name, int fallback) {
  const char* v = std::getenv(name);
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : fallback;
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "zoo_kill_XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

using testing::CapturedStderr;

std::vector<std::string> damagedFiles(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".bad-") != std::string::npos) out.push_back(e.path().filename());
  return out;
}

// ---------------------------------------------------------------------------------------
// The writers, run in the child

// The checksum of every key but "sum", as the child computes it before each write-out.
std::int64_t checksumOf(const Record& r) {
  Record others = r;
  others.erase("sum");
  auto text = record::encode(others);
  return text ? static_cast<std::int64_t>(record::crc32(*text)) : -1;
}

const char* const kStoreName = "kill.test";

[[noreturn]] void storeWriter(const std::string& dir, int fd) {
  FileStore store(dir, kStoreName);
  auto seq = store.get("seq");
  std::int64_t n = seq && std::holds_alternative<std::int64_t>(*seq) ? std::get<std::int64_t>(*seq) : 0;
  tell(fd, Message::ready, static_cast<double>(n));
  for (;;) {
    ++n;
    // Keys like the game's, every one changing with every write-out.
    store.set("seq", n);
    store.set("gest", static_cast<double>(n) * 1.25);
    store.set("coin", static_cast<double>(n * 50));
    for (int a = 1; a <= 15; ++a) store.set("ani" + std::to_string(a) + "Lv", std::int64_t{(n + a) % 97});
    store.set("tim4", std::int64_t{1'700'000'000} + n);
    Record mine = store.record();
    store.set("sum", checksumOf(mine));
    if (store.flush()) tell(fd, Message::stored, static_cast<double>(n));
  }
}

// The game's record, passing on every write-out to the real file store and telling the
// parent the coins and the pause time of each one as it begins and once it is whole.
class TellingStore final : public KeyValueStore {
 public:
  TellingStore(KeyValueStore& inner, int fd) : inner_(inner), fd_(fd) {}
  std::optional<StoreValue> get(std::string_view key) const override { return inner_.get(key); }
  void set(std::string_view key, StoreValue value) override { inner_.set(key, value); }
  std::vector<std::string> keys() const override { return inner_.keys(); }
  bool flush() override {
    const SaveRecord so(inner_);
    const double coin = so.readReal("coin"), tim4 = static_cast<double>(so.readInt("tim4"));
    tell(fd_, Message::flushBegins, coin, tim4);
    const bool ok = inner_.flush();
    if (ok) tell(fd_, Message::flushDone, coin, tim4);
    return ok;
  }

 private:
  KeyValueStore& inner_;
  int fd_;
};

class TellingProvider final : public StoreProvider {
 public:
  TellingProvider(const std::string& dir, int fd) : files_(dir), fd_(fd) {}
  KeyValueStore& open(std::string_view name) override {
    if (!store_) store_ = std::make_unique<TellingStore>(files_.open(name), fd_);
    return *store_;
  }

 private:
  FileStoreProvider files_;
  int fd_;
  std::unique_ptr<TellingStore> store_;
};

// Each run of the game starts this much later on its clock than the one before, and plays
// two frames a second, so a run of a few hundred frames holds minutes of play and its
// checkpoints.
constexpr double kRunSpacingMs = 1'000'000;
constexpr int kWriterFrameRate = 2;

double runStartMs(int run) { return 1'700'000'000'000.0 + kRunSpacingMs * run; }

[[noreturn]] void gameWriter(const std::string& dir, int fd, int run) {
  HeadlessWorld world(settings::kAppId, runStartMs(run), std::make_unique<TellingProvider>(dir, fd), kWriterFrameRate);
  world.random.reseed(static_cast<unsigned>(run));
  SaveRecord so(world.record());
  so.writeBool("ft", true);
  so.writeBool("cflag", true);  // a finished game: no deadline ends the runs
  AppRoot& root = world.stage.root().add(std::make_unique<AppRoot>(world.rt));
  world.frames(16);
  auto* game = dynamic_cast<GameScreen*>(root.screen());
  if (!game) ::_exit(4);
  tell(fd, Message::ready, game->coin);
  for (int cycle = 0;; ++cycle) {
    world.frames(2);
    tell(fd, Message::playing, game->coin, static_cast<double>(game->nowSeconds()));
    if (cycle % 7 == 0) {  // a purchase now and then: a write-out of its own
      AreaPage& page = *game->areaPage(cycle % 5 + 1);
      if (world.stage.tapObject(*page.levupBtn)) {
        world.stage.tapObject(*page.winLev->bayBtn);
        world.stage.tapObject(*page.winLev->cmwind_btn);
      }
    }
    if (cycle % 97 == 96) {  // away and back once in a while: the pause
      world.stage.deactivate.emit();
      world.stage.activate.emit();
    }
  }
}

// ---------------------------------------------------------------------------------------
// The parent

struct Child {
  pid_t pid = -1;
  int fd = -1;
  std::vector<Message> heard;
};

Child spawn(const std::function<void(int)>& writer) {
  int p[2];
  Child c;
  if (::pipe(p) != 0) return c;
  std::fflush(nullptr);  // nothing buffered is written twice
  c.pid = ::fork();
  if (c.pid == 0) {
    ::close(p[0]);
    writer(p[1]);
    ::_exit(0);
  }
  ::close(p[1]);
  c.fd = p[0];
  return c;
}

// Reads what arrives until the deadline (or the end of the pipe, without one).
void listen(Child& c, std::optional<std::chrono::steady_clock::time_point> until, bool stopAtReady = false) {
  for (;;) {
    int wait = -1;
    if (until) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*until - std::chrono::steady_clock::now());
      if (left.count() < 0) return;
      wait = static_cast<int>(left.count());
    }
    pollfd pfd{c.fd, POLLIN, 0};
    if (::poll(&pfd, 1, wait) <= 0) return;
    Message m{};
    if (::read(c.fd, &m, sizeof m) != static_cast<ssize_t>(sizeof m)) return;
    c.heard.push_back(m);
    if (stopAtReady && m.kind == Message::ready) return;
  }
}

// Starts a writer, waits until it has loaded the record, lets it write for a random time and
// kills it. Returns what it said.
std::vector<Message> runAndKill(const std::function<void(int)>& writer, std::mt19937& moments, int maxDelayMs) {
  Child c = spawn(writer);
  EXPECT_GT(c.pid, 0) << "fork failed";
  if (c.pid <= 0) return {};
  listen(c, std::chrono::steady_clock::now() + std::chrono::seconds(30), true);
  const auto delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, maxDelayMs * 1000)(moments));
  listen(c, std::chrono::steady_clock::now() + delay);
  ::kill(c.pid, SIGKILL);
  int status = 0;
  ::waitpid(c.pid, &status, 0);
  listen(c, std::nullopt);  // what it said before it died is still in the pipe
  ::close(c.fd);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself: " << status;
  return c.heard;
}

TEST(RealKill, TheStoreLoopAlwaysLeavesTheLastRecordOrTheOneBeingWritten) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const int kills = fromEnvironment("ZOO_KILLS", 50);
  std::mt19937 moments(static_cast<unsigned>(fromEnvironment("ZOO_KILL_SEED", 1)));
  std::int64_t seqBefore = 0;
  std::int64_t written = 0;
  int firstWriteKills = 0;
  for (int k = 0; k < kills && !HasFailure(); ++k) {
    const auto heard = runAndKill([&](int fd) { storeWriter(dir.path(), fd); }, moments, 20);
    std::int64_t lastStored = seqBefore;
    for (const Message& m : heard)
      if (m.kind == Message::stored) lastStored = static_cast<std::int64_t>(m.value);
    written += lastStored - seqBefore;

    CapturedStderr capture;
    FileStore store(dir.path(), kStoreName);
    const std::string said = capture.take();
    const std::string where =
        "kill " + std::to_string(k) + " (seed " + std::to_string(fromEnvironment("ZOO_KILL_SEED", 1)) + ")";
    EXPECT_EQ(said, "") << where;
    EXPECT_TRUE(damagedFiles(dir.path()).empty()) << where;
    const Record& r = store.record();
    if (!r.count("seq") && !r.count("sum") && lastStored == 0) {
      // Killed before its first write-out was whole (a slow disk): no record yet is right.
      ++firstWriteKills;
      continue;
    }
    ASSERT_TRUE(r.count("seq") && r.count("sum")) << where << ": the record is gone";
    const auto seq = std::get<std::int64_t>(r.at("seq"));
    EXPECT_EQ(std::get<std::int64_t>(r.at("sum")), checksumOf(r)) << where << ": a record mixed from two write-outs";
    EXPECT_GE(seq, lastStored) << where << ": a write-out the writer saw succeed was lost";
    EXPECT_LE(seq, lastStored + 1) << where;
    seqBefore = seq;
  }
  std::printf("kill: store loop survived %d kills, %lld whole write-outs in all (%d before the first)\n", kills,
              static_cast<long long>(written), firstWriteKills);
  EXPECT_LT(firstWriteKills, kills) << "no write-out was ever whole";
}

TEST(RealKill, TheGameKilledWhilePlayingLoadsAWholeRecentSavedGame) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const int kills = fromEnvironment("ZOO_KILLS", 50);
  std::mt19937 moments(static_cast<unsigned>(fromEnvironment("ZOO_KILL_SEED", 1)) + 1000);
  // The record as the last kill left it: its coins and pause time.
  std::optional<double> savedCoin, savedSecond;
  int writeOuts = 0, inWriteOut = 0, longRuns = 0;
  double worstBehind = 0;
  for (int k = 0; k < kills && !HasFailure(); ++k) {
    const auto heard = runAndKill([&](int fd) { gameWriter(dir.path(), fd, k); }, moments, 150);
    // The record may now hold the last whole write-out (or, without one, what it held
    // before), or the one that had begun.
    std::optional<double> doneCoin = savedCoin, doneSecond = savedSecond, begunCoin, begunSecond;
    double lastPlaying = 0;
    for (const Message& m : heard) {
      if (m.kind == Message::flushBegins) begunCoin = m.value, begunSecond = m.second;
      if (m.kind == Message::flushDone) {
        doneCoin = m.value, doneSecond = m.second;
        begunCoin.reset(), begunSecond.reset();
        ++writeOuts;
      }
      if (m.kind == Message::playing) lastPlaying = m.second;
    }
    inWriteOut += begunCoin.has_value();

    CapturedStderr capture;
    FileStore store(dir.path(), settings::kAppId);
    const std::string said = capture.take();
    const std::string where =
        "kill " + std::to_string(k) + " (seed " + std::to_string(fromEnvironment("ZOO_KILL_SEED", 1)) + ")";
    EXPECT_EQ(said, "") << where;
    EXPECT_TRUE(damagedFiles(dir.path()).empty()) << where;
    const SaveRecord so(store);
    if (so.readInt("ani1Lv") == 0) {
      EXPECT_FALSE(doneCoin.has_value()) << where << ": a whole write-out of the game was lost";
      continue;
    }
    ASSERT_TRUE(so.has("gest") && so.has("coin")) << where << ": a saved game without its totals";
    const double coin = so.readReal("coin");
    const double second = static_cast<double>(so.readInt("tim4"));
    const bool expected = (doneCoin && coin == *doneCoin && second == *doneSecond) ||
                          (begunCoin && coin == *begunCoin && second == *begunSecond);
    EXPECT_TRUE(expected) << where << ": coins " << coin << " at " << second
                          << " are neither the last write-out's nor the one begun";
    // At most 30 s of this run's play since the record's pause time (a run that played less
    // has lost less than that, whatever the record holds from before).
    const double runStart = std::floor(runStartMs(k) / 1000);
    if (lastPlaying > 0) {
      const double behind = lastPlaying - std::max(second, runStart);
      worstBehind = std::max(worstBehind, behind);
      longRuns += lastPlaying - runStart > 30;
      EXPECT_LE(behind, 30) << where << ": the record is " << behind << " s of play behind the kill";
    }
    savedCoin = coin;
    savedSecond = second;
  }
  std::printf(
      "kill: the game survived %d kills (%d killed inside a write-out, %d after more than 30 s of play), %d whole "
      "write-outs in all, the record at most %.0f s of play behind a kill\n",
      kills, inWriteOut, longRuns, writeOuts, worstBehind);
  EXPECT_GT(longRuns, 0) << "no run played long enough to need a checkpoint";
}

}  // namespace
}  // namespace zoo
