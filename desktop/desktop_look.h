// The look of the simulated outside services: the game's palette and a few building blocks
// (backdrops, buttons, labels, pictures) made of plain engine display objects.
#pragma once

#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/draw_kit.h"
#include "kit/palette.h"

namespace zoo::desk {

// The game's palette, so the services' panels sit well beside its screens; their veil is the
// darker one.
using namespace palette;
inline constexpr Color kDim = palette::kOverlayDim;

// A full-stage rectangle that swallows every tap that reaches it.
std::unique_ptr<Shape> makeBackdrop(Color fill, Color fillBottom = 0, std::string name = "backdrop");
// A white rounded panel with a soft shadow, w x h, top-left at (x, y).
std::unique_ptr<DisplayObject> makePanel(double x, double y, double w, double h, double radius = 32);
// A rounded button with a white label; its hit area is the whole button, so taps land on it.
std::unique_ptr<DisplayObject> makeButton(std::string name, std::string label, double x, double y, double w, double h,
                                          Color face, Color faceBottom, double textSize = 34);
// A text field, top-left at (x, y).
inline std::unique_ptr<Text> makeLabel(std::string name, std::string text, double x, double y, double w, double h,
                                       double size, Color color = kInk, Align align = Align::Center) {
  return kit::makeText(std::move(name), std::move(text), x, y, w, h, size, color, align);
}
// A picture centred at (x, y).
using kit::makePicture;
// Takes the object and everything below it out of hit tests.
void disableInput(DisplayObject& object);

}  // namespace zoo::desk
