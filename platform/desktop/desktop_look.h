// The look of the simulated outside services: the game's palette and a few building blocks
// (backdrops, buttons, labels, pictures) made of plain engine display objects.
#pragma once

#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/draw_kit.h"

namespace zoo::desk {

// The game's palette (0xRRGGBBAA), so the services' panels sit well beside its screens.
inline constexpr Color kSky = 0x8fd3f4ff;
inline constexpr Color kSkyLight = 0xd8f1fcff;
inline constexpr Color kGrass = 0x7cc65aff;
inline constexpr Color kGrassDark = 0x5aa63fff;
inline constexpr Color kSand = 0xf3d9a4ff;
inline constexpr Color kCream = 0xfffbeeff;
inline constexpr Color kWood = 0x9b6a3cff;
inline constexpr Color kPanel = 0xffffffff;
inline constexpr Color kPanelEdge = 0xe8d2b0ff;
inline constexpr Color kShadow = 0x00000040;
inline constexpr Color kAccent = 0xff8a1fff;
inline constexpr Color kAccentDark = 0xd9680bff;
inline constexpr Color kBlueButton = 0x3f8fdcff;
inline constexpr Color kBlueButtonDark = 0x2f6fb0ff;
inline constexpr Color kInk = 0x3a2a1aff;
inline constexpr Color kWhite = 0xffffffff;
inline constexpr Color kDim = 0x00000088;
inline constexpr Color kSmoke = 0x00000080;
inline constexpr Color kOutline = 0x00000055;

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
