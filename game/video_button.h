// VideoButton (st.homeBtn): "on" while the rewarded video is available, "off" otherwise
// (also its pressed look).
#pragma once

#include <string>

#include "engine/clip.h"

namespace zoo {

class VideoButton : public Clip {
 public:
  static constexpr double kWidth = 250, kHeight = 48;
  VideoButton();

  // What the "off" look says while the bonus waits: the time left of the cool-down ("02:30"),
  // or that the video needs the network. Written into the look when it shows.
  void setWaiting(bool networkKnown, double msLeft);
  // The text of the look in view ("" when none).
  std::string caption() const;

 protected:
  void onEnterState(int state) override;
};

}  // namespace zoo
