#include "record/file_store.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "record/record_codec.h"

// How a write-out goes (docs/save-format.md has the same list):
//
//   1. Encode the record. Nothing on disk changes when it does not fit in 1 MiB.
//   2. Settle damaged files found at load: each is renamed to <name>.sav.bad-<n> and the
//      directory synced, so that nothing below can write over one of them.
//   3. Unlink a stale <name>.sav.tmp (a link is removed, never followed; a directory there is
//      moved aside like a damaged file), create it anew (O_EXCL, O_NOFOLLOW, mode 0600),
//      write it in full, fsync it, close it.
//   4. When <name>.sav exists: clear <name>.sav.bak the same way, then link <name>.sav as
//      <name>.sav.bak. Where the filesystem has no hard links, copy it instead: create
//      <name>.sav.bak anew, write, fsync, close. <name>.sav is not touched by this step.
//   5. rename <name>.sav.tmp over <name>.sav: the one atomic switch from old to new.
//   6. fsync the directory, which makes steps 3 to 5 durable.
//
// <name>.sav is never opened for writing, so at every instant it is either absent (before
// the very first save), the old complete record or the new complete record, whichever
// directory changes reached the disk, and the new one was fsynced before its name could
// point at it. The backup only matters when <name>.sav is damaged later; it holds the record
// of the write-out before. A failure in any step leaves <name>.sav as it was (after step 5,
// already the new record), removes the temporary file, and returns false.

