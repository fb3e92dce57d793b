// The game's look kit: palette, press buttons and panels shared by every screen.
#pragma once

#include <memory>
#include <string>

#include "engine/clip.h"
#include "engine/display.h"
#include "engine/draw_kit.h"
#include "engine/runtime.h"
#include "kit/palette.h"

namespace zoo::ui {

// The palette, under the names the screens use.
using namespace palette;

// Embedded sound names.
inline constexpr const char* kClickSound = "ClickSE";
inline constexpr const char* kTierUpSound = "Hen";
inline constexpr const char* kEndingSound = "End";
inline constexpr const char* kScreamSound = "Scream";

// Plays the click sound once (each call a new, overlapping playback).
inline void playClickSound(Runtime& rt) { rt.sound.playEffect(kClickSound); }

// A button clip: state 1 "on" (its normal look) and state 2 "off" (its pressed look), which
// shows for a few frames and then returns to "on" by itself.
class PressButton : public Clip {
 public:
  static constexpr int kPressFrames = 4;
  // A rounded button with a label; icon (an emoji picture name) optional, left of the label.
  PressButton(std::string name, std::string label, double w, double h, Color face, double textSize = 30,
              std::string icon = {});
  // A picture button (an emoji or other picture, w x h, centred on the position).
  PressButton(std::string name, std::string picture, double w, double h);

  // Shows the pressed look.
  void press() { gotoAndPlay("off"); }
  Text* label() const { return label_; }

 protected:
  void onEnterState(int state) override;

 private:
  DisplayObject* face_ = nullptr;
  Text* label_ = nullptr;
  double cx_ = 0, cy_ = 0;
};

// A white rounded panel with a soft shadow, w x h, top-left at its position.
std::unique_ptr<DisplayObject> makePanel(double w, double h, Color fill = kPanel, double radius = 28);
// A text field with the game's default style.
inline std::unique_ptr<Text> makeText(std::string name, std::string text, double x, double y, double w, double h,
                                      double size, Color color = kInk, Align align = Align::Center) {
  return kit::makeText(std::move(name), std::move(text), x, y, w, h, size, color, align);
}
// A picture, centred at (x, y).
using kit::makePicture;

}  // namespace zoo::ui
