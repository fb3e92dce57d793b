// SaveRecord: the game's one persistent record, a typed view over the platform's store.
//
// Every opening in a run shares the same underlying record, so a value written by one screen
// is seen at once by all others. Reads give the reader's default for an absent key (0, false,
// NaN); a stored value of the wrong type or outside the key's range counts as absent.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/platform.h"
#include "engine/runtime.h"
#include "save/save_keys.h"

namespace zoo {

class SaveRecord {
 public:
  SaveRecord() = default;  // not opened yet: every key reads as absent, writes are dropped
  explicit SaveRecord(KeyValueStore& store) : store_(&store) {}
  // The record of this application (named by its identifier).
  static SaveRecord open(Runtime& rt) { return SaveRecord(rt.stores.open(rt.app.applicationId())); }

  bool has(std::string_view key) const;
  bool readBool(std::string_view key) const;         // absent: false
  std::int64_t readInt(std::string_view key) const;  // absent: 0
  double readReal(std::string_view key) const;       // absent: NaN
  // A whole-number read of a real key (absent: 0), for the totals shown as plain digits.
  double readRealOr(std::string_view key, double fallback) const;

  void writeBool(std::string_view key, bool v);
  void writeInt(std::string_view key, std::int64_t v);
  void writeReal(std::string_view key, double v);
  // Stores the whole record now.
  bool flush();

  bool opened() const { return store_ != nullptr; }

 private:
  std::optional<StoreValue> valid(std::string_view key) const;
  KeyValueStore* store_ = nullptr;
};

}  // namespace zoo
