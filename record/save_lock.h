// One game to a save directory: the program holds an flock(2) on <dir>/sevenday-zoo.lock for
// its whole run, so a second window (or a headless run, or the save tool) on the same record
// sees it and stops instead of silently undoing the first one's saves.
//
// The lock belongs to the open file: it goes when the process ends, however it ends (a kill,
// a crash, a power cut), so a lock file left behind never blocks the next start.
#pragma once

#include <string>

namespace zoo {

class SaveLock {
 public:
  enum class Kind { exclusive, shared };
  enum class State {
    held,    // ours for as long as this object lives
    busy,    // another process holds it: the game is running on this directory
    unused,  // there is no lock to take (no lock file to share, or no directory to put one in)
  };

  inline static constexpr const char* kFileName = "sevenday-zoo.lock";

  // exclusive: for a run that writes; creates the directory (mode 0700) and the lock file
  // (mode 0600) when missing. shared: for a run that only reads; creates nothing, and is
  // unused when no lock file is there. Never waits.
  SaveLock(const std::string& dir, Kind kind);
  ~SaveLock();
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;

  State state() const { return state_; }
  // Why the lock is unused, for a line on standard error ("" when held or busy).
  const std::string& why() const { return why_; }
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  State state_ = State::unused;
  std::string path_;
  std::string why_;
};

}  // namespace zoo
