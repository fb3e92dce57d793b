// A small JSON writer for the program's read-outs: the headless driver's dump and the web
// page's console read-outs. Members and elements are written in call order; the writer adds
// the separators. Two layouts:
//   compact   {"a":1,"b":[true,null]}
//   readable  ", " and ": " between members, and a container opened with lines=true puts each
//             member on a line of its own, indented two spaces a level.
// Numbers are written as the game writes them (whole values as plain digits, others in the
// shortest form that reads back the same); a number that is not finite is written as null.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform.h"

namespace zoo {

class JsonWriter {
 public:
  enum class Layout { Compact, Readable };
  explicit JsonWriter(Layout layout = Layout::Compact) : layout_(layout) {}

  JsonWriter& beginObject(bool lines = false);
  JsonWriter& endObject();
  JsonWriter& beginArray(bool lines = false);
  JsonWriter& endArray();
  // The name of the next member of the object being written.
  JsonWriter& key(std::string_view name);

  JsonWriter& string(std::string_view text);
  JsonWriter& number(double v);
  JsonWriter& integer(std::int64_t v);
  JsonWriter& boolean(bool v);
  JsonWriter& null();
  // A stored value of the record: its boolean, whole number or real.
  JsonWriter& storeValue(const StoreValue& v);
  // Every present key of the record as an object, in the record's order.
  JsonWriter& record(const KeyValueStore& store, bool lines = false);

  // The text so far (whole once every container is closed).
  const std::string& text() const { return out_; }

 private:
  struct Level {
    bool lines;
    bool empty = true;
  };
  // Separator and indentation ahead of a value (nothing after a key).
  void beforeValue();
  void open(char bracket, bool lines);
  void close(char bracket);

  Layout layout_;
  std::string out_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

// Text as a JSON string, quotes included: '"', '\' and control characters escaped.
std::string jsonString(std::string_view text);
// A number as JSON: null when not finite.
std::string jsonNumber(double v);

}  // namespace zoo
