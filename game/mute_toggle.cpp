/*
 * A disc button drawn around its own origin, whose two states swap the picture and the global
 * volume together.
 */
#include "game/mute_toggle.h"

#include "kit/ui.h"

namespace zoo {

namespace {
constexpr double kSize = 68;
constexpr double kHit = 76;  // a finger's width: taps a little beside the disc still count
}  // namespace

MuteToggle::MuteToggle(Runtime& rt) : Clip("myuBtn", 2), rt_(rt) {
  auto disc = std::make_unique<Shape>(kSize, kSize, 0xffffffdd, kSize / 2);
  disc->x = disc->y = -kSize / 2;
  disc->stroke = ui::kWood;
  disc->strokeWidth = 3;
  addChild(std::move(disc));
  place(kSoundOn, kSoundOn, [] { return ui::makePicture("emoji/speaker", 0, 0, 46, 46, "on"); });
  place(kMuted, kMuted, [] { return ui::makePicture("emoji/mute", 0, 0, 46, 46, "muted"); });
  setHitArea(Rect{-kHit / 2, -kHit / 2, kHit, kHit});
}

void MuteToggle::onEnterState(int state) {
  // Holds the clip here, so that playing on cannot carry it into the other state and change the
  // volume.
  stop();
  rt_.sound.setVolume(state == kMuted ? 0.0 : kOnVolume);
}

}  // namespace zoo
