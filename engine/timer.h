// A repeating timer on the steady clock. The stage fires due timers once per frame step,
// as many times as their period has passed.
#pragma once

#include "engine/handler.h"

namespace zoo {

class Stage;

class Timer : public HandlerOwner {
 public:
  // repeatCount 0: repeats without end.
  Timer(Stage& stage, double periodMs, int repeatCount = 0);
  ~Timer() override;

  Signal<> tick;

  void start();
  void stop();
  bool running() const { return running_; }
  double periodMs() const { return period_; }
  int fired() const { return fired_; }

 private:
  friend class Stage;
  void fireDue(double nowMs);

  Stage& stage_;
  double period_;
  int repeat_;
  int fired_ = 0;
  bool running_ = false;
  double due_ = 0;
};

}  // namespace zoo
