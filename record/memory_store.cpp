/*
 * Keeps named stores in memory, where a flush only counts, notifies and reports a preset outcome.
 */
#include "record/memory_store.h"

#include <utility>

namespace zoo {

MemoryStore::MemoryStore(std::string name) : RecordStore(std::move(name)) {}

bool MemoryStore::flush() {
  ++flushCount_;
  if (onFlush) onFlush(*this);
  // Read after the hook, so setFlushFails called there already decides this flush.
  return !flushFails_;
}

MemoryStore& MemoryStoreProvider::open(std::string_view name) {
  auto it = stores_.find(name);
  if (it == stores_.end())
    it = stores_.emplace(std::string(name), std::make_unique<MemoryStore>(std::string(name))).first;
  return *it->second;
}

}  // namespace zoo
