// The save file's text: what goes in comes back bit for bit, and nothing malformed loads.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "record/record_codec.h"

namespace {

using zoo::Record;
using zoo::StoreValue;
namespace record = zoo::record;

// A record file as the game writes it. The CRC was worked out with another CRC-32 tool, so
// a change to the text or to the checksum shows up here before it reaches a player's file.
const std::string kGolden =
    "ZOOSAVE 1\n"
    "coins\ti\t1250\n"
    "day\ti\t3\n"
    "music_on\tb\t1\n"
    "panda_joy\tr\t0.1\n"
    "END 4 3cdedfc3\n";
// The same four values as the text above, one line each: i for the integers, b for the bool, r for
// the real.
const Record kGoldenRecord{
    {"coins", std::int64_t{1250}}, {"day", std::int64_t{3}}, {"music_on", true}, {"panda_joy", 0.1}};

// The header, the lines and an END line with the right count and CRC: a file that is wrong
// only in what the lines say.
std::string sealed(const std::string& lines, std::optional<std::size_t> count = std::nullopt,
                   const std::string& header = "ZOOSAVE 1\n") {
  // The checksum covers the header and the lines but not the END line. A caller can therefore pass
  // a wrong count or another header and still get a matching checksum, which leaves that one
  // defect for decode to find.
  std::string body = header + lines;
  std::size_t n = 0;
  for (char c : lines) n += c == '\n';
  // Eight hex digits and the closing null. The %08x below keeps leading zeros, since a checksum of
  // seven digits is refused.
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(record::crc32(body)));
  return body + "END " + std::to_string(count.value_or(n)) + " " + crc + "\n";
}

TEST(RecordCodec, WritesTheDocumentedText) {
  // The well-known check value of CRC-32 for these nine digits; it tests the checksum apart from
  // the file format.
  EXPECT_EQ(record::crc32("123456789"), 0xcbf43926u);
  EXPECT_EQ(record::encode(kGoldenRecord), kGolden);
  EXPECT_EQ(record::decode(kGolden), kGoldenRecord);
  EXPECT_EQ(record::encode(Record{}), "ZOOSAVE 1\nEND 0 6f4f72ab\n");
  EXPECT_EQ(record::decode("ZOOSAVE 1\nEND 0 6f4f72ab\n"), Record{});
}

TEST(RecordCodec, EveryValueComesBackExactlyAndWithItsType) {
  // For a double, min() is the smallest positive normal number, not the lowest value. The next
  // double towards zero is thus the largest denormal.
  const double minNormal = std::numeric_limits<double>::min();
  const std::vector<std::pair<const char*, StoreValue>> values = {
      {"yes", true},
      {"no", false},
      {"int_zero", std::int64_t{0}},
      {"int_one", std::int64_t{1}},  // not the bool true, not the real 1.0
      {"real_one", 1.0},
      {"int_max", std::numeric_limits<std::int64_t>::max()},
      {"int_min", std::numeric_limits<std::int64_t>::min()},
      {"past_double_precision", std::int64_t{9007199254740993}},  // 2^53 + 1
      {"negative_zero", -0.0},
      {"big_idle_total", 39813120000000.0},
      {"tenth", 0.1},
      {"third", 1.0 / 3.0},
      {"smallest_denormal", std::numeric_limits<double>::denorm_min()},
      {"largest_denormal", std::nextafter(minNormal, 0.0)},
      {"smallest_normal", minNormal},
      {"largest_real", std::numeric_limits<double>::max()},
      {"lowest_real", std::numeric_limits<double>::lowest()},
      {"negative_fraction", -123.456e-7},
  };
  Record in;
  for (const auto& [key, value] : values) in.emplace(key, value);
  auto text = record::encode(in);
  ASSERT_TRUE(text.has_value());
  auto out = record::decode(*text);
  ASSERT_TRUE(out.has_value()) << *text;
  ASSERT_EQ(out->size(), in.size());
  for (const auto& [key, value] : values) {
    const StoreValue& got = out->at(key);
    // The kind is compared first, because std::get throws when the variant holds another one. It
    // also keeps true, the integer 1 and the real 1.0 apart.
    ASSERT_EQ(got.index(), value.index()) << key;
    // Reals are compared by their bits, since == would accept 0.0 for -0.0.
    if (const double* d = std::get_if<double>(&value))
      EXPECT_EQ(std::bit_cast<std::uint64_t>(std::get<double>(got)), std::bit_cast<std::uint64_t>(*d))
          << key << " came back as " << std::get<double>(got);
    else EXPECT_EQ(got, value) << key;
  }
}

