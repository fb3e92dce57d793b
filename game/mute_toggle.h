// MuteToggle (level1.myuBtn): state 1 sound on (global volume 0.5), state 2 muted (0).
// Entering a state sets the volume; nothing else in the game sets it.
#pragma once

#include "engine/clip.h"
#include "engine/runtime.h"

namespace zoo {

class MuteToggle : public Clip {
 public:
  static constexpr int kSoundOn = 1, kMuted = 2;
  static constexpr double kOnVolume = 0.5;
  explicit MuteToggle(Runtime& rt);

 protected:
  void onEnterState(int state) override;

 private:
  Runtime& rt_;
};

}  // namespace zoo
