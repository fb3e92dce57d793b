#include "program/save_tool.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "kit/number_text.h"
#include "save/save_keys.h"

namespace zoo {

std::string storeValueText(const StoreValue& v) {
  if (std::holds_alternative<bool>(v)) return std::get<bool>(v) ? "true" : "false";
  if (std::holds_alternative<std::int64_t>(v)) return std::to_string(std::get<std::int64_t>(v));
  return numberText(std::get<double>(v));
}

bool parseSaveAssignment(const std::string& assignment, std::string& key, StoreValue& value, std::string& error) {
  const size_t eq = assignment.find('=');
  if (eq == std::string::npos || eq == 0) {
    error = "--save-set needs KEY=VALUE, got '" + assignment + "'";
    return false;
  }
  key = assignment.substr(0, eq);
  const std::string text = assignment.substr(eq + 1);
  const SaveKeyInfo* info = findSaveKey(key);
  if (!info) {
    error = "'" + key + "' is not a key of the save record (see --save-list and docs/save-format.md)";
    return false;
  }
  const char* b = text.data();
  const char* e = b + text.size();
  switch (info->type) {
    case SaveType::Bool:
      if (text == "true" || text == "1") {
        value = true;
      } else if (text == "false" || text == "0") {
        value = false;
      } else {
        error = key + " is true or false, got '" + text + "'";
        return false;
      }
      return true;
    case SaveType::Int: {
      std::int64_t n = 0;
      auto r = std::from_chars(b, e, n);
      if (text.empty() || r.ec != std::errc() || r.ptr != e || static_cast<double>(n) < info->min ||
          static_cast<double>(n) > info->max) {
        error = key + " is a whole number from " + numberText(info->min) + " to " + numberText(info->max) + ", got '" +
                text + "'";
        return false;
      }
      value = n;
      return true;
    }
    case SaveType::Real: {
      double d = 0;
      auto r = std::from_chars(b, e, d);
      if (text.empty() || r.ec != std::errc() || r.ptr != e || !std::isfinite(d) || d < info->min || d > info->max) {
        error = key + " is a finite number" + std::string(info->min >= 0 ? " of at least 0" : "") + ", got '" + text +
                "'";
        return false;
      }
      value = d;
      return true;
    }
  }
  return false;
}

void listRecord(const KeyValueStore& store, std::ostream& out) {
  for (const auto& k : saveKeys()) {
    auto v = store.get(k.name);
    if (v) out << k.name << "=" << storeValueText(*v) << "\n";
  }
  // Keys the game does not know (kept, never deleted) come last.
  for (const auto& k : store.keys()) {
    if (findSaveKey(k)) continue;
    auto v = store.get(k);
    if (v) out << k << "=" << storeValueText(*v) << "\n";
  }
}

bool getRecordKey(const KeyValueStore& store, const std::string& key, std::ostream& out, std::string& error) {
  auto v = store.get(key);
  if (!v) {
    error = findSaveKey(key) ? key + " is not in the record" : "'" + key + "' is not a key of the save record";
    return false;
  }
  out << storeValueText(*v) << "\n";
  return true;
}

bool setRecordKeys(KeyValueStore& store, const std::vector<std::string>& assignments, std::string& error) {
  std::vector<std::pair<std::string, StoreValue>> parsed;
  for (const auto& a : assignments) {
    std::string key;
    StoreValue value;
    if (!parseSaveAssignment(a, key, value, error)) return false;
    parsed.emplace_back(key, value);
  }
  for (auto& [k, v] : parsed) store.set(k, v);
  if (!store.flush()) {
    error = "could not write the record out";
    return false;
  }
  return true;
}

}  // namespace zoo
