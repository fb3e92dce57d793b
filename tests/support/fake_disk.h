// An in-memory disk for the save store's tests: it can fail any step or lose power between
// any two, and shows afterwards what a reboot would find.
#pragma once

#include <algorithm>
#include <cerrno>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "record/file_ops.h"

namespace zoo::testing {

// A one-directory-tree disk with a durable and a volatile layer. File contents reach the
// durable layer on syncFile; creations, links, renames and removals reach it on
// syncDirectory. A power cut stops every later call; reboot() then keeps what was durable,
// plus any chosen subset of the directory changes still pending (a disk may have written
// some of them on its own, in any order) and optionally the unsynced file contents.
//
// Besides cutting the power at a chosen call, it can file away, before every call, the disk
// as a cut at that call would leave it (for a write: with none, one, half or all but one of
// its bytes landed). One run of a whole program then yields every cut point of the run.
class FakeDisk final : public FileOps {
 public:
  enum class Op {
    openForWrite,
    write,
    syncFile,
    close,
    rename,
    link,
    unlink,
    syncDirectory,
    createDirectories,
    readFile
  };

  FakeDisk() { dirs_.insert("/save"); }

  // --- setting the scene
  void putFile(const std::string& path, const std::string& data) {
    int id = nextInode_++;
    inodes_[id] = Inode{data, data};
    live_[path] = id;
    durable_[path] = id;
  }
  std::optional<std::string> file(const std::string& path) const {
    auto it = live_.find(path);
    if (it == live_.end()) return std::nullopt;
    return inodes_.at(it->second).data;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : live_) out.push_back(entry.first);
    return out;
  }
  bool hasDir(const std::string& dir) const { return dirs_.count(dir) != 0; }

  // --- faults
  // The next `times` calls of op on a path ending in suffix fail with error (times -1: all).
  // A failing write lands half of its bytes first, as a disk that fills up does.
  void failOn(Op op, int error, std::string suffix = "", int times = -1) {
    faults_.push_back(Fault{op, error, std::move(suffix), times});
  }
  void clearFaults() { faults_.clear(); }
  std::size_t maxChunk = std::numeric_limits<std::size_t>::max();

  // Power goes at the n-th call from now (0: the very next one); that call does nothing,
  // except a write, which lands `landed` bytes first.
  void cutPowerAt(int n, std::size_t landed = 0) {
    cutAt_ = steps_ + n;
    cutLanded_ = landed;
  }
  bool powered() const { return powered_; }
  bool cutInWrite() const { return cutInWrite_; }
  std::size_t cutWriteSize() const { return cutWriteSize_; }
  int steps() const { return steps_; }
  std::size_t pendingChanges() const { return pending_.size(); }

  // While set, each call first appends the disk as a power cut at that call would leave it.
  std::vector<FakeDisk>* cuts = nullptr;

  // Power back on. Bit i of keepMask: the i-th pending directory change had reached the disk.
  void reboot(unsigned keepMask, bool keepUnsyncedData) {
    for (std::size_t i = 0; i < pending_.size(); ++i)
      if (i < 32 && ((keepMask >> i) & 1u)) apply(durable_, pending_[i]);
    pending_.clear();
    live_ = durable_;
    for (auto& [id, inode] : inodes_) {
      if (keepUnsyncedData) inode.synced = inode.data;
      else inode.data = inode.synced;
    }
    handles_.clear();
    powered_ = true;
    cutAt_.reset();
  }

