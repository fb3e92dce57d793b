/*
 * Assembles backdrops, panels and buttons from plain shapes and text. Each builder returns a
 * detached object, which the caller owns until it places it in a tree; disableInput() instead
 * works on a tree already built. Buttons carry no behaviour of their own: callers attach to the
 * click signal.
 */
#include "desktop/desktop_look.h"

#include "engine/stage.h"

namespace zoo::desk {

namespace {
constexpr double kButtonDepth = 6;  // the darker rim under a button's face
constexpr double kButtonStroke = 3;
constexpr Color kButtonStrokeColor = 0xffffffcc;
}  // namespace

std::unique_ptr<Shape> makeBackdrop(Color fill, Color fillBottom, std::string name) {
  auto s = std::make_unique<Shape>(Stage::kWidth, Stage::kHeight, fill, 0, std::move(name));
  s->fillBottom = fillBottom;
  return s;
}

std::unique_ptr<DisplayObject> makePanel(double x, double y, double w, double h, double radius) {
  auto panel = kit::makePanel(w, h, {kPanel, kPanelEdge, kShadow}, radius, "panel");
  panel->x = x;
  panel->y = y;
  return panel;
}

std::unique_ptr<DisplayObject> makeButton(std::string name, std::string label, double x, double y, double w, double h,
                                          Color face, Color faceBottom, double textSize) {
  auto button = std::make_unique<DisplayObject>(std::move(name));
  button->x = x;
  button->y = y;
  const double radius = h / 2;
  // Added before the face, so the rim shows only where it sticks out by kButtonDepth at the
  // bottom.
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
  // The rim counts too: an 80-high button takes taps down to 86.
  button->setHitArea(Rect{0, 0, w, h + kButtonDepth});
  return button;
}

// Covers the children present at the call, so run it once the tree is complete.
void disableInput(DisplayObject& object) {
  object.mouseEnabled = false;
  for (const auto& c : object.children()) disableInput(*c);
}

}  // namespace zoo::desk
