#include "record/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zoo {

namespace {

// errno after a failed call, never 0 (a failure must never read as success).
int lastError() { return errno != 0 ? errno : EIO; }

}  // namespace

int PosixFileOps::openForWrite(const std::string& path, int& handle) {
  for (;;) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
      handle = fd;
      return 0;
    }
    if (errno != EINTR) return lastError();
  }
}

int PosixFileOps::createNew(const std::string& path, int& handle) {
  for (;;) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      handle = fd;
      return 0;
    }
    if (errno != EINTR) return lastError();
  }
}

int PosixFileOps::write(int handle, std::string_view data, std::size_t& written) {
  written = 0;
  while (written < data.size()) {
    ssize_t n = ::write(handle, data.data() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return lastError();
    }
    // A regular file that takes nothing and reports no error would loop for ever.
    if (n == 0) return EIO;
    written += static_cast<std::size_t>(n);
  }
  return 0;
}

int PosixFileOps::syncFile(int handle) {
  for (;;) {
    if (::fsync(handle) == 0) return 0;
    if (errno != EINTR) return lastError();
  }
}

int PosixFileOps::close(int handle) {
  // On Linux the descriptor is gone even when close reports EINTR; retrying could close a
  // descriptor another thread just opened.
  if (::close(handle) == 0 || errno == EINTR) return 0;
  return lastError();
}

int PosixFileOps::rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : lastError();
}

int PosixFileOps::link(const std::string& existing, const std::string& newPath) {
  return ::link(existing.c_str(), newPath.c_str()) == 0 ? 0 : lastError();
}

int PosixFileOps::unlink(const std::string& path) { return ::unlink(path.c_str()) == 0 ? 0 : lastError(); }

int PosixFileOps::syncDirectory(const std::string& dir) {
  int fd;
  for (;;) {
    fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) break;
    if (errno != EINTR) return lastError();
  }
  int result = 0;
  for (;;) {
    if (::fsync(fd) == 0) break;
    if (errno == EINTR) continue;
    // Some phone storage (FUSE layers, vfat cards) cannot sync a directory at all. A rename
    // there is as durable as that filesystem makes it; failing every save would be worse.
    if (errno != EINVAL && errno != ENOTSUP && errno != ENOSYS) result = lastError();
    break;
  }
  ::close(fd);
  return result;
}

int PosixFileOps::createDirectories(const std::string& dir) {
  if (dir.empty()) return ENOENT;
  // Walk the path one component at a time so every directory we make gets 0700, which
  // std::filesystem::create_directories cannot promise.
  std::size_t pos = 0;
  while (pos != std::string::npos) {
    pos = dir.find('/', pos + 1);
    std::string prefix = dir.substr(0, pos);
    if (prefix.empty() || prefix == "/") continue;
    if (::mkdir(prefix.c_str(), 0700) == 0) continue;
    if (errno != EEXIST) return lastError();
    struct stat st {};
    if (::stat(prefix.c_str(), &st) != 0) return lastError();
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  }
  return 0;
}

int PosixFileOps::readFile(const std::string& path, std::size_t maxBytes, std::string& out) {
  out.clear();
  int fd;
  for (;;) {
    // O_NONBLOCK: a FIFO put in the record's place opens at once instead of waiting for a
    // writer that never comes; it is then refused below like anything else but a file.
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) break;
    if (errno != EINTR) return lastError();
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
    ::close(fd);
    return error;
  }
  const std::size_t limit = maxBytes + 1;
  char buffer[16384];
  int result = 0;
  while (out.size() < limit) {
    std::size_t want = limit - out.size();
    if (want > sizeof buffer) want = sizeof buffer;
    ssize_t n = ::read(fd, buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      result = lastError();
      break;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return result;
}

bool PosixFileOps::exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

FileOps& posixFileOps() {
  static PosixFileOps ops;
  return ops;
}

namespace {

class UnsyncedFileOps final : public FileOps {
 public:
  int openForWrite(const std::string& path, int& handle) override { return posix_.openForWrite(path, handle); }
  int createNew(const std::string& path, int& handle) override { return posix_.createNew(path, handle); }
  int write(int handle, std::string_view data, std::size_t& written) override {
    return posix_.write(handle, data, written);
  }
  int syncFile(int) override { return 0; }
  int close(int handle) override { return posix_.close(handle); }
  int rename(const std::string& from, const std::string& to) override { return posix_.rename(from, to); }
  int link(const std::string& existing, const std::string& newPath) override { return posix_.link(existing, newPath); }
  int unlink(const std::string& path) override { return posix_.unlink(path); }
  int syncDirectory(const std::string&) override { return 0; }
  int createDirectories(const std::string& dir) override { return posix_.createDirectories(dir); }
  int readFile(const std::string& path, std::size_t maxBytes, std::string& out) override {
    return posix_.readFile(path, maxBytes, out);
  }
  bool exists(const std::string& path) override { return posix_.exists(path); }

 private:
  PosixFileOps posix_;
};

}  // namespace

FileOps& unsyncedFileOps() {
  static UnsyncedFileOps ops;
  return ops;
}

}  // namespace zoo
