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

  // A name is 1 to 128 of A-Z, a-z, 0-9, '.', '_' and '-', not starting with '.' or '-'.
  static bool isValidName(std::string_view name);

  // Loads <dir>/<name>.sav, else <dir>/<name>.sav.bak, else starts empty. A file that is there
  // but cannot be loaded is renamed to <name>.sav.bad-<n> and said on standard error.
  // Throws std::invalid_argument when name is not valid. ops must outlive the store.
  FileStore(std::string dir, std::string name, FileOps& ops);
  FileStore(std::string dir, std::string name);  // real files
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  // Writes the record out when it changed since it was last stored; true when the file now
  // holds it. On failure the record stays in memory, the previous file stays loadable, and
  // the failure is said on standard error once until a write-out succeeds again.
  bool flush() override;

  Source loadedFrom() const { return loadedFrom_; }
  const std::string& mainPath() const { return mainPath_; }
  const std::string& backupPath() const { return backupPath_; }
  const std::string& tempPath() const { return tempPath_; }

 private:
  enum class Attempt { absent, loaded, unreadable };

  Attempt loadFile(const std::string& path, Record& out, std::string& why);
  void load();
  // Renames a file that could not be loaded to the first free <name>.sav.bad-<n>.
  bool moveAside(const std::string& path, std::string& movedTo, int& error);
  bool settleDamagedFiles();
  int writeFile(const std::string& path, std::string_view bytes, const char*& stage);
  int keepBackup();
  bool fail(const std::string& step, const std::string& reason);
  bool fail(const std::string& step, int error);

  FileOps& ops_;
  std::string dir_;
  std::string mainPath_;
  std::string backupPath_;
  std::string tempPath_;
  Source loadedFrom_ = Source::nothing;
  // Damaged files still to be moved aside before anything may be written over them.
  std::vector<std::string> damaged_;
  // A damaged file was moved aside but the directory was not synced yet.
  bool asideUnsynced_ = false;
  // Failures said since the last successful write-out.
  std::set<std::string> reported_;
};

class FileStoreProvider final : public StoreProvider {
 public:
  // dir is created, with its missing parents (mode 0700), when the first record is opened.
  explicit FileStoreProvider(std::string dir);
  FileStoreProvider(std::string dir, FileOps& ops);

  // The same FileStore for the same name, for the provider's life. A directory that cannot
  // be created is said once on standard error; the stores then fail to flush and say why.
  // Throws std::invalid_argument for a name FileStore does not accept.
  FileStore& open(std::string_view name) override;
  const std::string& directory() const { return dir_; }

 private:
  FileOps& ops_;
  std::string dir_;
  bool dirReported_ = false;
  std::map<std::string, std::unique_ptr<FileStore>, std::less<>> stores_;
};

}  // namespace zoo