// Encoding returns nullopt as a whole for a record with even one bad key or value, or one whose
// text grows too large, so no partial text comes out.
TEST(RecordCodec, RefusesToEncodeWhatCouldNotBeReadBack) {
  const double inf = std::numeric_limits<double>::infinity();
  for (const Record& r :
       {Record{{"x", std::numeric_limits<double>::quiet_NaN()}}, Record{{"x", inf}}, Record{{"x", -inf}},
        Record{{"has space", true}}, Record{{"", true}}, Record{{std::string(65, 'k'), true}}})
    EXPECT_EQ(record::encode(r), std::nullopt);

  // Lines of about 66 bytes: 20000 of them make 1.3 MB, 15500 still fit.
  auto key = [](int i) { return "k" + std::string(50, 'x') + std::to_string(i); };
  Record big;
  for (int i = 0; i < 20000; ++i) big.emplace(key(i), std::int64_t{i});
  EXPECT_EQ(record::encode(big), std::nullopt);

  Record large;
  // The longest line has 65 bytes: a key of 56, three for the tabs and the type letter, five
  // digits and the newline. 15500 of those are at most 1,007,500 bytes, below the 1,048,576 of 1
  // MiB.
  for (int i = 0; i < 15500; ++i) large.emplace(key(i), std::int64_t{i});
  auto text = record::encode(large);
  ASSERT_TRUE(text.has_value());
  // Makes sure the record really comes near the limit, so that the round trip below tests a large
  // file.
  EXPECT_GT(text->size(), 900u * 1024);
  EXPECT_EQ(record::decode(*text), large);
}

TEST(RecordCodec, KeysAreShortPlainWords) {
  for (const char* good : {"a", "Z", "coins", "panda_joy_2", "_", "0"}) EXPECT_TRUE(record::isValidKey(good)) << good;
  EXPECT_TRUE(record::isValidKey(std::string(64, 'k')));
  EXPECT_FALSE(record::isValidKey(std::string(65, 'k')));
  // The last two words are letters in their languages but not in ASCII, and keys take ASCII
  // letters, digits and underscores only.
  for (const char* bad : {"", "has space", "tab\there", "new\nline", "dash-ed", "dot.ted", "café", "动物"})
    EXPECT_FALSE(record::isValidKey(bad)) << bad;
  // The length of 7 keeps the null byte and what follows it. Without it the string would stop at
  // "nul", which is a valid key.
  EXPECT_FALSE(record::isValidKey(std::string("nul\0key", 7)));
}

