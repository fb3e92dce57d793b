// Records that live only as long as the run: for the headless platform and for tests that
// want to watch what the game stores and when.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "record/record_store.h"

namespace zoo {

class MemoryStore final : public RecordStore {
 public:
  explicit MemoryStore(std::string name = "memory");

  // Counts the write-out, calls onFlush with the record as written out, and returns true
  // unless setFlushFails(true) asked for failures (the record stays as it is either way).
  bool flush() override;

  int flushCount() const { return flushCount_; }
  // Makes later flushes report failure, as a full disk would; they are still counted.
  void setFlushFails(bool fails) { flushFails_ = fails; }

  // Called on every flush, before it returns.
  std::function<void(const MemoryStore&)> onFlush;

 private:
  int flushCount_ = 0;
  bool flushFails_ = false;
};

class MemoryStoreProvider final : public StoreProvider {
 public:
  // The same MemoryStore for the same name, for the provider's life.
  MemoryStore& open(std::string_view name) override;

 private:
  std::map<std::string, std::unique_ptr<MemoryStore>, std::less<>> stores_;
};

}  // namespace zoo
