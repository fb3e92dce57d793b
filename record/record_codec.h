// The on-disk text of a save record (docs/save-format.md):
//
//   ZOOSAVE 1
//   <key>\t<b|i|r>\t<value>        one line per key, keys in byte order
//   END <count> <crc32, 8 lowercase hex digits>
//
// every line ending in '\n'. The CRC-32 covers every byte before "END".
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform.h"

namespace zoo {

// A whole record: key to value, in key order.
using Record = std::map<std::string, StoreValue, std::less<>>;

namespace record {

// No record file is larger than this; anything bigger is not one of ours.
inline constexpr std::size_t kMaxBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMaxKeyLength = 64;

// 1 to 64 of A-Z, a-z, 0-9 and '_'.
bool isValidKey(std::string_view key);
// Every bool and integer; reals only when finite (NaN and infinities cannot be written).
bool isStorableValue(const StoreValue& value);

// The file text, or nothing when an entry is not storable or the text would pass kMaxBytes.
std::optional<std::string> encode(const Record& record);
// The record, or nothing when bytes are not exactly a well-formed record with a matching CRC.
// Never throws.
std::optional<Record> decode(std::string_view bytes) noexcept;

// CRC-32 (the zlib/PNG polynomial, reflected, 0xEDB88320).
std::uint32_t crc32(std::string_view bytes);

}  // namespace record
}  // namespace zoo
