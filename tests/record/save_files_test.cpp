// What the store finds at its own names on a real disk that it did not put there (links,
// FIFOs, directories), and the lock that keeps a second game off the same record.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "record/file_store.h"
#include "record/save_lock.h"
#include "tests/support/captured_stderr.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using zoo::FileStore;
using zoo::SaveLock;
using zoo::testing::CapturedStderr;

class SaveFiles : public zoo::testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    main_ = root_ + "/zoo.sav";
  }
  // A record with one key, written out by a store of its own.
  void saveDay(std::int64_t day) {
    FileStore store(root_, "zoo");
    store.set("day", day);
    ASSERT_TRUE(store.flush());
  }
  std::int64_t loadedDay() {
    FileStore store(root_, "zoo");
    auto v = store.get("day");
    return v ? std::get<std::int64_t>(*v) : -1;
  }
  // Runs fn in a child process; false when it had not finished within the time (it is then
  // killed), so a load that waits for ever fails the test instead of hanging it.
  static bool finishesWithin(std::chrono::milliseconds limit, const std::function<void()>& fn) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      fn();
      ::_exit(0);
    }
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
      if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return false;
  }

  std::string main_;
};

TEST_F(SaveFiles, ALinkAtTheTemporaryNameIsRemovedNeverWrittenThrough) {
  const std::string victim = root_ + "/someone-elses-file";
  spit(victim, "precious");
  ASSERT_EQ(::symlink(victim.c_str(), (main_ + ".tmp").c_str()), 0);
  saveDay(3);
  EXPECT_EQ(slurp(victim), "precious");
  EXPECT_EQ(loadedDay(), 3);
  EXPECT_FALSE(fs::exists(fs::symlink_status(main_ + ".tmp")));
}

TEST_F(SaveFiles, SomethingButAFileAtTheRecordsNameIsKeptAsideAndTheBackupLoaded) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      // A FIFO opened for reading waits for a writer for ever: the game hung, even on SIGTERM.
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a directory", [](const std::string& p) { ASSERT_TRUE(fs::create_directory(p)); }},
      {"a link to a file",
       [](const std::string& p) {
         spit(p + ".target", "ZOOSAVE 1\nEND 0 00000000\n");
         ASSERT_EQ(::symlink((p + ".target").c_str(), p.c_str()), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    saveDay(1);
    saveDay(2);  // the backup now holds day 1
    fs::remove(main_);
    c.make(main_);
    const std::string root = root_;
    ASSERT_TRUE(finishesWithin(std::chrono::seconds(5), [root] {
      CapturedStderr capture;
      FileStore store(root, "zoo");
      if (store.get("day") != zoo::StoreValue{std::int64_t{1}}) ::_exit(1);
      store.set("day", std::int64_t{5});
      if (!store.flush()) ::_exit(2);
    })) << "the load did not finish, or the backup was not loaded and saved anew";
    EXPECT_EQ(loadedDay(), 5);
    EXPECT_TRUE(fs::exists(fs::symlink_status(main_ + ".bad-1"))) << "what stood there is kept";
  }
}

TEST_F(SaveFiles, ADirectoryAtTheTemporaryOrBackupNameDoesNotStopEverySave) {
  for (const char* suffix : {".tmp", ".bak"}) {
    SCOPED_TRACE(suffix);
    TearDown();
    SetUp();
    saveDay(1);
    ASSERT_TRUE(fs::create_directory(main_ + suffix));
    spit(main_ + suffix + "/inside", "someone's");
    CapturedStderr capture;
    FileStore store(root_, "zoo");
    for (std::int64_t day = 2; day <= 3; ++day) {
      store.set("day", day);
      EXPECT_TRUE(store.flush()) << day;
    }
    capture.take();
    EXPECT_EQ(loadedDay(), 3);
    EXPECT_EQ(slurp(main_ + ".bad-1/inside"), "someone's");
  }
}

TEST_F(SaveFiles, OneGameToADirectory) {
  const std::string dir = root_ + "/save";
  {
    SaveLock reader(dir, SaveLock::Kind::shared);  // nothing there yet: nothing to share
    EXPECT_EQ(reader.state(), SaveLock::State::unused);
    EXPECT_FALSE(fs::exists(dir)) << "a reader creates nothing";
  }
  {
    SaveLock first(dir, SaveLock::Kind::exclusive);
    ASSERT_EQ(first.state(), SaveLock::State::held) << first.why();
    EXPECT_EQ(first.path(), dir + "/" + SaveLock::kFileName);
    EXPECT_EQ(SaveLock(dir, SaveLock::Kind::exclusive).state(), SaveLock::State::busy);
    EXPECT_EQ(SaveLock(dir, SaveLock::Kind::shared).state(), SaveLock::State::busy);
    // Another process sees it too (flock belongs to the open file, not to the process).
    EXPECT_TRUE(finishesWithin(std::chrono::seconds(5), [dir] {
      if (SaveLock(dir, SaveLock::Kind::exclusive).state() != SaveLock::State::busy) ::_exit(1);
    }));
  }
  // Gone with its holder, however it ended; the file left behind blocks nobody.
  EXPECT_TRUE(fs::exists(dir + "/" + SaveLock::kFileName));
  {
    SaveLock reader(dir, SaveLock::Kind::shared);
    EXPECT_EQ(reader.state(), SaveLock::State::held);
    SaveLock another(dir, SaveLock::Kind::shared);
    EXPECT_EQ(another.state(), SaveLock::State::held) << "readers share";
  }
  EXPECT_EQ(SaveLock(dir, SaveLock::Kind::exclusive).state(), SaveLock::State::held);
  // No directory can be made where a file stands: no lock, and the run goes on to find out
  // (its saves then fail and say so).
  spit(root_ + "/file", "x");
  SaveLock none(root_ + "/file", SaveLock::Kind::exclusive);
  EXPECT_EQ(none.state(), SaveLock::State::unused);
  EXPECT_NE(none.why(), "");
}

}  // namespace
