/*
 * Typed reads and writes over a key-value store that may not be there. Reads pass through one
 * check that turns an unacceptable value into an absent one, after which each reader supplies its
 * own default. Writes go to the store without that check, because ranges are enforced on reading.
 */
#include "save/save_record.h"

#include <cmath>
#include <limits>

namespace zoo {

std::optional<StoreValue> SaveRecord::valid(std::string_view key) const {
  if (!store_) return std::nullopt;
  std::optional<StoreValue> v = store_->get(key);
  if (!v) return std::nullopt;
  const SaveKeyInfo* info = findSaveKey(key);
  // A key missing from the table has no range to check; the typed readers still test its type.
  if (!info) return v;
  switch (info->type) {
    case SaveType::Bool:
      if (!std::holds_alternative<bool>(*v)) return std::nullopt;
      return v;
    case SaveType::Int: {
      if (!std::holds_alternative<std::int64_t>(*v)) return std::nullopt;
      // The table's limits are doubles. Its integer ranges end far below 2^53, so every value
      // inside them converts exactly.
      const double d = static_cast<double>(std::get<std::int64_t>(*v));
      if (d < info->min || d > info->max) return std::nullopt;
      return v;
    }
    case SaveType::Real: {
      if (!std::holds_alternative<double>(*v)) return std::nullopt;
      const double d = std::get<double>(*v);
      if (!std::isfinite(d)) return std::nullopt;
      // A fraction such as 12.5 makes a whole-number key read as absent.
      if (info->whole && d != std::floor(d)) return std::nullopt;
      // The last test ignores the sign: with a least magnitude of 100, -150 passes while 50 and
      // -50 do not.
      if (d < info->min || d > info->max || std::fabs(d) < info->leastMagnitude) return std::nullopt;
      return v;
    }
  }
  return std::nullopt;
}

bool SaveRecord::has(std::string_view key) const { return valid(key).has_value(); }

bool SaveRecord::readBool(std::string_view key) const {
  auto v = valid(key);
  return v && std::holds_alternative<bool>(*v) && std::get<bool>(*v);
}

std::int64_t SaveRecord::readInt(std::string_view key) const {
  auto v = valid(key);
  return v && std::holds_alternative<std::int64_t>(*v) ? std::get<std::int64_t>(*v) : 0;
}

double SaveRecord::readReal(std::string_view key) const {
  auto v = valid(key);
  return v && std::holds_alternative<double>(*v) ? std::get<double>(*v) : std::numeric_limits<double>::quiet_NaN();
}

double SaveRecord::readRealOr(std::string_view key, double fallback) const {
  double d = readReal(key);
  // NaN never equals itself, so absence has to be tested with isnan.
  return std::isnan(d) ? fallback : d;
}

void SaveRecord::writeBool(std::string_view key, bool v) {
  if (store_) store_->set(key, v);
}
void SaveRecord::writeInt(std::string_view key, std::int64_t v) {
  if (store_) store_->set(key, v);
}
void SaveRecord::writeReal(std::string_view key, double v) {
  if (store_) store_->set(key, v);
}
// Without a store this reports false, as nothing was stored.
bool SaveRecord::flush() { return store_ && store_->flush(); }

}  // namespace zoo
