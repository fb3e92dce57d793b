// The ad network's rewarded video: a full-screen clip of a few seconds with a countdown and
// a little animation. The close button "×" is there from the first moment, so the player may
// skip at any time; otherwise the video closes by itself when the countdown runs out. Reports
// once when it is over, either way.
#pragma once

#include <string>

#include "engine/display.h"
#include "engine/timer.h"
#include "kit/texts.h"

namespace zoo {

class Stage;

class VideoAd : public DisplayObject {
 public:
  static constexpr const char* kName = "videoAd";
  static constexpr int kSeconds = 5;
  static constexpr double kSecondMs = 1000;
  static constexpr double kAnimStepMs = 50;
  static constexpr T kCountdown = T::VideoAdCountdown;
  static constexpr const char* kCloseLabel = "×";
  static constexpr T kCaption = T::VideoAdCaption;

  explicit VideoAd(Stage& stage);

  Signal<> finished;  // ran out or closed; emitted once
  int secondsLeft() const { return left_; }
  bool over() const { return over_; }

  Text* countdown = nullptr;
  DisplayObject* closeBtn = nullptr;

 private:
  void secondTick();
  void animate();
  void finish();

  Timer secondTimer_;
  Timer animTimer_;
  int left_ = kSeconds;
  int animSteps_ = 0;
  bool over_ = false;
  DisplayObject* tv_ = nullptr;
  DisplayObject* performer_ = nullptr;
  DisplayObject* clapper_ = nullptr;
  DisplayObject* sparkles_[3] = {};
  Shape* progress_ = nullptr;
};

}  // namespace zoo