TEST(RecordCodec, DecodeRefusesMalformedFiles) {
  // The bytes are a std::string, so a case can be cut or joined from other text; what names the
  // case when it fails.
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::string longKey(65, 'k');
  // Cases built with sealed carry a matching checksum, and a matching count unless one is given,
  // so a refusal comes from the named defect. In "duplicate key, counted once" two lines for the
  // same key claim a count of 1, which would fit a decoder that counted distinct keys instead of
  // lines.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"header only", "ZOOSAVE 1\n"},
      {"no final newline", kGolden.substr(0, kGolden.size() - 1)},
      {"bytes after the end line", kGolden + "x"},
      {"a second end line", kGolden + "END 0 6f4f72ab\n"},
      {"wrong checksum", "ZOOSAVE 1\nEND 0 6f4f72ac\n"},
      {"uppercase checksum", "ZOOSAVE 1\nEND 0 6F4F72AB\n"},
      {"short checksum", "ZOOSAVE 1\nEND 0 f4f72ab\n"},
      {"end line without count", "ZOOSAVE 1\nEND 6f4f72ab\n"},
      {"windows line ends", "ZOOSAVE 1\r\nEND 0 6f4f72ab\r\n"},
      {"another file type", "\x89PNG\r\n\x1a\n"},
      {"newer format", sealed("", std::nullopt, "ZOOSAVE 2\n")},
      {"no header", sealed("a\ti\t1\n", std::nullopt, "")},
      {"count too small", sealed("a\ti\t1\nb\ti\t2\n", 1)},
      {"count too large", sealed("a\ti\t1\n", 2)},
      {"count absurd", sealed("a\ti\t1\n", std::numeric_limits<std::size_t>::max())},
      {"unknown type letter", sealed("a\ts\thello\n")},
      {"type letter missing", sealed("a\t\t1\n")},
      {"two type letters", sealed("a\tii\t1\n")},
      {"spaces for tabs", sealed("a i 1\n")},
      {"no value", sealed("a\ti\t\n")},
      {"no key", sealed("\ti\t1\n")},
      {"key with a space", sealed("my key\ti\t1\n")},
      {"key with a control character", sealed("my\x01key\ti\t1\n")},
      {"key too long", sealed(longKey + "\ti\t1\n")},
      {"duplicate key", sealed("a\ti\t1\na\ti\t1\n")},
      {"duplicate key, counted once", sealed("a\ti\t1\na\ti\t2\n", 1)},
      {"empty line", sealed("a\ti\t1\n\n")},
      {"bool not 0 or 1", sealed("a\tb\t2\n")},
      {"bool as word", sealed("a\tb\ttrue\n")},
      {"int with fraction", sealed("a\ti\t1.5\n")},
      {"int with trailing text", sealed("a\ti\t12abc\n")},
      {"int with plus sign", sealed("a\ti\t+1\n")},
      {"int with leading space", sealed("a\ti\t 1\n")},
      {"int past int64", sealed("a\ti\t9223372036854775808\n")},
      {"int below int64", sealed("a\ti\t-9223372036854775809\n")},
      {"extra field", sealed("a\ti\t1\textra\n")},
      {"real nan", sealed("a\tr\tnan\n")},
      {"real inf", sealed("a\tr\tinf\n")},
      {"real -infinity", sealed("a\tr\t-infinity\n")},
      {"real out of range", sealed("a\tr\t1e999\n")},
      {"real in hex", sealed("a\tr\t0x1p3\n")},
      {"real with comma", sealed("a\tr\t0,5\n")},
      {"over 1 MiB", sealed("pad\tr\t0." + std::string(std::size_t{1} << 20, '1') + "\n")},
  };
  for (const Case& c : cases) EXPECT_EQ(record::decode(c.bytes), std::nullopt) << c.what;
  // The sealing helper itself makes loadable files.
  EXPECT_EQ(record::decode(sealed("a\ti\t-5\nb\tr\t2.5e-3\n")), (Record{{"a", std::int64_t{-5}}, {"b", 2.5e-3}}));
}

TEST(RecordCodec, EveryTruncationAndEverySingleBitFlipIsCaught) {
  // The loop stops one byte short of the full length, because the whole text does load.
  for (std::size_t n = 0; n < kGolden.size(); ++n)
    EXPECT_EQ(record::decode(kGolden.substr(0, n)), std::nullopt) << "cut to " << n << " bytes";
  for (std::size_t i = 0; i < kGolden.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string flipped = kGolden;
      // Flips in the END line matter most, as the checksum does not cover it. Bit 5 turns the c of
      // 3cdedfc3 into C, the same hex value, and only the rule against uppercase refuses it.
      flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
      EXPECT_EQ(record::decode(flipped), std::nullopt) << "byte " << i << " bit " << bit;
    }
  }
}

TEST(RecordCodec, RandomBytesNeverLoad) {
  // The fixed seed repeats the same junk on each run with the same standard library, so a failing
  // round can be run again.
  std::mt19937 rng(20240607);
  // The distribution is over int because the standard does not allow char types here; each number
  // is cast to a byte below.
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 300);
  for (int round = 0; round < 3000; ++round) {
    // Half of them look like a record at first glance.
    std::string junk = round % 2 ? "ZOOSAVE 1\n" : "";
    // The length is drawn once, when the loop starts, and may be 0.
    for (int n = length(rng); n > 0; --n) junk += static_cast<char>(byte(rng));
    // Odd rounds have the header and every third has an END line, so rounds such as 3 and 9 have
    // both, with random bytes between.
    if (round % 3 == 0) junk += "END 1 00000000\n";
    EXPECT_EQ(record::decode(junk), std::nullopt) << "round " << round;
  }
}

}  // namespace
