// Handlers: the one event mechanism of the runtime.
//
// A handler is identified by (owner, key). Attaching the same identity twice keeps one,
// detaching an absent one does nothing, and both are safe while the signal is being
// emitted: a handler attached during dispatch first runs on the next emit, one detached
// during dispatch does not run again. When the owner ends its life every handler it owns
// stops running, wherever it was attached.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zoo {

// Something that can own handlers. Ending its life (or destroying it) silences them all.
class HandlerOwner {
 public:
  HandlerOwner() : life_(std::make_shared<char>(0)) {}
  HandlerOwner(const HandlerOwner&) = delete;
  HandlerOwner& operator=(const HandlerOwner&) = delete;
  virtual ~HandlerOwner() = default;

  std::weak_ptr<char> lifeToken() const { return life_; }
  bool alive() const { return life_ != nullptr; }

 protected:
  void endLife() { life_.reset(); }

 private:
  std::shared_ptr<char> life_;
};

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;

  // Attaches fn under (owner, key). Already attached: no further effect (the first fn stays).
  void attach(const HandlerOwner& owner, std::string_view key, Fn fn) {
    prune();
    if (find(&owner, key) != entries_.end()) return;
    entries_.push_back(
        Entry{&owner, std::string(key), owner.lifeToken(), std::make_shared<Fn>(std::move(fn)), ++nextId_});
  }

  // Detaches (owner, key); absent: nothing happens.
  void detach(const HandlerOwner& owner, std::string_view key) {
    auto it = find(&owner, key);
    if (it != entries_.end()) entries_.erase(it);
  }

  bool attached(const HandlerOwner& owner, std::string_view key) const {
    for (const auto& e : entries_)
      if (e.owner == &owner && e.key == key && !e.life.expired()) return true;
    return false;
  }

  // Calls every handler attached at the moment of the call, in attach order.
  void emit(Args... args) {
    if (entries_.empty()) return;
    // Entries stay sorted by id (appended with growing ids, erased in place), so each handler
    // of the snapshot is found again by binary search after earlier ones changed the list.
    std::vector<std::uint64_t> ids;
    ids.reserve(entries_.size());
    for (const auto& e : entries_) ids.push_back(e.id);
    for (std::uint64_t id : ids) {
      auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                 [](const Entry& e, std::uint64_t v) { return e.id < v; });
      if (it == entries_.end() || it->id != id || it->life.expired()) continue;
      std::shared_ptr<Fn> fn = it->fn;
      (*fn)(args...);
    }
  }

  std::size_t size() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e.life.expired() ? 0 : 1;
    return n;
  }
  bool empty() const { return size() == 0; }

 private:
  struct Entry {
    const void* owner;
    std::string key;
    std::weak_ptr<char> life;
    std::shared_ptr<Fn> fn;
    std::uint64_t id;
  };

  typename std::vector<Entry>::iterator find(const void* owner, std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->owner == owner && it->key == key && !it->life.expired()) return it;
    return entries_.end();
  }
  void prune() {
    std::erase_if(entries_, [](const Entry& e) { return e.life.expired(); });
  }

  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 0;
};

}  // namespace zoo
