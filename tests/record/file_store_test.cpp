// FileStore against an in-memory disk that can fail any step or lose power between any two.

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "record/file_ops.h"
#include "record/file_store.h"
#include "record/record_codec.h"
#include "tests/support/captured_stderr.h"
#include "tests/support/fake_disk.h"

namespace {

using zoo::FileStore;
using zoo::Record;
using zoo::StoreValue;
using zoo::testing::CapturedStderr;
using zoo::testing::FakeDisk;
using zoo::testing::occurrences;

using Op = FakeDisk::Op;

// The paths a FileStore named "zoo" uses in this directory. The tests read and plant files under
// these names directly, so they must follow the store's own naming.
const std::string kDir = "/save";
const std::string kMain = "/save/zoo.sav";
const std::string kBackup = "/save/zoo.sav.bak";
const std::string kTemp = "/save/zoo.sav.tmp";

// Dereferences the result of encode, so the record passed in must be one that can be encoded.
std::string bytesOf(const Record& r) { return *zoo::record::encode(r); }

// The two records differ in their values, so a test can tell from what was loaded whether the main
// file or the backup was read.
const Record kOld{{"coins", std::int64_t{1200}}, {"day", std::int64_t{3}}, {"music", true}};
const Record kOlder{{"coins", std::int64_t{40}}, {"day", std::int64_t{1}}};

// The write-out every crash case makes: changes a value, changes a type, adds keys.
void changeTheZoo(zoo::KeyValueStore& store) {
  store.set("coins", std::int64_t{39813120000000});
  store.set("music", false);
  store.set("day", 4.5);
  store.set("panda_joy", 0.1);
}
// The same four changes as in changeTheZoo, made on a plain record to get the expected result. The
// two functions must be changed together.
Record changed(Record r) {
  r["coins"] = std::int64_t{39813120000000};
  r["music"] = false;
  r["day"] = 4.5;
  r["panda_joy"] = 0.1;
  return r;
}

// Each comparison adds 0 or 1. The tests use it to count the files that were moved aside as
// damaged.
std::size_t countNamesWith(const FakeDisk& disk, const std::string& piece) {
  std::size_t n = 0;
  for (const auto& name : disk.names()) n += name.find(piece) != std::string::npos;
  return n;
}

// ---------------------------------------------------------------------------------------
// Power cuts

constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max();

// One starting state of the disk for the power-cut test. A small maxChunk splits the write-out
// into many writes and so gives more places to cut, while noHardLinks makes link fail with EPERM,
// which forces the backup to be copied.
struct CrashCase {
  const char* name;
  std::function<void(FakeDisk&)> prepare;
  Record before;  // what loading gives before the write-out
  std::size_t maxChunk;
  bool noHardLinks;
  std::string mustSurvive;  // bytes that must still be in some file after any crash
};

// Found by GoogleTest through the argument type; a failure then names the case instead of dumping
// the bytes of the struct.
void PrintTo(const CrashCase& c, std::ostream* os) { *os << c.name; }

class PowerCut : public testing::TestWithParam<CrashCase> {};

// Every combination of pending directory changes and unsynced data that may have reached the
// disk: the record loaded afterwards is the old one or the new one, and nothing is damaged.
void expectOldOrNew(const FakeDisk& cut, const CrashCase& c, const Record& after, const std::string& where) {
  // The loop below doubles with each pending change. Ten of them already mean 1024 masks, each
  // tried with and without the unsynced data.
  ASSERT_LE(cut.pendingChanges(), 10u) << where;
  // A case that starts with a damaged main file has one file moved aside when it is loaded. Any
  // more would mean that the cut itself damaged a file.
  const std::size_t damagedBefore = c.mustSurvive.empty() ? 0 : 1;
  // Each bit of the mask decides whether one pending directory change reached the disk. With 3
  // changes pending that gives 8 masks and 16 disks to load from.
  for (unsigned mask = 0; mask < (1u << cut.pendingChanges()); ++mask) {
    for (bool keepData : {false, true}) {
      // Works on a copy, since rebooting and saving change the disk and the next combination has
      // to start from the same cut.
      FakeDisk disk = cut;
      disk.reboot(mask, keepData);
      FileStore store(kDir, "zoo", disk);
      const std::string at =
          where + ", kept changes " + std::to_string(mask) + (keepData ? ", unsynced data kept" : "");
      EXPECT_TRUE(store.record() == c.before || store.record() == after) << at;
      EXPECT_EQ(countNamesWith(disk, ".bad-"), damagedBefore) << at;
      if (!c.mustSurvive.empty()) {
        bool found = false;
        // The damaged bytes may be under any name, depending on which renames survived, so the
        // content is looked for and not a particular file.
        for (const auto& name : disk.names()) found = found || disk.file(name) == c.mustSurvive;
        EXPECT_TRUE(found) << at << ": the damaged file was lost";
      }
      // The zoo goes on from whichever record it found.
      store.set("visitors", std::int64_t{7});
      // A cut may leave files of the unfinished write-out behind; they must not get in the way of
      // the next save.
      EXPECT_TRUE(store.flush()) << at;
      FileStore again(kDir, "zoo", disk);
      EXPECT_EQ(again.get("visitors"), StoreValue{std::int64_t{7}}) << at;
      // Stops at the first failure, or one broken case would be reported for a great many
      // combinations.
      if (testing::Test::HasFailure()) return;
    }
  }
}

// Repeats the same write-out on a fresh disk and cuts it one step later each time, until it gets
// through before the cut. Where the cut falls in a write, the inner loop also tries each number of
// bytes that may have landed.
TEST_P(PowerCut, AnyInstantLeavesTheOldOrTheNewRecord) {
  const CrashCase& c = GetParam();
  const Record after = changed(c.before);
  testing::internal::CaptureStderr();  // loading a damaged file says so, thousands of times
  bool finished = false;
  int cutPoints = 0;
  for (int step = 0; !finished && !HasFailure(); ++step) {
    for (std::size_t landed = 0; !HasFailure(); ++landed) {
      FakeDisk disk;
      c.prepare(disk);
      disk.maxChunk = c.maxChunk;
      if (c.noHardLinks) disk.failOn(Op::link, EPERM);
      FileStore store(kDir, "zoo", disk);
      EXPECT_EQ(store.record(), c.before);
      changeTheZoo(store);
      // Set after the store has been loaded, because steps are counted from this call: step 0 is
      // the first one of the flush and not one of the load.
      disk.cutPowerAt(step, landed);
      bool saved = store.flush();
      if (disk.powered()) {
        // The write-out finished before the step: it must have saved, durably.
        EXPECT_TRUE(saved);
        // Drops the pending changes and unsynced data. If the new record is still there, flush had
        // made it durable before it returned true.
        disk.reboot(0, false);
        EXPECT_EQ(FileStore(kDir, "zoo", disk).record(), after);
        finished = true;
        break;
      }
      EXPECT_FALSE(saved);
      ++cutPoints;
      expectOldOrNew(disk, c, after,
                     std::string(c.name) + ": power cut at step " + std::to_string(step) +
                         (disk.cutInWrite() ? " after " + std::to_string(landed) + " bytes" : ""));
      // For a step that is not a write the byte count has no effect, so one round is enough. For a
      // write of 7 bytes the rounds run from 0 to 7 bytes landed, both ends included.
      if (!disk.cutInWrite() || landed >= disk.cutWriteSize()) break;
    }
  }
  testing::internal::GetCapturedStderr();
  // These two make sure that the loops did their work: the write-out was followed to its end, and
  // power was really cut on the way.
  EXPECT_TRUE(finished);
  EXPECT_GT(cutPoints, 10);
}

const std::string kDamaged = "ZOOSAVE 1\ncoins\ti\t9";  // cut short

void withBackup(FakeDisk& d) {
  d.putFile(kMain, bytesOf(kOld));
  d.putFile(kBackup, bytesOf(kOlder));
}

INSTANTIATE_TEST_SUITE_P(WriteOut, PowerCut,
                         testing::Values(CrashCase{"first save", [](FakeDisk&) {}, Record{}, kWhole, false, ""},
                                         CrashCase{"record without backup",
                                                   [](FakeDisk& d) { d.putFile(kMain, bytesOf(kOld)); }, kOld, kWhole,
                                                   false, ""},
                                         CrashCase{"record and backup", withBackup, kOld, kWhole, false, ""},
                                         CrashCase{"short writes of 7 bytes", withBackup, kOld, 7, false, ""},
                                         CrashCase{"no hard links, backup by copy", withBackup, kOld, kWhole, true, ""},
                                         CrashCase{"damaged record, loaded from backup",
                                                   [](FakeDisk& d) {
                                                     // The store loads the backup and moves this file
                                                     // aside, and its bytes must outlive any cut in the
                                                     // write-out that follows.
                                                     d.putFile(kMain, kDamaged);
                                                     d.putFile(kBackup, bytesOf(kOld));
                                                   },
                                                   kOld, kWhole, false, kDamaged}),
                         [](const testing::TestParamInfo<CrashCase>& p) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "record and backup" becomes record_and_backup. The cast is
                           // needed because isalnum is undefined for negative char values.
                           std::string name;
                           for (const char* c = p.param.name; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

// The disk model itself must be able to lose data, or the cases above prove nothing.
TEST(FakeDiskModel, LosesWhatWasNotMadeDurable) {
  {
    FakeDisk disk;  // a write over the record in place, cut halfway, leaves a mix
    disk.putFile(kMain, bytesOf(kOld));
    int h = -1;
    std::size_t n = 0;
    const std::string fresh = bytesOf(changed(kOld));
    ASSERT_EQ(disk.openForWrite(kMain, h), 0);
    // The next step is the write, and only half of the new bytes reach the disk. The reboot below
    // keeps them, so the file holds new text in front and old text or nothing behind it, which
    // decode must refuse.
    disk.cutPowerAt(0, fresh.size() / 2);
    disk.write(h, fresh, n);
    disk.reboot(0, true);
    EXPECT_EQ(zoo::record::decode(*disk.file(kMain)), std::nullopt);
  }
  {
    FakeDisk disk;  // written but not synced: gone
    int h = -1;
    std::size_t n = 0;
    ASSERT_EQ(disk.openForWrite(kTemp, h), 0);
    ASSERT_EQ(disk.write(h, "abc", n), 0);
    // Syncing the directory makes the file's name durable but not its bytes, so after the reboot
    // the file exists without what was written.
    ASSERT_EQ(disk.syncDirectory(kDir), 0);
    disk.reboot(0, false);
    EXPECT_EQ(disk.file(kTemp), "");
  }
  {
    FakeDisk disk;  // renamed but the directory not synced: not renamed
    disk.putFile(kTemp, "new");
    ASSERT_EQ(disk.rename(kTemp, kMain), 0);
    // A mask of 0 keeps none of the pending changes, so the rename is undone and the bytes are
    // back under the old name.
    disk.reboot(0, false);
    EXPECT_EQ(disk.file(kMain), std::nullopt);
    EXPECT_EQ(disk.file(kTemp), "new");
  }
}

// ---------------------------------------------------------------------------------------
// Failures

struct FailureCase {
  const char* name;
  std::function<void(FakeDisk&)> inject;
  const char* said;       // found in the one message
  bool newRecordInPlace;  // the failure came after the switch to the new file
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailedWriteOut : public testing::TestWithParam<FailureCase> {};

// Three failed flushes, the last with one more change in memory, must give a single message. The
// record in memory stays complete, no temporary file is left, and the first flush after the fault
// is gone saves everything, though nothing was set in between.
TEST_P(FailedWriteOut, KeepsTheOldFileAndTheRecordInMemoryAndSaysSoOnce) {
  const FailureCase& c = GetParam();
  FakeDisk disk;
  disk.putFile(kMain, bytesOf(kOld));
  disk.putFile(kBackup, bytesOf(kOlder));
  FileStore store(kDir, "zoo", disk);
  changeTheZoo(store);
  c.inject(disk);

  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.flush());
  EXPECT_FALSE(store.flush());
  store.set("visitors", std::int64_t{12});
  EXPECT_FALSE(store.flush());
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(occurrences(said, "could not save the record \"zoo\""), 1u) << said;
  EXPECT_NE(said.find(c.said), std::string::npos) << said;

  // The game goes on with its record in memory.
  Record wanted = changed(kOld);
  wanted["visitors"] = std::int64_t{12};
  EXPECT_EQ(store.record(), wanted);
  EXPECT_EQ(disk.file(kTemp), std::nullopt);

  {  // what is on disk now, and what a power cut now would leave
    // Looks at a copy, so that loading and rebooting do not disturb the disk on which the store
    // tries again below.
    FakeDisk now = disk;
    now.clearFaults();
    Record live = FileStore(kDir, "zoo", now).record();
    // When just the directory sync fails, the rename has already happened: a reader sees the new
    // record now.
    if (c.newRecordInPlace) EXPECT_EQ(live, wanted);
    else EXPECT_EQ(live, kOld);
    now.reboot(0, false);
    // Holds for that case too, because a rename that was never synced is undone by the reboot.
    // This is why flush has to report failure there.
    EXPECT_EQ(FileStore(kDir, "zoo", now).record(), kOld);
  }

  disk.clearFaults();
  testing::internal::CaptureStderr();
  EXPECT_TRUE(store.flush());
  // The second call has nothing left to write and must not repeat the message that saving works
  // again.
  EXPECT_TRUE(store.flush());
  said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(occurrences(said, "saved the record \"zoo\" again"), 1u) << said;
  disk.reboot(0, false);
  EXPECT_EQ(FileStore(kDir, "zoo", disk).record(), wanted);
}

INSTANTIATE_TEST_SUITE_P(
    Store, FailedWriteOut,
    testing::Values(
        FailureCase{"disk_full", [](FakeDisk& d) { d.failOn(Op::write, ENOSPC); },
                    "(writing /save/zoo.sav.tmp): No space left on device", false},
        FailureCase{"temp_not_creatable", [](FakeDisk& d) { d.failOn(Op::openForWrite, EACCES, ".tmp"); },
                    "(creating /save/zoo.sav.tmp): Permission denied", false},
        FailureCase{"fsync_fails", [](FakeDisk& d) { d.failOn(Op::syncFile, EIO); },
                    "(syncing /save/zoo.sav.tmp): Input/output error", false},
        FailureCase{"close_fails", [](FakeDisk& d) { d.failOn(Op::close, EIO); }, "(closing /save/zoo.sav.tmp)", false},
        FailureCase{"old_backup_not_removable", [](FakeDisk& d) { d.failOn(Op::unlink, EIO, ".bak"); },
                    "keeping the backup", false},
        FailureCase{"backup_neither_linked_nor_copied",
                    [](FakeDisk& d) {
                      // Two faults are needed here: without hard links the store turns to copying,
                      // and then the copy cannot be created. The suffix keeps the second fault off
                      // the temporary file, which has to be written first.
                      d.failOn(Op::link, EPERM);
                      d.failOn(Op::openForWrite, ENOSPC, ".bak");
                    },
                    "keeping the backup /save/zoo.sav.bak", false},
        FailureCase{"rename_fails", [](FakeDisk& d) { d.failOn(Op::rename, EIO); }, "replacing /save/zoo.sav", false},
        FailureCase{"directory_sync_fails", [](FakeDisk& d) { d.failOn(Op::syncDirectory, EIO); },
                    "syncing the save directory", true}),
    [](const testing::TestParamInfo<FailureCase>& p) { return std::string(p.param.name); });

TEST(FileStoreFailures, ARecordOver1MiBIsNotWrittenAtAll) {
  FakeDisk disk;
  disk.putFile(kMain, bytesOf(kOld));
  FileStore store(kDir, "zoo", disk);
  // 20000 keys of 60 characters: about 1.5 MiB of text.
  for (int i = 0; i < 20000; ++i) {
    std::string key = "k" + std::to_string(i);
    // The number comes before the padding, so the keys stay distinct. The keys alone are 20000
    // times 60, or 1200000 characters, already more than the 1048576 of 1 MiB.
    key.resize(60, '_');
    store.set(key, std::int64_t{i});
  }
  const int steps = disk.steps();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.flush());
  EXPECT_FALSE(store.flush());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(occurrences(said, "larger than 1 MiB"), 1u) << said;
  // The step count is unchanged, so the size was checked before the disk was touched.
  EXPECT_EQ(disk.steps(), steps);
  EXPECT_EQ(disk.file(kMain), bytesOf(kOld));
  EXPECT_EQ(store.keys().size(), kOld.size() + 20000);
}

// The store remembers which kinds of failure it has reported, and a successful save clears that
// memory. The full disk is therefore reported twice here, once before and once after the success,
// and the failed sync once.
TEST(FileStoreFailures, EachKindIsSaidOnceUntilASaveSucceeds) {
  FakeDisk disk;
  FileStore store(kDir, "zoo", disk);
  store.set("coins", std::int64_t{1});
  testing::internal::CaptureStderr();
  disk.failOn(Op::write, ENOSPC);
  EXPECT_FALSE(store.flush());
  EXPECT_FALSE(store.flush());
  disk.clearFaults();
  disk.failOn(Op::syncFile, EIO);
  EXPECT_FALSE(store.flush());
  EXPECT_FALSE(store.flush());
  disk.clearFaults();
  disk.failOn(Op::write, ENOSPC);
  EXPECT_FALSE(store.flush());  // already said
  disk.clearFaults();
  EXPECT_TRUE(store.flush());
  // Without a change the flush would have nothing to write, and neither the silent success here
  // nor the failure below would be tested.
  store.set("coins", std::int64_t{2});
  EXPECT_TRUE(store.flush());
  store.set("coins", std::int64_t{3});
  disk.failOn(Op::write, ENOSPC);
  EXPECT_FALSE(store.flush());  // a new spell of failures is said again
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(occurrences(said, "No space left on device"), 2u) << said;
  EXPECT_EQ(occurrences(said, "Input/output error"), 1u) << said;
  EXPECT_EQ(occurrences(said, "again"), 1u) << said;
}

// ---------------------------------------------------------------------------------------
// Loading and recovery

struct DamageCase {
  const char* name;
  std::string bytes;
};

// The byte index must lie inside the string. Flipping one bit can leave ordinary text: bit 2 turns
// an s, 0x73, into a w, 0x77.
std::string flipBit(std::string s, std::size_t byte, int bit) {
  s[byte] = static_cast<char>(s[byte] ^ (1 << bit));
  return s;
}

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedRecord : public testing::TestWithParam<DamageCase> {};

// A damaged main file is moved to the next free number, here 3, and the record comes from the
// backup. The two files planted beforehand must keep their content, since each may be someone's
// only copy of a record.
TEST_P(DamagedRecord, FallsBackToTheBackupAndKeepsTheDamagedFile) {
  const std::string damaged = GetParam().bytes;
  FakeDisk disk;
  disk.putFile(kMain, damaged);
  disk.putFile(kBackup, bytesOf(kOld));
  disk.putFile("/save/zoo.sav.bad-1", "an earlier damaged file");
  disk.putFile("/save/zoo.sav.bad-2", "and another");

  // Loading happens in the constructor, so the capture has to be in place before the store is
  // made.
  testing::internal::CaptureStderr();
  FileStore store(kDir, "zoo", disk);
  const std::string said = testing::internal::GetCapturedStderr();

  EXPECT_EQ(store.loadedFrom(), FileStore::Source::backup);
  EXPECT_EQ(store.record(), kOld);
  EXPECT_EQ(disk.file(kMain), std::nullopt);
  EXPECT_EQ(disk.file("/save/zoo.sav.bad-3"), damaged);
  EXPECT_EQ(disk.file("/save/zoo.sav.bad-1"), "an earlier damaged file");
  EXPECT_EQ(disk.file("/save/zoo.sav.bad-2"), "and another");
  EXPECT_NE(said.find("kept it as /save/zoo.sav.bad-3"), std::string::npos) << said;

  // Moving it aside is durable before anything else is written.
  FakeDisk cut = disk;
  cut.reboot(0, false);
  EXPECT_EQ(cut.file("/save/zoo.sav.bad-3"), damaged);

  // The record is written back as the main file at the next flush, unchanged or not.
  EXPECT_TRUE(store.flush());
  // Keeps only what was durable, and the record must now come from the main file again and no
  // longer from the backup.
  disk.reboot(0, false);
  FileStore reloaded(kDir, "zoo", disk);
  EXPECT_EQ(reloaded.loadedFrom(), FileStore::Source::main);
  EXPECT_EQ(reloaded.record(), kOld);
}

// The garbage case passes its length of 16 because it contains zero bytes, where a plain C string
// would end. The oversized case is a good record followed by 1 MiB of spaces.
INSTANTIATE_TEST_SUITE_P(Load, DamagedRecord,
                         testing::Values(DamageCase{"empty", ""}, DamageCase{"cut_short", bytesOf(kOld).substr(0, 30)},
                                         DamageCase{"one_bit_flipped", flipBit(bytesOf(kOld), 14, 2)},
                                         DamageCase{"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
                                         DamageCase{"newer_format", "ZOOSAVE 2\nEND 0 00000000\n"},
                                         DamageCase{"over_1_MiB",
                                                    bytesOf(kOld) + std::string(std::size_t{1} << 20, ' ')}),
                         [](const testing::TestParamInfo<DamageCase>& p) { return std::string(p.param.name); });

TEST(FileStoreLoad, WhatIsFoundDecidesWhereTheRecordComesFrom) {
  struct Case {
    const char* name;
    // An empty optional means that the file is not there at all, which is different from a file
    // that is there but damaged.
    std::optional<std::string> main, backup;
    Record expected;
    FileStore::Source source;
    std::size_t movedAside;
  };
  const Case cases[] = {
      {"nothing yet", std::nullopt, std::nullopt, {}, FileStore::Source::nothing, 0},
      {"main only", bytesOf(kOld), std::nullopt, kOld, FileStore::Source::main, 0},
      {"main wins over backup", bytesOf(kOld), bytesOf(kOlder), kOld, FileStore::Source::main, 0},
      {"backup only", std::nullopt, bytesOf(kOlder), kOlder, FileStore::Source::backup, 0},
      {"both damaged", "junk", "ZOOSAVE 1\n", {}, FileStore::Source::nothing, 2},
      {"damaged backup alone", std::nullopt, "junk", {}, FileStore::Source::nothing, 1},
  };
  for (const Case& c : cases) {
    FakeDisk disk;
    if (c.main) disk.putFile(kMain, *c.main);
    if (c.backup) disk.putFile(kBackup, *c.backup);
    testing::internal::CaptureStderr();
    FileStore store(kDir, "zoo", disk);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.record(), c.expected) << c.name;
    EXPECT_EQ(store.loadedFrom(), c.source) << c.name;
    EXPECT_EQ(countNamesWith(disk, ".bad-"), c.movedAside) << c.name;
    // Loading says something exactly when a file had to be moved aside. A missing main file with a
    // good backup is loaded without a word.
    EXPECT_EQ(said.empty(), c.movedAside == 0) << c.name << ": " << said;
    if (c.movedAside == 2) {
      // The main file is dealt with before the backup, so it gets the lower number.
      EXPECT_EQ(disk.file("/save/zoo.sav.bad-1"), "junk") << c.name;
      EXPECT_EQ(disk.file("/save/zoo.sav.bad-2"), "ZOOSAVE 1\n") << c.name;
      EXPECT_NE(said.find("starting anew"), std::string::npos) << said;
    }
  }
}

// A record the system will not let us read is not damaged: it may be the whole zoo, so it is
// neither moved aside nor replaced by a new game's record, and the store says why.
TEST(FileStoreLoad, AnUnreadableRecordIsLeftAloneAndNeverWrittenOver) {
  struct Case {
    const char* what;
    int error;
    // The fault is chosen by the end of the path: ".sav" hits the main file but not the backup,
    // whose name ends in ".bak".
    std::string suffix;  // of the paths whose reading fails ("" for all)
    bool withMain;       // a main record is there (else only the backup)
    const char* said;
  };
  const Case cases[] = {
      {"main: an I/O error", EIO, ".sav", true, "Input/output error"},
      {"main: no permission", EACCES, ".sav", true, "Permission denied"},
      {"backup alone: not permitted", EPERM, ".bak", false, "Operation not permitted"},
      {"a directory that cannot be searched", EACCES, "", true, "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeDisk disk;
    if (c.withMain) disk.putFile(kMain, bytesOf(kOld));
    disk.putFile(kBackup, bytesOf(kOlder));
    disk.failOn(Op::readFile, c.error, c.suffix);
    // The list of names is compared again after the failed flush, so a temporary file, a file
    // moved aside or a new record would each show up.
    const auto before = disk.names();
    CapturedStderr capture;
    // The program asks first, quietly, and does not start a game at all.
    EXPECT_NE(FileStore::unreadableIn(kDir, "zoo", disk).find(c.said), std::string::npos);
    FileStore store(kDir, "zoo", disk);
    // In the first two cases the backup can be read, yet it is not used: the main record may be
    // newer and intact, and going on from the backup could end in replacing it.
    EXPECT_TRUE(store.record().empty());
    EXPECT_NE(store.unreadable().find(c.said), std::string::npos) << store.unreadable();
    store.set("day", std::int64_t{1});  // a new game's first write-out
    EXPECT_FALSE(store.flush());
    const std::string said = capture.take();
    EXPECT_NE(said.find("cannot be read"), std::string::npos) << said;
    EXPECT_EQ(disk.names(), before);
    if (c.withMain) {
      EXPECT_EQ(disk.file(kMain), bytesOf(kOld));
    }
    EXPECT_EQ(disk.file(kBackup), bytesOf(kOlder));
  }
}

// Opens the store for looking only. It still falls back to the backup, but the damaged file keeps
// its name, the directory is not created, and flush returns false although a value was set.
TEST(FileStoreLoad, InspectingMovesCreatesAndWritesNothing) {
  FakeDisk disk;
  disk.putFile(kMain, "junk");
  disk.putFile(kBackup, bytesOf(kOld));
  EXPECT_EQ(FileStore::unreadableIn(kDir, "zoo", disk), "") << "damaged is not unreadable";
  EXPECT_EQ(FileStore::unreadableIn("/nowhere", "zoo", disk), "") << "absent is not unreadable";
  CapturedStderr capture;
  zoo::FileStoreProvider stores("/elsewhere", disk, FileStore::Access::inspect);
  stores.open("zoo");
  EXPECT_FALSE(disk.hasDir("/elsewhere"));
  FileStore store(kDir, "zoo", disk, FileStore::Access::inspect);
  EXPECT_EQ(store.record(), kOld);  // the backup, shown
  store.set("day", std::int64_t{9});
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(disk.names(), (std::vector<std::string>{kMain, kBackup}));
  EXPECT_EQ(disk.file(kMain), "junk");
  EXPECT_NE(capture.take().find("could not be loaded (not a complete save record)\n"), std::string::npos);
}

TEST(FileStoreLoad, ADamagedFileThatCannotBeMovedAsideIsNeverWrittenOver) {
  FakeDisk disk;
  disk.putFile(kMain, "junk");
  disk.putFile(kBackup, bytesOf(kOld));
  // The last argument limits how many times the fault strikes. The third rename of the main file,
  // at the second flush, goes through.
  disk.failOn(Op::rename, EACCES, ".sav", 2);  // at load, and at the first flush
  testing::internal::CaptureStderr();
  FileStore store(kDir, "zoo", disk);
  EXPECT_EQ(store.record(), kOld);
  store.set("day", std::int64_t{9});
  EXPECT_FALSE(store.flush());
  // As long as the damaged file cannot be moved, the save is given up before either file changes,
  // so the good backup is not replaced either.
  EXPECT_EQ(disk.file(kMain), "junk");
  EXPECT_EQ(disk.file(kBackup), bytesOf(kOld));
  EXPECT_TRUE(store.flush());  // the rename works now
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("will not be written over"), std::string::npos) << said;
  disk.reboot(0, false);
  // The file was moved aside before the new record took its place, and both changes survive the
  // reboot.
  EXPECT_EQ(disk.file("/save/zoo.sav.bad-1"), "junk");
  Record expected = kOld;
  expected["day"] = std::int64_t{9};
  EXPECT_EQ(FileStore(kDir, "zoo", disk).record(), expected);
}

// ---------------------------------------------------------------------------------------
// Writing out

TEST(FileStoreWriteOut, WritesOnlyWhatChangedAndKeepsThePreviousRecordAsBackup) {
  FakeDisk disk;
  FileStore store(kDir, "zoo", disk);
  EXPECT_TRUE(store.flush());  // nothing to write: not even a file
  EXPECT_EQ(disk.names(), std::vector<std::string>{});

  store.set("zero", 0.0);
  EXPECT_TRUE(store.flush());
  const std::string first = *disk.file(kMain);
  // The first save has no earlier record to keep, so there is no backup yet.
  EXPECT_EQ(disk.file(kBackup), std::nullopt);

  // Setting an equal value must not cost a single disk step, which shows that flush looks for real
  // changes and not just for calls of set.
  const int steps = disk.steps();
  store.set("zero", 0.0);  // the same value
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(disk.steps(), steps);

  // The == operator takes 0.0 and -0.0 for the same, so the store needs a finer comparison to
  // notice this change. The sign is read back after a reboot to show that it was written.
  store.set("zero", -0.0);  // compares equal, but is another value
  EXPECT_TRUE(store.flush());
  // The backup is the previous main file byte for byte, not a newly written older record.
  EXPECT_EQ(disk.file(kBackup), first);
  disk.reboot(0, false);
  auto z = FileStore(kDir, "zoo", disk).get("zero");
  ASSERT_TRUE(z && std::holds_alternative<double>(*z));
  EXPECT_TRUE(std::signbit(std::get<double>(*z)));
}

TEST(FileStoreWriteOut, RefusedEntriesNeverReachTheFile) {
  FakeDisk disk;
  FileStore store(kDir, "zoo", disk);
  testing::internal::CaptureStderr();
  store.set("coins", std::int64_t{5});
  store.set("bad key", std::int64_t{1});
  // A refused value leaves the one before it in place, so coins stays the integer 5. The key with
  // a space is refused as well and never gets into the record.
  store.set("coins", std::numeric_limits<double>::quiet_NaN());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(store.keys(), std::vector<std::string>{"coins"});
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(FileStore(kDir, "zoo", disk).record(), (Record{{"coins", std::int64_t{5}}}));
}

// The name becomes part of a path, so separators, a leading dot or dash, spaces and characters
// outside ASCII are refused with an exception from the constructor. Dots inside the name are
// allowed.
TEST(FileStoreNames, OnlyPlainFileNamesAreAccepted) {
  FakeDisk disk;
  for (const char* bad : {"", ".hidden", "..", "../zoo", "saves/zoo", "-rf", "zoo game", "动物园"})
    EXPECT_THROW(FileStore(kDir, bad, disk), std::invalid_argument) << bad;
  FileStore store(kDir, "zoo.sevenday.game", disk);
  EXPECT_EQ(store.mainPath(), "/save/zoo.sevenday.game.sav");
  // A slash at the end of the directory must not lead to a doubled one in the path.
  EXPECT_EQ(FileStore("/save/", "zoo", disk).mainPath(), kMain);
}

// ---------------------------------------------------------------------------------------
// The provider

TEST(FileStoreProvider, OneStorePerNameInADirectoryItCreates) {
  FakeDisk disk;
  zoo::FileStoreProvider provider("/save/profiles/main", disk);
  zoo::FileStore& a = provider.open("zoo");
  EXPECT_TRUE(disk.hasDir("/save/profiles/main"));
  // The same object comes back for the same name. Two stores on one file would each hold a record
  // of their own, and the later flush would undo the earlier one.
  EXPECT_EQ(&provider.open("zoo"), &a);
  zoo::FileStore& b = provider.open("settings");
  EXPECT_NE(&b, &a);

  a.set("coins", std::int64_t{3});
  b.set("volume", 0.5);
  EXPECT_TRUE(a.flush());
  EXPECT_TRUE(b.flush());
  EXPECT_TRUE(disk.file("/save/profiles/main/zoo.sav").has_value());
  EXPECT_TRUE(disk.file("/save/profiles/main/settings.sav").has_value());
}

TEST(FileStoreProvider, ADirectoryThatCannotBeMadeIsSaidOnceAndSavesFail) {
  FakeDisk disk;
  disk.failOn(Op::createDirectories, EROFS);
  zoo::FileStoreProvider provider("/elsewhere", disk);
  // The capture starts after the provider has been built, so the message looked for below has to
  // come from opening the stores or later.
  testing::internal::CaptureStderr();
  zoo::KeyValueStore& a = provider.open("zoo");
  provider.open("settings");
  a.set("coins", std::int64_t{1});
  EXPECT_FALSE(a.flush());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(occurrences(said, "could not create the save directory /elsewhere"), 1u) << said;
  // The value can still be read although it could not be saved, so the game can go on without a
  // save directory.
  EXPECT_EQ(a.get("coins"), StoreValue{std::int64_t{1}});
}

}  // namespace
