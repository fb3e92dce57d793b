#include "record/record_codec.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>
#include <variant>

namespace zoo::record {

namespace {

constexpr std::string_view kHeader = "ZOOSAVE 1\n";
constexpr std::string_view kEnd = "END ";

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

bool isKeyChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Parses all of text as a T with from_chars; a leftover character, an empty text or an
// out-of-range number is a failure.
template <class T, class... Format>
std::optional<T> parseWhole(std::string_view text, Format... format) {
  if (text.empty()) return std::nullopt;
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, format...);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<StoreValue> parseValue(char type, std::string_view text) {
  switch (type) {
    case 'b':
      if (text == "0") return StoreValue{false};
      if (text == "1") return StoreValue{true};
      return std::nullopt;
    case 'i':
      if (auto v = parseWhole<std::int64_t>(text)) return StoreValue{*v};
      return std::nullopt;
    case 'r':
      // from_chars takes "inf" and "nan" too; the record never holds them.
      if (auto v = parseWhole<double>(text, std::chars_format::general); v && std::isfinite(*v)) return StoreValue{*v};
      return std::nullopt;
    default: return std::nullopt;
  }
}

void appendValue(std::string& out, const StoreValue& value) {
  // to_chars is independent of the C locale (a ',' decimal point would break the file) and
  // gives the shortest text that reads back to the very same double.
  char buffer[64];
  std::to_chars_result r{};
  if (const bool* b = std::get_if<bool>(&value)) {
    out += *b ? "b\t1" : "b\t0";
    return;
  }
  if (const std::int64_t* i = std::get_if<std::int64_t>(&value)) {
    out += "i\t";
    r = std::to_chars(buffer, buffer + sizeof buffer, *i);
  } else {
    out += "r\t";
    r = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(value));
  }
  out.append(buffer, r.ptr);
}

std::optional<Record> decodeChecked(std::string_view bytes) {
  if (bytes.size() > kMaxBytes) return std::nullopt;
  if (!bytes.starts_with(kHeader)) return std::nullopt;
  if (!bytes.ends_with('\n')) return std::nullopt;

  // The END line is the last line; everything before it is covered by the CRC.
  std::size_t endStart = bytes.rfind('\n', bytes.size() - 2);
  if (endStart == std::string_view::npos) return std::nullopt;
  ++endStart;  // at or after the end of the header, which was checked above
  std::string_view body = bytes.substr(0, endStart);
  std::string_view endLine = bytes.substr(endStart, bytes.size() - endStart - 1);
  if (!endLine.starts_with(kEnd)) return std::nullopt;
  endLine.remove_prefix(kEnd.size());
  std::size_t space = endLine.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  std::string_view countText = endLine.substr(0, space);
  std::string_view crcText = endLine.substr(space + 1);
  if (crcText.size() != 8) return std::nullopt;
  for (char c : crcText)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
  auto count = parseWhole<std::uint64_t>(countText);
  auto crc = parseWhole<std::uint32_t>(crcText, 16);
  if (!count || !crc || *crc != crc32(body)) return std::nullopt;

  Record record;
  std::string_view rest = body.substr(kHeader.size());
  while (!rest.empty()) {
    std::size_t newline = rest.find('\n');  // body ends in '\n', so there is one
    std::string_view line = rest.substr(0, newline);
    rest.remove_prefix(newline + 1);

    std::size_t tab1 = line.find('\t');
    if (tab1 == std::string_view::npos || tab1 + 2 >= line.size() || line[tab1 + 2] != '\t') return std::nullopt;
    std::string_view key = line.substr(0, tab1);
    if (!isValidKey(key)) return std::nullopt;
    auto value = parseValue(line[tab1 + 1], line.substr(tab1 + 3));
    if (!value) return std::nullopt;
    if (!record.emplace(std::string(key), *value).second) return std::nullopt;  // duplicate
  }
  if (record.size() != *count) return std::nullopt;
  return record;
}

}  // namespace

bool isValidKey(std::string_view key) {
  if (key.empty() || key.size() > kMaxKeyLength) return false;
  for (char c : key)
    if (!isKeyChar(c)) return false;
  return true;
}

bool isStorableValue(const StoreValue& value) {
  const double* d = std::get_if<double>(&value);
  return d == nullptr || std::isfinite(*d);
}

std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = kCrcTable[(c ^ b) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::optional<std::string> encode(const Record& record) {
  std::string out(kHeader);
  for (const auto& [key, value] : record) {
    if (!isValidKey(key) || !isStorableValue(value)) return std::nullopt;
    out += key;
    out += '\t';
    appendValue(out, value);
    out += '\n';
    if (out.size() > kMaxBytes) return std::nullopt;
  }
  char crc[9];
  std::uint32_t sum = crc32(out);
  for (int i = 7; i >= 0; --i) {
    crc[i] = "0123456789abcdef"[sum & 0xFu];
    sum >>= 4;
  }
  crc[8] = '\0';
  out += kEnd;
  out += std::to_string(record.size());
  out += ' ';
  out += crc;
  out += '\n';
  if (out.size() > kMaxBytes) return std::nullopt;
  return out;
}

std::optional<Record> decode(std::string_view bytes) noexcept {
  try {
    return decodeChecked(bytes);
  } catch (...) {
    // Only an allocation failure can get here; an unreadable record is simply not loaded.
    return std::nullopt;
  }
}

}  // namespace zoo::record
