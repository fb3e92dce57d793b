// The store on real files, in a fresh temporary directory.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "record/file_ops.h"
#include "record/file_store.h"
#include "record/record_codec.h"
#include "tests/support/temp_folder.h"

namespace {

using zoo::StoreValue;

class RealDirectory : public zoo::testing::TempFolderTest {
 protected:
  static unsigned modeOf(const std::string& path) {
    // Zeroed first, so a failed stat yields mode 0 and not leftover memory. The helper returns a
    // value, so it can only use EXPECT, not ASSERT, and runs on after a failure.
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
  }
  // The mask can only be read by setting a new one, so it is cleared and put back at once. It
  // belongs to the whole process: a file made by another thread in between would get no mask.
  static unsigned umaskNow() {
    mode_t m = ::umask(0);
    ::umask(m);
    return m;
  }
};

TEST_F(RealDirectory, ARecordSurvivesTheRunInADirectoryTheProviderMakes) {
  const std::string dir = root_ + "/deep/er/saves";
  {
    zoo::FileStoreProvider provider(dir);
    zoo::KeyValueStore& store = provider.open("zoo.sevenday.game");
    // This is 2^53 + 1, which a double cannot hold. If the integer passed through a double on its
    // way to the file or back, it would return as 9007199254740992.
    store.set("coins", std::int64_t{9007199254740993});
    store.set("chill", -0.0);
    store.set("music", true);
    EXPECT_TRUE(store.flush());
  }
  // The modes are what the store asks for minus the bits of the current umask, so the test holds
  // under any mask. With 022, for example, 0700 stays 0700.
  for (const char* made : {"/deep", "/deep/er", "/deep/er/saves"})
    EXPECT_EQ(modeOf(root_ + made), 0700u & ~umaskNow()) << made;
  const std::string main = dir + "/zoo.sevenday.game.sav";
  EXPECT_EQ(modeOf(main), 0600u & ~umaskNow());
  const std::string first = slurp(main);

  // The first provider went out of scope with its block, so this one has to get its values from
  // the files.
  zoo::FileStoreProvider provider(dir);
  zoo::FileStore& store = provider.open("zoo.sevenday.game");
  EXPECT_EQ(store.loadedFrom(), zoo::FileStore::Source::main);
  EXPECT_EQ(store.get("coins"), StoreValue{std::int64_t{9007199254740993}});
  ASSERT_TRUE(store.get("chill").has_value());
  // Negative zero equals zero under ==, so only the sign bit shows that it survived.
  EXPECT_TRUE(std::signbit(std::get<double>(*store.get("chill"))));
  EXPECT_EQ(store.get("music"), StoreValue{true});

  store.set("coins", std::int64_t{10});
  EXPECT_TRUE(store.flush());
  // The second write-out keeps the previous main file as the backup, byte for byte, and leaves no
  // temporary file behind.
  EXPECT_EQ(slurp(dir + "/zoo.sevenday.game.sav.bak"), first);
  EXPECT_FALSE(std::filesystem::exists(dir + "/zoo.sevenday.game.sav.tmp"));
  // A separate store on the same directory reads the file itself, so this checks the disk and not
  // the memory of the store above.
  EXPECT_EQ(zoo::FileStore(dir, "zoo.sevenday.game").get("coins"), StoreValue{std::int64_t{10}});
}

// A headless run's record, written without waiting for the disk, is the same file, byte for
// byte, with its backup, as one written and synced the game's way.
TEST_F(RealDirectory, TheUnsyncedWayWritesTheSameFiles) {
  // First index: synced or unsynced way. Second index: main file or backup.
  std::string bytes[2][2];
  const char* dirs[2] = {"/synced", "/unsynced"};
  for (int i = 0; i < 2; ++i) {
    zoo::FileStoreProvider provider(root_ + dirs[i], i == 0 ? zoo::posixFileOps() : zoo::unsyncedFileOps());
    zoo::KeyValueStore& store = provider.open("zoo.sevenday.game");
    for (int round = 0; round < 3; ++round) {  // the second write-out makes the backup
      store.set("coins", std::int64_t{1000} * round);
      store.set("music", round % 2 == 0);
      ASSERT_TRUE(store.flush());
    }
    bytes[i][0] = slurp(root_ + dirs[i] + "/zoo.sevenday.game.sav");
    bytes[i][1] = slurp(root_ + dirs[i] + "/zoo.sevenday.game.sav.bak");
  }
  // If both reads came back empty, the comparisons below would pass without proving anything.
  EXPECT_FALSE(bytes[0][0].empty());
  EXPECT_EQ(bytes[1][0], bytes[0][0]);
  EXPECT_EQ(bytes[1][1], bytes[0][1]);
  int handle = -1;
  ASSERT_EQ(zoo::unsyncedFileOps().openForWrite(root_ + "/f", handle), 0);
  // Both sync calls report success here, so code that checks their results behaves the same with
  // either set of operations.
  EXPECT_EQ(zoo::unsyncedFileOps().syncFile(handle), 0);
  EXPECT_EQ(zoo::unsyncedFileOps().close(handle), 0);
  EXPECT_EQ(zoo::unsyncedFileOps().syncDirectory(root_), 0);
}

TEST_F(RealDirectory, ADamagedRecordIsKeptAsideAndTheBackupLoaded) {
  // The backup says day 6 and the main file day 7, so the loaded value shows which one was used.
  zoo::Record good{{"day", std::int64_t{6}}};
  spit(root_ + "/zoo.sav", "ZOOSAVE 1\nday\ti\t7\nEND 1 00000000\n");
  spit(root_ + "/zoo.sav.bak", *zoo::record::encode(good));
  testing::internal::CaptureStderr();
  // Loading happens in the constructor, so the capture of stderr has to start before this line.
  zoo::FileStore store(root_, "zoo");
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(store.record(), good);
  EXPECT_EQ(slurp(root_ + "/zoo.sav.bad-1"), "ZOOSAVE 1\nday\ti\t7\nEND 1 00000000\n");
  // The damaged file is moved, not copied: the main name stays free until the flush below writes a
  // good file there.
  EXPECT_FALSE(std::filesystem::exists(root_ + "/zoo.sav"));
  EXPECT_NE(said.find("kept it as " + root_ + "/zoo.sav.bad-1"), std::string::npos) << said;
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(zoo::FileStore(root_, "zoo").loadedFrom(), zoo::FileStore::Source::main);
}

// Each operation returns 0 or an errno value. The steps build on one another: a exists from the
// first open onwards, while b is missing except between link and unlink and after the symlink at
// the end.
TEST_F(RealDirectory, PosixFileOpsReportsWhatWentWrong) {
  zoo::PosixFileOps ops;
  const std::string a = root_ + "/a";
  const std::string b = root_ + "/b";
  int h = -1;
  std::size_t written = 0;
  ASSERT_EQ(ops.openForWrite(a, h), 0);
  EXPECT_EQ(ops.write(h, "0123456789", written), 0);
  EXPECT_EQ(written, 10u);
  EXPECT_EQ(ops.syncFile(h), 0);
  EXPECT_EQ(ops.close(h), 0);

  std::string out;
  EXPECT_EQ(ops.readFile(a, 100, out), 0);
  EXPECT_EQ(out, "0123456789");
  EXPECT_EQ(ops.readFile(a, 4, out), 0);
  EXPECT_EQ(out, "01234");  // one byte past the limit tells the file is too big
  EXPECT_EQ(ops.readFile(b, 100, out), ENOENT);

  ASSERT_EQ(ops.openForWrite(a, h), 0);  // opening empties it
  EXPECT_EQ(ops.close(h), 0);
  EXPECT_EQ(ops.readFile(a, 100, out), 0);
  EXPECT_EQ(out, "");

  // Unlike rename, link never replaces an existing name, so the second call fails with EEXIST.
  // Removing b afterwards takes away one name only, and a keeps its file.
  EXPECT_EQ(ops.link(a, b), 0);
  EXPECT_EQ(ops.link(a, b), EEXIST);
  EXPECT_EQ(ops.unlink(b), 0);
  EXPECT_EQ(ops.unlink(b), ENOENT);
  EXPECT_EQ(ops.rename(b, a), ENOENT);
  EXPECT_EQ(ops.openForWrite(root_ + "/missing/x", h), ENOENT);
  EXPECT_EQ(ops.syncDirectory(root_), 0);
  EXPECT_EQ(ops.syncDirectory(root_ + "/missing"), ENOENT);

  EXPECT_EQ(ops.createDirectories(root_ + "/x/y/"), 0);
  EXPECT_EQ(ops.createDirectories(root_ + "/x/y"), 0);  // already there
  // Here a is a regular file, so no directory can be made beneath it.
  EXPECT_EQ(ops.createDirectories(a + "/sub"), ENOTDIR);

  EXPECT_TRUE(ops.exists(a));
  EXPECT_TRUE(ops.exists(root_ + "/x"));
  EXPECT_FALSE(ops.exists(b));
  ASSERT_EQ(::symlink("nowhere", b.c_str()), 0);
  EXPECT_TRUE(ops.exists(b));  // a dangling link is still a name not to write over
}

}  // namespace
