/*
 * Seeds the twister with four words of system entropy and scales its output to a fraction.
 */
#include "platform/sdl/sdl_random.h"

namespace zoo {

namespace {
constexpr int kUnusedBits = 64 - 53;
constexpr double kTwoToMinus53 = 1.0 / 9007199254740992.0;
}  // namespace

SdlRandom::SdlRandom() {
  std::random_device entropy;
  std::seed_seq seed{entropy(), entropy(), entropy(), entropy()};
  gen_.seed(seed);
}

// The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53, below 1.
double SdlRandom::next() { return static_cast<double>(gen_() >> kUnusedBits) * kTwoToMinus53; }

}  // namespace zoo
