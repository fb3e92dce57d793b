#include "record/save_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "record/file_ops.h"

namespace zoo {

namespace {

int openLockFile(const std::string& path, SaveLock::Kind kind) {
  for (;;) {
    int fd =
        kind == SaveLock::Kind::exclusive ? ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600) : -1;
    // A directory we may not write to (read-only media) can still be locked through a lock
    // file that is already there; a reader never creates one.
    if (fd < 0 && (kind == SaveLock::Kind::shared || errno == EACCES || errno == EROFS || errno == EPERM))
      fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

}  // namespace

SaveLock::SaveLock(const std::string& dir, Kind kind) {
  path_ = dir.empty() || dir.back() == '/' ? dir + kFileName : dir + "/" + kFileName;
  if (kind == Kind::exclusive) {
    if (int error = posixFileOps().createDirectories(dir)) {
      why_ = dir + ": " + std::generic_category().message(error);
      return;
    }
  }
  fd_ = openLockFile(path_, kind);
  if (fd_ < 0) {
    why_ = path_ + ": " + std::generic_category().message(errno);
    return;
  }
  for (;;) {
    if (::flock(fd_, (kind == Kind::exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) {
      state_ = State::held;
      return;
    }
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      state_ = State::busy;
    } else {
      why_ = path_ + ": " + std::generic_category().message(errno);  // no locks on this filesystem
    }
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

SaveLock::~SaveLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the file lets the lock go
}

}  // namespace zoo
