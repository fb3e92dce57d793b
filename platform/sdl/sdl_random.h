// The random source of a real run: a 64-bit Mersenne twister seeded from the system's entropy.
#pragma once

#include <random>

#include "engine/platform.h"

namespace zoo {

class SdlRandom : public Random {
 public:
  SdlRandom();
  // A uniform real in [0, 1) made of 53 random bits.
  double next() override;

 private:
  std::mt19937_64 gen_;
};

}  // namespace zoo
