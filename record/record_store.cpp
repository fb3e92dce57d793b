/*
 * Keeps a record in memory and decides which writes get into it. A write must pass the codec's key
 * and value checks, and is then compared with the value already held, so that only a real
 * difference raises the version counter. Comparing that counter with the version last marked as
 * stored tells whether there is anything to save.
 */
#include "record/record_store.h"

#include <bit>
#include <cstdio>
#include <utility>
#include <variant>

namespace zoo {

namespace {

// Same value, bit for bit: 0.0 and -0.0 differ and a change between them must be stored.
bool sameValue(const StoreValue& a, const StoreValue& b) {
  // A change of type counts as a change, even integer 1 to real 1.0. Past this line both hold the
  // same type, so the std::get below cannot throw.
  if (a.index() != b.index()) return false;
  if (const double* d = std::get_if<double>(&a))
    return std::bit_cast<std::uint64_t>(*d) == std::bit_cast<std::uint64_t>(std::get<double>(b));
  return a == b;
}

// A key as it can be shown in a one-line diagnostic.
std::string printable(std::string_view key) {
  std::string out;
  // Unsigned, so that bytes from 0x80 up do not turn negative and pass for control characters. A
  // newline comes out as \x0a.
  for (unsigned char c : key.substr(0, 80)) {
    if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (key.size() > 80) out += "...";
  return out;
}

}  // namespace

RecordStore::RecordStore(std::string name) : name_(std::move(name)) {}

std::optional<StoreValue> RecordStore::get(std::string_view key) const {
  auto it = record_.find(key);
  if (it == record_.end()) return std::nullopt;
  return it->second;
}

void RecordStore::set(std::string_view key, StoreValue value) {
  const bool keyOk = record::isValidKey(key);
  if (!keyOk || !record::isStorableValue(value)) {
    // emplace reports true only on the first insertion, which limits the message to one per key.
    if (refusedKeys_.emplace(key).second) {
      std::fprintf(stderr, "七日动物园: record \"%s\" refused key \"%s\": %s\n", name_.c_str(), printable(key).c_str(),
                   keyOk ? "a real value must be finite" : "keys are 1 to 64 letters, digits or underscores");
    }
    return;
  }
  auto it = record_.find(key);
  if (it == record_.end()) {
    record_.emplace(std::string(key), value);
  } else if (!sameValue(it->second, value)) {
    it->second = value;
  } else {
    // An equal value leaves the version alone, so rewriting it does not make the record look
    // changed.
    return;
  }
  ++version_;
}

std::vector<std::string> RecordStore::keys() const {
  std::vector<std::string> out;
  out.reserve(record_.size());
  for (const auto& entry : record_) out.push_back(entry.first);
  return out;
}

void RecordStore::replaceRecord(Record record, bool stored) {
  record_ = std::move(record);
  ++version_;
  // Must follow the increment, or the freshly loaded record would count as changed.
  if (stored) storedVersion_ = version_;
}

}  // namespace zoo
