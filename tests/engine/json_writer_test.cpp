/*
 * Pins the exact text that the JSON helpers and JsonWriter produce. The string and number
 * functions are checked on their own first, then the writer that places commas, spaces and line
 * breaks between chained calls, and last the writing of a whole record store. Comparisons are on
 * full text, so a change of spacing or key order fails here.
 */
#include "engine/json_writer.h"

#include <gtest/gtest.h>

#include <limits>

#include "record/memory_store.h"

namespace zoo {
namespace {

TEST(JsonWriter, StringsEscapeQuotesBackslashesAndControlCharacters) {
  const struct {
    // A std::string, not a C string, because one case starts with a NUL byte and passes its length
    // of 2; read as a C string it would be empty.
    std::string text;
    const char* json;
  } cases[] = {
      {"到场者6人", "\"到场者6人\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"line\nnext\ttab", "\"line\\nnext\\ttab\""},
      {"\r", "\"\\u000d\""},
      {std::string("\0\x1f", 2), "\"\\u0000\\u001f\""},
      {"", "\"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(jsonString(c.text), c.json) << c.json;
}

// Zero loses its sign, and large values such as 1e20 are written out digit by digit without an
// exponent. JSON has no NaN or infinity, hence null for those.
TEST(JsonWriter, NumbersAreWrittenAsTheGameWritesThemAndNullWhenNotFinite) {
  const struct {
    double v;
    const char* json;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {3300, "3300"},
      {0.1, "0.1"},
      {-1200.5, "-1200.5"},
      {1e20, "100000000000000000000"},
      {1700000003000, "1700000003000"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(jsonNumber(c.v), c.json) << c.json;
  // The smallest denormal in fixed notation still fits.
  EXPECT_EQ(jsonNumber(std::numeric_limits<double>::denorm_min()).substr(0, 4), "0.00");
}

TEST(JsonWriter, CompactLayoutHasNoSpaces) {
  JsonWriter json;
  json.beginObject().key("a").integer(1).key("b").beginArray().boolean(true).null().string("x").endArray();
  // The true passed to beginArray asks for lines, yet the compact layout still writes [].
  json.key("c").beginObject().endObject().key("d").beginArray(true).endArray().endObject();
  EXPECT_EQ(json.text(), R"({"a":1,"b":[true,null,"x"],"c":{},"d":[]})");
}

TEST(JsonWriter, ReadableLayoutPutsMembersOfALinedContainerOnLinesOfTheirOwn) {
  JsonWriter json(JsonWriter::Layout::Readable);
  // The true marks a container whose members go on separate lines, indented by two spaces per
  // level. Containers begun without it, such as "game", stay on one line even inside a lined one.
  // An empty lined array still breaks before its closing bracket.
  json.beginObject(true).key("frame").integer(90);
  json.key("game").beginObject().key("coin").number(3300).key("cflag").boolean(false).endObject();
  json.key("objects").beginArray(true);
  json.beginObject().key("path").string("root.st").endObject();
  json.beginObject().key("path").string("root.mk").endObject();
  json.endArray();
  json.key("none").beginArray(true).endArray();
  json.endObject();
  EXPECT_EQ(json.text(),
            "{\n"
            "  \"frame\": 90,\n"
            "  \"game\": {\"coin\": 3300, \"cflag\": false},\n"
            "  \"objects\": [\n"
            "    {\"path\": \"root.st\"},\n"
            "    {\"path\": \"root.mk\"}\n"
            "  ],\n"
            "  \"none\": [\n"
            "  ]\n"
            "}");
}

TEST(JsonWriter, ARecordIsAnObjectOfItsPresentKeysInTheRecordsOrder) {
  MemoryStore store;
  // The keys are set in a different order from the expected text, so the result shows that
  // record() follows the store's order and not the order of the set calls.
  store.set("ft", true);
  store.set("oldtime", std::int64_t{1700000000});
  store.set("coin", 0.5);
  JsonWriter json;
  json.record(store);
  // The memory store keeps its keys in byte order.
  EXPECT_EQ(json.text(), R"({"coin":0.5,"ft":true,"oldtime":1700000000})");
  JsonWriter empty;
  empty.record(MemoryStore());
  EXPECT_EQ(empty.text(), "{}");
}

}  // namespace
}  // namespace zoo
