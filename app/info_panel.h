// InfoPanel: a panel of the app root (cm, cm1). State 1 shows nothing; entering state 2 shows
// its message, which then stays a while and fades out by itself while the panel plays on to
// its last state and stays there. It never blocks play: it takes no taps.
//
// Its timeline waits while an outside service's panel (the splash, a video, the exit
// question) covers the stage, so the message is read once the stage is clear; a number in
// the message may count up from 0 as the timeline starts.
#pragma once

#include <string>

#include "engine/clip.h"

namespace zoo {

class Text;

class InfoPanel : public Clip {
 public:
  static constexpr int kFadeFrames = 15;
  static constexpr int kPopFrames = 8;           // the box springs in
  static constexpr int kCountFrames = 30;        // a counted number reaches its value
  static constexpr int kTipStates = 2 + 75;      // 2.5 s at 30 frames per second
  static constexpr int kReportStates = 2 + 150;  // 5 s: a report of the time away takes reading

  InfoPanel(std::string name, double y, std::string icon, int states = kTipStates);

  // The text shown the next time the panel enters state 2.
  void setMessage(std::string text);
  // The same, with `count` written between `before` and `after` (with thousands separators);
  // it counts up from 0 as the panel's timeline starts.
  void setMessage(std::string before, double count, std::string after);
  // The whole message, with the count at its value.
  const std::string& message() const { return message_; }
  // The text in view now ("" while hidden).
  std::string shownText() const;
  bool showing() const;
  int timesShown() const { return shown_; }

 protected:
  void onEnterState(int state) override;

 private:
  void waitForClearStage();
  void writeText(int state);
  // The box at `scale` of its size, about its middle.
  void placeBox(double scale);
  DisplayObject* box_ = nullptr;
  Text* text_ = nullptr;
  std::string message_;
  std::string before_, after_;
  double count_ = 0;
  bool counted_ = false;
  int shown_ = 0;
  double y_ = 0;
};

}  // namespace zoo
