// Standard error as the code under test wrote it, for checking what it told the player.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace zoo::testing {

// Standard error captured for as long as it lives, released even when an assertion returns
// early (a capture left open would break the next one).
class CapturedStderr {
 public:
  CapturedStderr() { ::testing::internal::CaptureStderr(); }
  ~CapturedStderr() {
    if (!taken_) ::testing::internal::GetCapturedStderr();
  }
  CapturedStderr(const CapturedStderr&) = delete;
  CapturedStderr& operator=(const CapturedStderr&) = delete;
  std::string take() {
    taken_ = true;
    return ::testing::internal::GetCapturedStderr();
  }

 private:
  bool taken_ = false;
};

// How many times `piece` stands in `text` (overlapping ones count).
inline std::size_t occurrences(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (auto pos = text.find(piece); pos != std::string::npos; pos = text.find(piece, pos + 1)) ++n;
  return n;
}

}  // namespace zoo::testing