namespace zoo {

namespace {

constexpr const char* kGame = "七日动物园";

std::string joinPath(const std::string& dir, const std::string& file) {
  if (dir.empty()) return file;
  if (dir.back() == '/') return dir + file;
  return dir + "/" + file;
}

std::string errorText(int error) { return std::generic_category().message(error); }

}  // namespace

bool FileStore::isValidName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name[0] == '.' || name[0] == '-') return false;
  for (char c : name) {
    bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

FileStore::FileStore(std::string dir, std::string name) : FileStore(std::move(dir), std::move(name), posixFileOps()) {}

FileStore::FileStore(std::string dir, std::string name, FileOps& ops, Access access)
    : RecordStore(name), ops_(ops), access_(access), dir_(dir.empty() ? std::string(".") : std::move(dir)) {
  if (!isValidName(name)) throw std::invalid_argument("not a valid record name for a save file: \"" + name + "\"");
  mainPath_ = joinPath(dir_, name + ".sav");
  backupPath_ = mainPath_ + ".bak";
  tempPath_ = mainPath_ + ".tmp";
  load();
}

std::string FileStore::unreadableIn(const std::string& dir, const std::string& name, FileOps& ops) {
  const std::string main = joinPath(dir.empty() ? std::string(".") : dir, name + ".sav");
  for (const std::string& path : {main, main + ".bak"}) {
    std::string bytes;
    const int error = ops.readFile(path, record::kMaxBytes, bytes);
    if (error != 0 && error != ENOENT && error != ENOTDIR && !isNotAFile(error)) return path + ": " + errorText(error);
  }
  return {};
}

FileStore::Attempt FileStore::loadFile(const std::string& path, Record& out, std::string& why) {
  std::string bytes;
  int error = ops_.readFile(path, record::kMaxBytes, bytes);
  // No such file, or the save directory is a file: no record can be there.
  if (error == ENOENT || error == ENOTDIR) return Attempt::absent;
  if (isNotAFile(error)) {
    why = "not a regular file";
    return Attempt::damaged;
  }
  if (error != 0) {
    why = errorText(error);
    return Attempt::denied;
  }
  auto decoded = record::decode(bytes);
  if (!decoded) {
    why = bytes.size() > record::kMaxBytes ? "larger than 1 MiB" : "not a complete save record";
    return Attempt::damaged;
  }
  out = std::move(*decoded);
  return Attempt::loaded;
}

void FileStore::load() {
  // A file that is there but cannot be loaded (damaged, truncated, from a newer game, not a
  // regular file) is kept under another name: it may be all that is left of someone's zoo.
  auto setAside = [this](const std::string& path, const std::string& why) {
    std::string movedTo;
    int error = 0;
    if (access_ == Access::inspect) {
      std::fprintf(stderr, "%s: the save file %s could not be loaded (%s)\n", kGame, path.c_str(), why.c_str());
    } else if (moveAside(path, movedTo, error)) {
      std::fprintf(stderr, "%s: the save file %s could not be loaded (%s); kept it as %s\n", kGame, path.c_str(),
                   why.c_str(), movedTo.c_str());
    } else {
      damaged_.push_back(path);
      std::fprintf(stderr,
                   "%s: the save file %s could not be loaded (%s) nor moved aside (%s); it will "
                   "not be written over\n",
                   kGame, path.c_str(), why.c_str(), errorText(error).c_str());
    }
  };
  // A file the system will not let us read may hold the whole zoo: nothing is loaded, moved
  // or written, and the program says so instead of starting a game over it.
  auto denied = [this](const std::string& path, const std::string& why) {
    unreadable_ = path + ": " + why;
    std::fprintf(stderr, "%s: the save file %s cannot be read (%s); it is left as it is\n", kGame, path.c_str(),
                 why.c_str());
  };

  Record record;
  std::string why, whyMain;
  Attempt main = loadFile(mainPath_, record, whyMain);
  if (main == Attempt::loaded) {
    replaceRecord(std::move(record), true);
    loadedFrom_ = Source::main;
    return;
  }
  if (main == Attempt::denied) {
    denied(mainPath_, whyMain);
    return;
  }

  Attempt backup = loadFile(backupPath_, record, why);
  if (backup == Attempt::denied) {
    denied(backupPath_, why);
    return;
  }
  if (main == Attempt::damaged) setAside(mainPath_, whyMain);
  if (backup == Attempt::loaded) {
    // Not stored as <name>.sav any more: the next flush writes it there again.
    replaceRecord(std::move(record), false);
    loadedFrom_ = Source::backup;
    if (main == Attempt::damaged)
      std::fprintf(stderr, "%s: loaded the backup %s instead\n", kGame, backupPath_.c_str());
  } else {
    if (backup == Attempt::damaged) setAside(backupPath_, why);
    if (main == Attempt::damaged || backup == Attempt::damaged)
      std::fprintf(stderr, "%s: no save file of record \"%s\" could be loaded; starting anew\n", kGame, name().c_str());
  }
  if (asideUnsynced_ && ops_.syncDirectory(dir_) == 0) asideUnsynced_ = false;
}

bool FileStore::moveAside(const std::string& path, std::string& movedTo, int& error) {
  for (int n = 1; n <= 100000; ++n) {
    std::string candidate = mainPath_ + ".bad-" + std::to_string(n);
    if (ops_.exists(candidate)) continue;
    error = ops_.rename(path, candidate);
    if (error != 0) return false;
    movedTo = candidate;
    asideUnsynced_ = true;
    return true;
  }
  error = EEXIST;
  return false;
}

bool FileStore::settleDamagedFiles() {
  while (!damaged_.empty()) {
    std::string movedTo;
    int error = 0;
    if (!moveAside(damaged_.back(), movedTo, error))
      return fail("moving the damaged " + damaged_.back() + " aside", error);
    std::fprintf(stderr, "%s: kept the damaged save file %s as %s\n", kGame, damaged_.back().c_str(), movedTo.c_str());
    damaged_.pop_back();
  }
  if (asideUnsynced_) {
    if (int error = ops_.syncDirectory(dir_)) return fail("syncing the save directory " + dir_, error);
    asideUnsynced_ = false;
  }
  return true;
}

int FileStore::clearName(const std::string& path) {
  int error = ops_.unlink(path);
  if (error == 0 || error == ENOENT) return 0;
  if (error != EISDIR && error != EPERM) return error;
  // A directory where our file goes: someone's, so kept, under a name of its own.
  std::string movedTo;
  if (!moveAside(path, movedTo, error)) return error;
  std::fprintf(stderr, "%s: %s was a directory; kept it as %s\n", kGame, path.c_str(), movedTo.c_str());
  return 0;
}

// Clears the name, creates path anew, writes bytes in full and fsyncs; 0 or the failure,
// with stage set to what failed. The file is closed either way; on failure the caller decides
// what becomes of it.
int FileStore::writeFile(const std::string& path, std::string_view bytes, const char*& stage) {
  int handle = -1;
  stage = "clearing the way for";
  if (int error = clearName(path)) return error;
  stage = "creating";
  if (int error = ops_.createNew(path, handle)) return error;
  stage = "writing";
  int error = 0;
  while (!bytes.empty()) {
    std::size_t written = 0;
    error = ops_.write(handle, bytes, written);
    if (error == 0 && written == 0) error = EIO;  // no progress and no reason: give up
    if (error != 0) break;
    bytes.remove_prefix(written < bytes.size() ? written : bytes.size());
  }
  if (error == 0) {
    stage = "syncing";
    error = ops_.syncFile(handle);
  }
  int closed = ops_.close(handle);
  if (error == 0 && closed != 0) stage = "closing";
  return error != 0 ? error : closed;
}

int FileStore::keepBackup() {
  if (int error = clearName(backupPath_)) return error;
  int error = 0;
  if (ops_.link(mainPath_, backupPath_) == 0) return 0;
  // No hard links here (some phone storage has none): a full copy does the same job.
  std::string bytes;
  error = ops_.readFile(mainPath_, record::kMaxBytes, bytes);
  const char* stage = "";
  if (error == 0) error = writeFile(backupPath_, bytes, stage);
  if (error != 0) ops_.unlink(backupPath_);  // half a backup is worse than none
  return error;
}

bool FileStore::flush() {
  if (!unreadable_.empty()) return fail("the save file cannot be read", "it is not written over");
  if (access_ == Access::inspect) return fail("inspecting", "nothing is written");
  if (!changedSinceStored()) return true;
  const std::uint64_t version = this->version();

  auto bytes = record::encode(record());
  if (!bytes) return fail("preparing the record", "it would be larger than 1 MiB");
  if (!settleDamagedFiles()) return false;

  const char* stage = "";
  if (int error = writeFile(tempPath_, *bytes, stage)) {
    ops_.unlink(tempPath_);
    return fail(stage + (" " + tempPath_), error);
  }
  if (ops_.exists(mainPath_)) {
    if (int error = keepBackup()) {
      ops_.unlink(tempPath_);
      return fail("keeping the backup " + backupPath_, error);
    }
  }
  if (int error = ops_.rename(tempPath_, mainPath_)) {
    ops_.unlink(tempPath_);
    return fail("replacing " + mainPath_, error);
  }
  // The new record is in place but may not survive a power cut yet; the record stays
  // unsaved so the next flush writes it out again.
  if (int error = ops_.syncDirectory(dir_)) return fail("syncing the save directory " + dir_, error);

  markStored(version);
  if (!reported_.empty()) {
    std::fprintf(stderr, "%s: saved the record \"%s\" again\n", kGame, name().c_str());
    reported_.clear();
  }
  return true;
}

bool FileStore::fail(const std::string& step, const std::string& reason) {
  if (reported_.insert(step + ": " + reason).second) {
    std::fprintf(stderr, "%s: could not save the record \"%s\" (%s): %s\n", kGame, name().c_str(), step.c_str(),
                 reason.c_str());
  }
  return false;
}

bool FileStore::fail(const std::string& step, int error) { return fail(step, errorText(error)); }

FileStoreProvider::FileStoreProvider(std::string dir, FileStore::Access access)
    : FileStoreProvider(std::move(dir), posixFileOps(), access) {}

FileStoreProvider::FileStoreProvider(std::string dir, FileOps& ops, FileStore::Access access)
    : ops_(ops), access_(access), dir_(std::move(dir)) {}

FileStore& FileStoreProvider::open(std::string_view name) {
  auto it = stores_.find(name);
  if (it != stores_.end()) return *it->second;
  if (access_ == FileStore::Access::play && !dirReported_) {
    if (int error = ops_.createDirectories(dir_); error != 0) {
      dirReported_ = true;
      std::fprintf(stderr, "%s: could not create the save directory %s: %s\n", kGame, dir_.c_str(),
                   errorText(error).c_str());
    }
  }
  auto store = std::make_unique<FileStore>(dir_, std::string(name), ops_, access_);
  return *stores_.emplace(std::string(name), std::move(store)).first->second;
}

}  // namespace zoo
