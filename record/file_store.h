// The player's record on disk, written so that pulling the battery at any instant leaves
// either the previous record or the new one, complete (docs/save-format.md).
// Used from the game's main thread only; nothing here locks.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "record/file_ops.h"
#include "record/record_store.h"

namespace zoo {

class FileStore final : public RecordStore {
 public:
  enum class Source { nothing, main, backup };
  // inspect: loads and shows, never moves, writes or creates anything (the save tool's
  // reading verbs, and the program's look before it starts a game).
  enum class Access { play, inspect };

  // A name is 1 to 128 of A-Z, a-z, 0-9, '.', '_' and '-', not starting with '.' or '-'.
  static bool isValidName(std::string_view name);

  // Loads <dir>/<name>.sav, else <dir>/<name>.sav.bak, else starts empty. A file that is there
  // but damaged (or is no regular file: a directory, a link, a FIFO) is renamed to
  // <name>.sav.bad-<n> and said on standard error. A file the system will not let us read
  // (no permission, an I/O error) is not damaged: it is left alone, the store stays empty and
  // unreadable() says why; such a store never writes, so no new game can replace that zoo.
  // Throws std::invalid_argument when name is not valid. ops must outlive the store.
  FileStore(std::string dir, std::string name, FileOps& ops, Access access = Access::play);
  FileStore(std::string dir, std::string name);  // real files
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  // Writes the record out when it changed since it was last stored; true when the file now
  // holds it. On failure the record stays in memory, the previous file stays loadable, and
  // the failure is said on standard error once until a write-out succeeds again.
  bool flush() override;

  Source loadedFrom() const { return loadedFrom_; }
  // A record is there but could not be read (as the system said it); "" when all is well.
  const std::string& unreadable() const { return unreadable_; }
  // The same question asked before opening a store, quietly and touching nothing: why the
  // record <dir>/<name>.sav (or its backup) is there but cannot be read, or "".
  static std::string unreadableIn(const std::string& dir, const std::string& name, FileOps& ops);
  const std::string& mainPath() const { return mainPath_; }
  const std::string& backupPath() const { return backupPath_; }
  const std::string& tempPath() const { return tempPath_; }

 private:
  enum class Attempt { absent, loaded, damaged, denied };

  Attempt loadFile(const std::string& path, Record& out, std::string& why);
  void load();
  // Renames a file that could not be loaded to the first free <name>.sav.bad-<n>.
  bool moveAside(const std::string& path, std::string& movedTo, int& error);
  bool settleDamagedFiles();
  int writeFile(const std::string& path, std::string_view bytes, const char*& stage);
  // Clears the way for a file of our own at path: a stale file or link is unlinked (never
  // followed), a directory is moved aside like a damaged file.
  int clearName(const std::string& path);
  int keepBackup();
  bool fail(const std::string& step, const std::string& reason);
  bool fail(const std::string& step, int error);

  FileOps& ops_;
  Access access_;
  std::string dir_;
  std::string mainPath_;
  std::string backupPath_;
  std::string tempPath_;
  Source loadedFrom_ = Source::nothing;
  std::string unreadable_;
  // Damaged files still to be moved aside before anything may be written over them.
  std::vector<std::string> damaged_;
  // A damaged file was moved aside but the directory was not synced yet.
  bool asideUnsynced_ = false;
  // Failures said since the last successful write-out.
  std::set<std::string> reported_;
};

class FileStoreProvider final : public StoreProvider {
 public:
  // dir is created, with its missing parents (mode 0700), when the first record is opened
  // (not when inspecting).
  explicit FileStoreProvider(std::string dir, FileStore::Access access = FileStore::Access::play);
  FileStoreProvider(std::string dir, FileOps& ops, FileStore::Access access = FileStore::Access::play);

  // The same FileStore for the same name, for the provider's life. A directory that cannot
  // be created is said once on standard error; the stores then fail to flush and say why.
  // Throws std::invalid_argument for a name FileStore does not accept.
  FileStore& open(std::string_view name) override;
  const std::string& directory() const { return dir_; }

 private:
  FileOps& ops_;
  FileStore::Access access_;
  std::string dir_;
  bool dirReported_ = false;
  std::map<std::string, std::unique_ptr<FileStore>, std::less<>> stores_;
};

}  // namespace zoo
