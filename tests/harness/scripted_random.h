// A random source for tests: hands out a scripted sequence of draws; a draw nobody scripted
// fails the test.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>

#include "engine/platform.h"

namespace zoo::testing {

class ScriptedRandom : public Random {
 public:
  double next() override {
    if (draws.empty()) {
      ADD_FAILURE() << "an unscripted random draw";
      return 0;
    }
    double d = draws.front();
    draws.pop_front();
    return d;
  }
  void script(std::initializer_list<double> d) { draws.insert(draws.end(), d); }
  std::deque<double> draws;
};

}  // namespace zoo::testing