  // --- FileOps
  int openForWrite(const std::string& path, int& handle) override {
    if (int e = enter(Op::openForWrite, path)) return e;
    if (!hasDir(parentOf(path))) return ENOENT;
    auto it = live_.find(path);
    int id;
    if (it != live_.end()) {
      id = it->second;
      inodes_[id].data.clear();
    } else {
      id = nextInode_++;
      inodes_[id] = Inode{};
      live_[path] = id;
      pending_.push_back(Change{Change::add, path, "", id});
    }
    handle = nextHandle_++;
    handles_[handle] = Handle{id, path};
    return 0;
  }
  int write(int handle, std::string_view data, std::size_t& written) override {
    written = 0;
    auto h = handles_.find(handle);
    const std::string path = h == handles_.end() ? "" : h->second.path;
    if (cuts && powered_ && h != handles_.end()) {
      for (std::size_t landed : {std::size_t{1}, data.size() / 2, data.size() - 1}) {
        if (landed == 0 || landed >= data.size()) continue;
        FakeDisk cut = *this;
        cut.cuts = nullptr;
        cut.powered_ = false;
        cut.inodes_[h->second.inode].data.append(data.substr(0, landed));
        cuts->push_back(std::move(cut));
      }
    }
    if (powered_ && cutAt_ && steps_ == *cutAt_ && h != handles_.end()) {
      cutInWrite_ = true;
      cutWriteSize_ = std::min(data.size(), maxChunk);
      written = std::min(cutLanded_, cutWriteSize_);
      inodes_[h->second.inode].data.append(data.substr(0, written));
    }
    if (int e = enter(Op::write, path)) {
      if (e != kPowerOff && h != handles_.end()) {
        written = data.size() / 2;
        inodes_[h->second.inode].data.append(data.substr(0, written));
      }
      return e == kPowerOff ? EIO : e;
    }
    if (h == handles_.end()) return EBADF;
    written = std::min(data.size(), maxChunk);
    inodes_[h->second.inode].data.append(data.substr(0, written));
    return 0;
  }
  int syncFile(int handle) override {
    auto h = handles_.find(handle);
    if (int e = enter(Op::syncFile, h == handles_.end() ? "" : h->second.path)) return e;
    if (h == handles_.end()) return EBADF;
    Inode& inode = inodes_[h->second.inode];
    inode.synced = inode.data;
    return 0;
  }
  int close(int handle) override {
    auto h = handles_.find(handle);
    std::string path = h == handles_.end() ? "" : h->second.path;
    if (h != handles_.end()) handles_.erase(h);  // gone even when close reports an error
    if (int e = enter(Op::close, path)) return e;
    return 0;
  }
  int rename(const std::string& from, const std::string& to) override {
    if (int e = enter(Op::rename, from, to)) return e;
    auto it = live_.find(from);
    if (it == live_.end()) return ENOENT;
    live_[to] = it->second;
    live_.erase(from);
    pending_.push_back(Change{Change::move, to, from, 0});
    return 0;
  }
  int link(const std::string& existing, const std::string& newPath) override {
    if (int e = enter(Op::link, existing, newPath)) return e;
    auto it = live_.find(existing);
    if (it == live_.end()) return ENOENT;
    if (live_.count(newPath)) return EEXIST;
    live_[newPath] = it->second;
    pending_.push_back(Change{Change::add, newPath, "", it->second});
    return 0;
  }
  int unlink(const std::string& path) override {
    if (int e = enter(Op::unlink, path)) return e;
    if (!live_.erase(path)) return ENOENT;
    pending_.push_back(Change{Change::remove, path, "", 0});
    return 0;
  }
  int syncDirectory(const std::string& dir) override {
    if (int e = enter(Op::syncDirectory, dir)) return e;
    if (!hasDir(dir)) return ENOENT;
    std::vector<Change> rest;
    for (const Change& c : pending_) {
      if (parentOf(c.path) == dir) apply(durable_, c);
      else rest.push_back(c);
    }
    pending_ = rest;
    return 0;
  }
  int createDirectories(const std::string& dir) override {
    if (int e = enter(Op::createDirectories, dir)) return e;
    for (std::string d = dir; !d.empty() && d != "/"; d = parentOf(d)) dirs_.insert(d);
    return 0;
  }
  int readFile(const std::string& path, std::size_t maxBytes, std::string& out) override {
    out.clear();
    if (int e = enter(Op::readFile, path)) return e;
    auto it = live_.find(path);
    if (it == live_.end()) return ENOENT;
    out = inodes_.at(it->second).data.substr(0, maxBytes + 1);
    return 0;
  }
  bool exists(const std::string& path) override {
    if (enter(std::nullopt, path)) return false;
    return live_.count(path) != 0 || dirs_.count(path) != 0;
  }

 private:
  static constexpr int kPowerOff = -1;
  struct Inode {
    std::string data;
    std::string synced;
  };
  struct Change {
    enum Kind { add, remove, move } kind;
    std::string path;
    std::string from;
    int inode;
  };
  struct Handle {
    int inode;
    std::string path;
  };
  struct Fault {
    Op op;
    int error;
    std::string suffix;
    int times;
  };

  static std::string parentOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
  }
  static void apply(std::map<std::string, int>& names, const Change& c) {
    switch (c.kind) {
      case Change::add: names[c.path] = c.inode; break;
      case Change::remove: names.erase(c.path); break;
      case Change::move:
        if (auto it = names.find(c.from); it != names.end()) {
          int id = it->second;
          names.erase(it);
          names[c.path] = id;
        }
        break;
    }
  }

  // Files away the cut at this call (while asked to) and counts the call as a step; 0 to go
  // on, kPowerOff-or-EIO when the power is gone, or the error of a matching fault.
  int enter(std::optional<Op> op, const std::string& path, const std::string& path2 = "") {
    if (cuts && powered_) {
      FakeDisk cut = *this;
      cut.cuts = nullptr;
      cut.powered_ = false;
      cuts->push_back(std::move(cut));
    }
    int step = steps_++;
    if (powered_ && cutAt_ && step == *cutAt_) powered_ = false;
    if (!powered_) return op == Op::write ? kPowerOff : EIO;
    if (!op) return 0;
    for (Fault& f : faults_) {
      if (f.op != *op || f.times == 0) continue;
      if (!f.suffix.empty() && !path.ends_with(f.suffix) && !path2.ends_with(f.suffix)) continue;
      if (f.times > 0) --f.times;
      return f.error;
    }
    return 0;
  }

  std::map<std::string, int> live_;
  std::map<std::string, int> durable_;
  std::vector<Change> pending_;
  std::map<int, Inode> inodes_;
  std::map<int, Handle> handles_;
  std::set<std::string> dirs_;
  std::vector<Fault> faults_;
  int nextInode_ = 1;
  int nextHandle_ = 3;
  int steps_ = 0;
  bool powered_ = true;
  std::optional<int> cutAt_;
  std::size_t cutLanded_ = 0;
  bool cutInWrite_ = false;
  std::size_t cutWriteSize_ = 0;
};

}  // namespace zoo::testing
