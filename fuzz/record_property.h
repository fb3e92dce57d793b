// The law the save file's text must keep, shared by the fuzz target (fuzz/record_fuzz.cpp)
// and the suite's replay of the seed corpus (tests/reliability/record_corpus_test.cpp):
//
//   whatever the loader accepts is a record the game could have written: valid keys, finite
//   reals, under 1 MiB; written out again it loads back as the very same record, bit for bit
//   (-0 stays -0, every real keeps all its bits, every value keeps its type); and that
//   written text is a fixed point: loaded and written once more it does not change.
//
// The loader takes a little more than the writer gives (numbers such as "1e5" or "007", keys
// in any order), so a file that loads need not be byte-identical to what the game writes.
#pragma once

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

#include "record/record_codec.h"

namespace zoo::fuzzing {

inline const char* typeName(const StoreValue& v) {
  switch (v.index()) {
    case 0: return "bool";
    case 1: return "integer";
    default: return "real";
  }
}

inline bool sameBits(const StoreValue& a, const StoreValue& b) {
  if (a.index() != b.index()) return false;
  if (const double* x = std::get_if<double>(&a))
    return std::bit_cast<std::uint64_t>(*x) == std::bit_cast<std::uint64_t>(std::get<double>(b));
  return a == b;
}

// Empty when the two records hold the same keys with bit-identical values, else the first
// difference.
inline std::string firstDifference(const Record& a, const Record& b) {
  auto ia = a.begin();
  auto ib = b.begin();
  for (; ia != a.end() && ib != b.end(); ++ia, ++ib) {
    if (ia->first != ib->first) return "key \"" + ia->first + "\" became \"" + ib->first + "\"";
    if (!sameBits(ia->second, ib->second))
      return "key \"" + ia->first + "\" changed (" + typeName(ia->second) + " to " + typeName(ib->second) + ")";
  }
  if (ia != a.end()) return "key \"" + ia->first + "\" was lost";
  if (ib != b.end()) return "key \"" + ib->first + "\" appeared";
  return {};
}

// Bytes the writer would need for this record (it refuses anything over record::kMaxBytes).
inline std::size_t canonicalSize(const Record& r) {
  std::size_t n = std::string_view("ZOOSAVE 1\n").size();
  char buf[64];
  for (const auto& [key, value] : r) {
    n += key.size() + 4;  // key, tab, type letter, tab ... newline
    if (const std::int64_t* i = std::get_if<std::int64_t>(&value)) {
      n += static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, *i).ptr - buf);
    } else if (const double* d = std::get_if<double>(&value)) {
      n += static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, *d).ptr - buf);
    } else {
      n += 1;
    }
  }
  return n + 4 + std::to_string(r.size()).size() + 1 + 8 + 1;  // "END <count> <crc>\n"
}

struct Verdict {
  bool loaded = false;  // the loader accepted the bytes
  std::string broken;   // empty: the law holds
};

inline Verdict checkRoundTrip(std::string_view bytes) {
  Verdict v;
  const auto first = record::decode(bytes);
  if (!first) return v;
  v.loaded = true;
  if (bytes.size() > record::kMaxBytes) {
    v.broken = "a file over 1 MiB loaded";
    return v;
  }
  for (const auto& [key, value] : *first) {
    if (!record::isValidKey(key)) v.broken = "loaded an invalid key";
    else if (!record::isStorableValue(value)) v.broken = "loaded a real that is not finite, at \"" + key + "\"";
    if (!v.broken.empty()) return v;
  }
  const auto text = record::encode(*first);
  if (!text) {
    // Allowed only when the record's own written form really is over the limit.
    if (canonicalSize(*first) <= record::kMaxBytes) v.broken = "a record that loads could not be written out";
    return v;
  }
  const auto second = record::decode(*text);
  if (!second) {
    v.broken = "what the writer wrote does not load";
    return v;
  }
  if (std::string d = firstDifference(*first, *second); !d.empty()) {
    v.broken = "written out and loaded again, " + d;
    return v;
  }
  const auto again = record::encode(*second);
  if (!again || *again != *text) v.broken = "writing the reloaded record gave other bytes";
  return v;
}

// The bytes with their END line made right for its body (the count kept as the file says,
// the CRC computed), so that mutations of the key lines reach the line parser instead of
// stopping at the checksum. A file without an END line gets one counting its lines.
inline std::string resealed(std::string_view bytes) {
  std::string body;
  std::string count;
  const std::size_t cut = bytes.size() >= 2 ? bytes.rfind('\n', bytes.size() - 2) : std::string_view::npos;
  const std::string_view last = cut == std::string_view::npos ? bytes : bytes.substr(cut + 1);
  if (bytes.ends_with('\n') && last.starts_with("END ")) {
    body = std::string(bytes.substr(0, bytes.size() - last.size()));
    std::string_view rest = last.substr(4);
    count = std::string(rest.substr(0, rest.find(' ')));
    if (count.find('\n') != std::string::npos) count.clear();
  } else {
    body = std::string(bytes);
    if (!body.empty() && body.back() != '\n') body += '\n';
  }
  if (count.empty()) {
    std::size_t lines = 0;
    for (char c : body) lines += c == '\n';
    count = std::to_string(lines > 0 ? lines - 1 : 0);  // all but the header
  }
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(record::crc32(body)));
  return body + "END " + count + " " + crc + "\n";
}

}  // namespace zoo::fuzzing
