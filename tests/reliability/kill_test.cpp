// A real kill: a child process writes the record out in a loop on real files in a temporary
// directory, and the parent kills it with SIGKILL at a random moment, again and again. After
// every kill the record loads, nothing is set aside as damaged, and it is one that was
// written whole: never older than the last write-out the child saw succeed, never newer than
// the one it had begun.
//
// Two writers: a bare store that stamps every record with a sequence number and a checksum
// of its other keys (so a record mixed from two write-outs shows), and the real game, sent
// to the background and back over and over, each time writing out its sixteen times.
//
// ZOO_KILLS sets the number of kills per writer (default 50), ZOO_KILL_SEED the seed of the
// moments (default 1); tools/reliability/kill.sh runs the long form.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "tests/support/captured_stderr.h"

// GCC 12 warns that an engaged std::optional<double> may be read uninitialised here (a known
// false positive of its optional analysis at -O2).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

namespace zoo {
namespace {

namespace fs = std::filesystem;

// What a child tells its parent through a pipe; each message is one write(2) of 16 bytes,
// so it arrives whole or not at all.
struct Message {
  enum Kind : std::uint64_t { ready = 1, stored = 2, pauseBegins = 3, pauseDone = 4 };
  std::uint64_t kind;
  double value;
};

void tell(int fd, Message::Kind kind, double value) {
  const Message m{kind, value};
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

[[noreturn]] void gameWriter(const std::string& dir, int fd, unsigned seed) {
  HeadlessWorld world(settings::kAppId, 1'700'000'000'000.0, std::make_unique<FileStoreProvider>(dir));
  world.random.reseed(seed);
  SaveRecord(world.record()).writeBool("ft", true);
  AppRoot& root = world.stage.root().add(std::make_unique<AppRoot>(world.rt));
  world.frames(16);
  auto* game = dynamic_cast<GameScreen*>(root.screen());
  if (!game) ::_exit(4);
  tell(fd, Message::ready, game->coin);
  for (int cycle = 0;; ++cycle) {
    world.frames(10);
    if (cycle % 3 == 0) {  // a purchase now and then: a write-out of its own
      AreaPage& page = *game->areaPage(cycle % 5 + 1);
      if (world.stage.tapObject(*page.levupBtn)) {
        world.stage.tapObject(*page.winLev->bayBtn);
        world.stage.tapObject(*page.winLev->cmwind_btn);
      }
    }
    tell(fd, Message::pauseBegins, game->coin);
    world.stage.deactivate.emit();
    tell(fd, Message::pauseDone, game->coin);
    world.stage.activate.emit();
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
  const auto delay = std::chrono::microseconds(
      std::uniform_int_distribution<int>(0, maxDelayMs * 1000)(moments));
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
    const std::string where = "kill " + std::to_string(k) + " (seed " +
                              std::to_string(fromEnvironment("ZOO_KILL_SEED", 1)) + ")";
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

TEST(RealKill, TheGameKilledDuringItsPausesAlwaysLoadsAWholeSavedGame) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const int kills = fromEnvironment("ZOO_KILLS", 50);
  std::mt19937 moments(static_cast<unsigned>(fromEnvironment("ZOO_KILL_SEED", 1)) + 1000);
  std::optional<double> savedCoin;  // the coins of the record as the last kill left it
  int pauses = 0, inPause = 0;
  for (int k = 0; k < kills && !HasFailure(); ++k) {
    const auto heard = runAndKill([&](int fd) { gameWriter(dir.path(), fd, static_cast<unsigned>(k)); }, moments, 60);
    // The coins the record may hold now: those of the last finished pause (or, without one,
    // what it held before), or those of a pause that had begun.
    std::optional<double> done = savedCoin, begun;
    for (const Message& m : heard) {
      if (m.kind == Message::pauseBegins) begun = m.value;
      if (m.kind == Message::pauseDone) {
        done = m.value;
        begun.reset();
        ++pauses;
      }
    }
    inPause += begun.has_value();

    CapturedStderr capture;
    FileStore store(dir.path(), settings::kAppId);
    const std::string said = capture.take();
    const std::string where = "kill " + std::to_string(k) + " (seed " +
                              std::to_string(fromEnvironment("ZOO_KILL_SEED", 1)) + ")";
    EXPECT_EQ(said, "") << where;
    EXPECT_TRUE(damagedFiles(dir.path()).empty()) << where;
    const SaveRecord so(store);
    if (so.readInt("ani1Lv") != 0) {
      ASSERT_TRUE(so.has("gest") && so.has("coin")) << where << ": a saved game without its totals";
      const double coin = so.readReal("coin");
      ASSERT_TRUE(std::isfinite(coin)) << where;
      const double doneCoin = done.value_or(-1), begunCoin = begun.value_or(-1);
      const bool expected = (done && coin == doneCoin) || (begun && coin == begunCoin);
      EXPECT_TRUE(expected) << where << ": coins " << coin << " are neither the last pause's (" << doneCoin
                            << ") nor the one begun (" << begunCoin << ")";
      savedCoin = coin;
    } else {
      EXPECT_FALSE(done.has_value()) << where << ": a finished pause was lost";
    }
  }
  std::printf("kill: the game survived %d kills (%d killed inside a pause), %d whole pauses in all\n", kills,
              inPause, pauses);
}

}  // namespace
}  // namespace zoo
