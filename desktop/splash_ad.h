// The ad network's splash: the app's title over a sunny zoo hill, shown for a moment at
// start-up, then faded out. Reports once when it has gone.
#pragma once

#include <string>

#include "engine/display.h"
#include "engine/timer.h"

namespace zoo {

class Stage;

class SplashAd : public DisplayObject {
 public:
  static constexpr const char* kName = "splashAd";
  static constexpr double kShowMs = 1200;
  static constexpr double kFadeStepMs = 30;
  static constexpr int kFadeSteps = 10;  // shown plus faded: 1.5 s in all

  SplashAd(Stage& stage, const std::string& title);

  Signal<> finished;  // fully faded out
  Text* title = nullptr;

 private:
  void fadeStep();

  Timer showTimer_;
  Timer fadeTimer_;
  int fadeDone_ = 0;
};

}  // namespace zoo
