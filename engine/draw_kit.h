// Builders of plain display objects that the game's screens and the platform's own panels
// both draw with: a placed text field, a centred picture and a rounded panel on its shadow.
// Only shapes and places; each caller brings its own colours.
#pragma once

#include <memory>
#include <string>

#include "engine/display.h"

namespace zoo::kit {

// A text field w x h, top-left at (x, y).
std::unique_ptr<Text> makeText(std::string name, std::string text, double x, double y, double w, double h, double size,
                               Color color, Align align = Align::Center);
// A picture w x h, centred at (x, y).
std::unique_ptr<Bitmap> makePicture(std::string picture, double x, double y, double w, double h, std::string name = {});

// The colours of a panel: its face, the edge drawn round it, and the shadow it casts.
struct PanelColors {
  Color fill;
  Color edge;
  Color shadow;
};
// A rounded panel w x h over a soft shadow cast down and to the right, top-left at (0, 0).
std::unique_ptr<DisplayObject> makePanel(double w, double h, PanelColors colors, double radius, std::string name = {});

}  // namespace zoo::kit
