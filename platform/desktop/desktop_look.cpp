/*
 * Assembles backdrops, panels and buttons from plain shapes and texts and hands each to the caller
 * as a unique_ptr. Panels and buttons are containers whose parts sit in the container's own
 * coordinates, so moving the container moves the whole piece. Parts are added from back to front:
 * shadow or rim, then body, then label.
 */
#include "platform/desktop/desktop_look.h"

#include "engine/stage.h"

namespace zoo::desk {

namespace {
// The shadow lies outside the given size: that of a 200 x 100 panel ends at 206 x 110, so leave
// room for it in a layout.
constexpr double kShadowDx = 6, kShadowDy = 10;
constexpr double kButtonDepth = 6;  // the darker rim under a button's face
constexpr double kButtonStroke = 3;
constexpr double kPanelStroke = 4;
constexpr Color kButtonStrokeColor = 0xffffffcc;
}  // namespace

std::unique_ptr<Shape> makeBackdrop(Color fill, Color fillBottom, std::string name) {
  auto s = std::make_unique<Shape>(Stage::kWidth, Stage::kHeight, fill, 0, std::move(name));
  s->fillBottom = fillBottom;
  return s;
}

std::unique_ptr<DisplayObject> makePanel(double x, double y, double w, double h, double radius) {
  auto panel = std::make_unique<DisplayObject>("panel");
  panel->x = x;
  panel->y = y;
  auto shadow = std::make_unique<Shape>(w, h, kShadow, radius);
  shadow->x = kShadowDx;
  shadow->y = kShadowDy;
  panel->addChild(std::move(shadow));
  auto body = std::make_unique<Shape>(w, h, kPanel, radius);
  body->stroke = kPanelEdge;
  body->strokeWidth = kPanelStroke;
  panel->addChild(std::move(body));
  return panel;
}

std::unique_ptr<DisplayObject> makeButton(std::string name, std::string label, double x, double y, double w, double h,
                                          Color face, Color faceBottom, double textSize) {
  auto button = std::make_unique<DisplayObject>(std::move(name));
  button->x = x;
  button->y = y;
  // Half the height rounds the ends into half circles.
  const double radius = h / 2;
  // Same size as the face but lower by kButtonDepth, so just a strip along the bottom stays
  // visible.
  auto rim = std::make_unique<Shape>(w, h, faceBottom, radius);
  rim->y = kButtonDepth;
  button->addChild(std::move(rim));
  auto body = std::make_unique<Shape>(w, h, face, radius);
  body->fillBottom = faceBottom;
  body->stroke = kButtonStrokeColor;
  body->strokeWidth = kButtonStroke;
  button->addChild(std::move(body));
  auto text = makeLabel("label", std::move(label), 0, 0, w, h, textSize, kWhite);
  text->outline = kOutline;
  text->outlineWidth = 2;
  button->addChild(std::move(text));
  // In the button's own coordinates, hence 0, 0 and not x, y. A button 80 high gets an area 86
  // high, so a tap on the rim counts.
  button->setHitArea(Rect{0, 0, w, h + kButtonDepth});
  return button;
}

std::unique_ptr<Text> makeLabel(std::string name, std::string text, double x, double y, double w, double h, double size,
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

// Covers the tree as it stands now: a child added later keeps its own setting, so call this once
// the tree is complete.
void disableInput(DisplayObject& object) {
  object.mouseEnabled = false;
  for (const auto& c : object.children()) disableInput(*c);
}

}  // namespace zoo::desk
