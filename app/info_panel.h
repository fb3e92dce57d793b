// InfoPanel: a panel of the app root (cm, cm1). State 1 shows nothing; entering state 2 shows
// its message, which then fades out by itself while the panel plays on to its last state
// and stays there. It never blocks play: it takes no taps.
#pragma once

#include <string>

#include "engine/clip.h"

namespace zoo {

class Text;

class InfoPanel : public Clip {
 public:
  static constexpr int kStates = 2 + 75;  // 2.5 s at 30 frames per second
  static constexpr int kFadeFrames = 15;

  InfoPanel(std::string name, double y, std::string icon);

  // The text shown the next time the panel enters state 2.
  void setMessage(std::string text);
  const std::string& message() const { return message_; }
  int timesShown() const { return shown_; }

 protected:
  void onEnterState(int state) override;

 private:
  DisplayObject* box_ = nullptr;
  Text* text_ = nullptr;
  std::string message_;
  int shown_ = 0;
};

}  // namespace zoo
