/*
 * Builds display objects with their place and style already set and hands ownership to the caller,
 * keeping nothing between calls.
 */
#include "engine/draw_kit.h"

namespace zoo::kit {

namespace {
constexpr double kShadowDx = 6, kShadowDy = 10;
constexpr double kEdgeWidth = 4;
}  // namespace

std::unique_ptr<Text> makeText(std::string name, std::string text, double x, double y, double w, double h, double size,
                               Color color, Align align) {
  auto t = std::make_unique<Text>(std::move(name), w, h, size, color, align);
  t->text = std::move(text);
  t->x = x;
  t->y = y;
  return t;
}

std::unique_ptr<Bitmap> makePicture(std::string picture, double x, double y, double w, double h, std::string name) {
  auto b = std::make_unique<Bitmap>(std::move(picture), w, h, 0.5, 0.5, std::move(name));
  b->x = x;
  b->y = y;
  return b;
}

// The shadow counts towards the panel's bounds: a 100 x 50 panel measures 106 x 60.
std::unique_ptr<DisplayObject> makePanel(double w, double h, PanelColors colors, double radius, std::string name) {
  auto panel = std::make_unique<DisplayObject>(std::move(name));
  auto shadow = std::make_unique<Shape>(w, h, colors.shadow, radius);
  shadow->x = kShadowDx;
  shadow->y = kShadowDy;
  // Added first so that it lies behind the body, as later children stand on top.
  panel->addChild(std::move(shadow));
  auto body = std::make_unique<Shape>(w, h, colors.fill, radius);
  body->stroke = colors.edge;
  // The stroke is not part of the shape's box, so the edge width does not change the measured
  // bounds.
  body->strokeWidth = kEdgeWidth;
  panel->addChild(std::move(body));
  return panel;
}

}  // namespace zoo::kit
