// The in-memory side that every store shares: the record itself, the checks on what may be
// put into it, and whether it changed since it was last stored.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform.h"
#include "record/record_codec.h"

namespace zoo {

class RecordStore : public KeyValueStore {
 public:
  std::optional<StoreValue> get(std::string_view key) const override;
  // A key outside [A-Za-z0-9_]{1,64} or a NaN or infinite real is refused: the value is not
  // kept (the key keeps what it had) and the refusal is said once per key on standard error,
  // because such an entry could never be written to the save file.
  void set(std::string_view key, StoreValue value) override;
  // In byte order of the keys.
  std::vector<std::string> keys() const override;

  const Record& record() const { return record_; }
  const std::string& name() const { return name_; }

 protected:
  explicit RecordStore(std::string name);

  // Changes since markStored(version) was last called with the then current version.
  bool changedSinceStored() const { return version_ != storedVersion_; }
  std::uint64_t version() const { return version_; }
  void markStored(std::uint64_t version) { storedVersion_ = version; }
  // Replaces the whole record (at load), counting it as stored or not.
  void replaceRecord(Record record, bool stored);

 private:
  std::string name_;
  Record record_;
  std::uint64_t version_ = 0;
  std::uint64_t storedVersion_ = 0;
  std::set<std::string, std::less<>> refusedKeys_;
};

}  // namespace zoo
