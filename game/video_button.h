// VideoButton (st.homeBtn): "on" while the rewarded video is available, "off" otherwise
// (also its pressed look).
#pragma once

#include "engine/clip.h"

namespace zoo {

class VideoButton : public Clip {
 public:
  static constexpr double kWidth = 250, kHeight = 48;
  VideoButton();

 protected:
  void onEnterState(int state) override;
};

}  // namespace zoo
