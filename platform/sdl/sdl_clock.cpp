/*
 * Gives the system clock in whole milliseconds, and the steady clock in fractions of one, counted
 * from the origin taken at construction.
 */
#include "platform/sdl/sdl_clock.h"

namespace zoo {

SdlClock::SdlClock() : origin_(std::chrono::steady_clock::now()) {}

double SdlClock::wallMs() const {
  using namespace std::chrono;
  return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

double SdlClock::steadyMs() const {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - origin_).count();
}

}  // namespace zoo
