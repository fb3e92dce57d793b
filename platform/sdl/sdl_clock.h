// The real clocks: the wall clock of the system and a steady clock for frames and timers.
#pragma once

#include <chrono>

#include "engine/platform.h"

namespace zoo {

class SdlClock : public Clock {
 public:
  SdlClock();
  // Milliseconds since 1970 UTC, as the system clock says (moves when the user sets it).
  double wallMs() const override;
  // Milliseconds since this clock was made; only moves forward.
  double steadyMs() const override;

 private:
  std::chrono::steady_clock::time_point origin_;
};

}  // namespace zoo
