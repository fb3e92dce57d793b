// Keys of the renderer's texture caches: a look's numbers appended as their raw bytes, so two
// looks share a key exactly when every number is the same.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace zoo {

inline void appendNumber(std::string& key, double v) {
  char buf[sizeof v];
  std::memcpy(buf, &v, sizeof v);
  key.append(buf, sizeof buf);
}

inline void appendWord(std::string& key, std::uint32_t v) {
  char buf[sizeof v];
  std::memcpy(buf, &v, sizeof v);
  key.append(buf, sizeof buf);
}

}  // namespace zoo
