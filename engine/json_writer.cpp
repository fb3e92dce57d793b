/*
 * Builds JSON text in one growing string. Keys, plain values and opening brackets first pass
 * through beforeValue(), which adds the comma and spacing that the innermost open level calls for.
 * The caller must pair the begin and end calls and give each key exactly one value.
 */
#include "engine/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zoo {

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (const char ch : text) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters.
    // As unsigned they go through unchanged, so UTF-8 text stays intact.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

std::string jsonNumber(double v) {
  // JSON has no notation for NaN or infinity.
  if (!std::isfinite(v)) return "null";
  if (v == 0) return "0";  // also -0
  // Fixed notation, shortest digits that read back the same: the smallest denormal needs
  // about 330 characters.
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  // to_chars() writes no terminating zero, so the end comes from res.ptr.
  return std::string(buf, res.ptr);
}

void JsonWriter::beforeValue() {
  // The key has already placed the comma and spacing, so its value follows directly.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  Level& level = levels_.back();
  if (!level.empty) out_ += ',';
  if (layout_ == Layout::Readable) {
    if (level.lines) {
      out_ += '\n';
      // Two spaces for each open level: 2 for the members of the outermost object, 4 one level
      // further in. A readable level without lines gives [1, 2] instead, and a layout other than
      // Readable gives [1,2].
      out_.append(2 * levels_.size(), ' ');
    } else if (!level.empty) {
      out_ += ' ';
    }
  }
  level.empty = false;
}

void JsonWriter::open(char bracket, bool lines) {
  // The bracket is itself a value of the outer level, so its comma must be settled before the new
  // level is pushed.
  beforeValue();
  out_ += bracket;
  levels_.push_back({lines && layout_ == Layout::Readable});
}

void JsonWriter::close(char bracket) {
  if (levels_.empty()) return;
  const bool lines = levels_.back().lines;
  // Popped before indenting, so the closing bracket lines up with the line that opened the level.
  levels_.pop_back();
  if (lines) {
    out_ += '\n';
    out_.append(2 * levels_.size(), ' ');
  }
  out_ += bracket;
}

JsonWriter& JsonWriter::beginObject(bool lines) {
  open('{', lines);
  return *this;
}
JsonWriter& JsonWriter::endObject() {
  close('}');
  return *this;
}
JsonWriter& JsonWriter::beginArray(bool lines) {
  open('[', lines);
  return *this;
}
JsonWriter& JsonWriter::endArray() {
  close(']');
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  beforeValue();
  out_ += jsonString(name);
  out_ += layout_ == Layout::Readable ? ": " : ":";
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::string(std::string_view text) {
  beforeValue();
  out_ += jsonString(text);
  return *this;
}
JsonWriter& JsonWriter::number(double v) {
  beforeValue();
  out_ += jsonNumber(v);
  return *this;
}
JsonWriter& JsonWriter::integer(std::int64_t v) {
  beforeValue();
  out_ += std::to_string(v);
  return *this;
}
JsonWriter& JsonWriter::boolean(bool v) {
  beforeValue();
  out_ += v ? "true" : "false";
  return *this;
}
JsonWriter& JsonWriter::null() {
  beforeValue();
  out_ += "null";
  return *this;
}

JsonWriter& JsonWriter::storeValue(const StoreValue& v) {
  if (const bool* b = std::get_if<bool>(&v)) return boolean(*b);
  // Integers are written as such, since passing them through double would lose digits beyond 2^53.
  if (const std::int64_t* i = std::get_if<std::int64_t>(&v)) return integer(*i);
  return number(std::get<double>(v));
}

JsonWriter& JsonWriter::record(const KeyValueStore& store, bool lines) {
  beginObject(lines);
  for (const std::string& k : store.keys()) {
    const auto v = store.get(k);
    // Checked before key() is called, so that no key is written without a value.
    if (!v) continue;
    key(k).storeValue(*v);
  }
  return endObject();
}

}  // namespace zoo
