/*
 * Counts periods on the stage's steady clock and emits one tick for each that has passed when the
 * stage's step calls fireDue().
 */
#include "engine/timer.h"

#include "engine/stage.h"

namespace zoo {

// A period of zero or less becomes 1 ms, so that fireDue()'s loop can end.
Timer::Timer(Stage& stage, double periodMs, int repeatCount)
    : stage_(stage), period_(periodMs > 0 ? periodMs : 1), repeat_(repeatCount) {
  stage_.addTimer(this);
}

Timer::~Timer() { stage_.removeTimer(this); }

void Timer::start() {
  if (running_) return;
  running_ = true;
  due_ = stage_.clock_.steadyMs() + period_;
}

void Timer::stop() { running_ = false; }

void Timer::fireDue(double nowMs) {
  auto life = lifeToken();
  while (running_ && nowMs >= due_) {
    due_ += period_;
    ++fired_;
    if (repeat_ > 0 && fired_ >= repeat_) running_ = false;
    tick.emit();
    if (life.expired()) return;
  }
}

}  // namespace zoo
