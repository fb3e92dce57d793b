// The file operations the save store is built from, behind one seam so that tests can fail
// any single step or cut the power between two of them.
//
// Every call returns 0 on success or an errno value (ENOSPC, EIO, ...) saying why it failed.
#pragma once

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

namespace zoo {

class FileOps {
 public:
  virtual ~FileOps() = default;

  // Opens path for writing, creating it (mode 0600) or emptying it; sets handle.
  virtual int openForWrite(const std::string& path, int& handle) = 0;
  // Creates path as a new file (mode 0600) and opens it for writing; EEXIST when anything,
  // a dangling link included, has the name already, so nothing is ever written through a link.
  virtual int createNew(const std::string& path, int& handle) {
    if (exists(path)) return EEXIST;
    return openForWrite(path, handle);
  }
  // Writes from the start of data; sets written to how many bytes landed, which may be fewer
  // than data.size() even on success. On failure written still says what landed before it.
  virtual int write(int handle, std::string_view data, std::size_t& written) = 0;
  // Makes the file's contents durable.
  virtual int syncFile(int handle) = 0;
  virtual int close(int handle) = 0;
  // Atomically replaces `to` with `from`.
  virtual int rename(const std::string& from, const std::string& to) = 0;
  // A second name for an existing file; fails with EEXIST when newPath is taken.
  virtual int link(const std::string& existing, const std::string& newPath) = 0;
  virtual int unlink(const std::string& path) = 0;
  // Makes the directory's entries (creations, renames, removals) durable.
  virtual int syncDirectory(const std::string& dir) = 0;
  // Creates dir and any missing parents, each with mode 0700. An existing directory is fine.
  virtual int createDirectories(const std::string& dir) = 0;
  // Reads the file into out, at most maxBytes + 1 bytes, so the caller can tell when a file is
  // larger than it is willing to take. Only a regular file is read, never through a link and
  // never waiting for a writer: a link gives ELOOP, a directory EISDIR, a FIFO, socket or
  // device ENXIO (isNotAFile below).
  virtual int readFile(const std::string& path, std::size_t maxBytes, std::string& out) = 0;
  // Whether anything (file, directory, dangling link) has this name.
  virtual bool exists(const std::string& path) = 0;
};

// What readFile says of a name that holds something other than a regular file.
inline bool isNotAFile(int error) { return error == ELOOP || error == EISDIR || error == ENXIO; }

// The real thing: POSIX calls, retried on EINTR, short writes continued.
class PosixFileOps final : public FileOps {
 public:
  int openForWrite(const std::string& path, int& handle) override;
  int createNew(const std::string& path, int& handle) override;
  int write(int handle, std::string_view data, std::size_t& written) override;
  int syncFile(int handle) override;
  int close(int handle) override;
  int rename(const std::string& from, const std::string& to) override;
  int link(const std::string& existing, const std::string& newPath) override;
  int unlink(const std::string& path) override;
  int syncDirectory(const std::string& dir) override;
  int createDirectories(const std::string& dir) override;
  int readFile(const std::string& path, std::size_t maxBytes, std::string& out) override;
  bool exists(const std::string& path) override;
};

// One shared PosixFileOps for stores that were not handed another one. It has no state.
FileOps& posixFileOps();

// The same POSIX calls without waiting for the disk: making a file or a directory durable does
// nothing. What is written, and when another process can read it, is the same; only a power
// cut may lose the last writes. For a headless run of days of play on the virtual clock,
// which writes its record tens of thousands of times (every checkpoint), and would otherwise
// spend most of its time waiting for the disk.
FileOps& unsyncedFileOps();

}  // namespace zoo
