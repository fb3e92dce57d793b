/*
 * Builds the press button and the panel that screens share. A button's face is a child of its own,
 * and state changes move, scale and fade that face alone. press() jumps to state 2, playback runs
 * on through the states after it, and the last one sends the clip back to state 1, where it stops.
 */
#include "kit/ui.h"

namespace zoo::ui {

namespace {
// Each colour channel drops to three quarters, rounded down, and alpha stays: 0xff8a1fff becomes
// 0xbf6717ff.
Color darker(Color c) {
  auto ch = [&](int shift) { return static_cast<Color>(((c >> shift) & 0xff) * 3 / 4) << shift; };
  return ch(24) | ch(16) | ch(8) | (c & 0xff);
}
}  // namespace

PressButton::PressButton(std::string n, std::string text, double w, double h, Color faceColor, double textSize,
                         std::string icon)
    : Clip(std::move(n), 1 + kPressFrames) {
  setLabel(1, "on");
  setLabel(2, "off");
  auto shadow = std::make_unique<Shape>(w, h, darker(faceColor), h / 2.6);
  shadow->y = 6;
  shadow->mouseEnabled = false;
  addChild(std::move(shadow));
  auto face = std::make_unique<DisplayObject>("face");
  auto body = std::make_unique<Shape>(w, h, faceColor, h / 2.6);
  body->stroke = 0xffffffcc;
  body->strokeWidth = 3;
  face->addChild(std::move(body));
  double textX = 0, textW = w;
  if (!icon.empty()) {
    face->addChild(makePicture(icon, h * 0.55, h / 2, h * 0.72, h * 0.72));
    textX = h * 0.85;
    textW = w - textX - 8;
  }
  auto t = makeText("label", std::move(text), textX, 0, textW, h, textSize, kWhite);
  t->outline = 0x00000055;
  t->outlineWidth = 2;
  // Taken before the move, which empties t; the face owns the text from then on.
  label_ = t.get();
  face->addChild(std::move(t));
  face_ = &addChild(std::move(face));
  setHitArea(Rect{0, 0, w, h + 6});
}

// This form has no text, so label() gives null.
PressButton::PressButton(std::string n, std::string picture, double w, double h)
    : Clip(std::move(n), 1 + kPressFrames) {
  setLabel(1, "on");
  setLabel(2, "off");
  auto face = std::make_unique<DisplayObject>("face");
  face->addChild(makePicture(std::move(picture), 0, 0, w, h));
  face_ = &addChild(std::move(face));
  cx_ = 0;
  cy_ = 0;
  setHitArea(Rect{-w / 2, -h / 2, w, h});
}

void PressButton::onEnterState(int state) {
  if (state == 1) {
    stop();
    face_->scaleX = face_->scaleY = 1;
    face_->x = face_->y = 0;
    face_->alpha = 1;
  } else if (state == 2) {
    // Pressed: pushed down and a little smaller.
    face_->scaleX = face_->scaleY = 0.94;
    Rect b;
    if (face_->localBounds(b)) {
      // Shrinking to 0.94 pulls the face towards its origin, so 0.06 of its centre is added back
      // to hold the middle in place: a centre at x 100 shifts by 6. A picture button is centred on
      // 0 and just moves down by the 4.
      face_->x = (b.x + b.w / 2) * 0.06;
      face_->y = (b.y + b.h / 2) * 0.06 + 4;
    }
    face_->alpha = 0.85;
  } else if (state == totalStates()) {
    gotoAndStop(1);
  }
}

std::unique_ptr<DisplayObject> makePanel(double w, double h, Color fill, double radius) {
  return kit::makePanel(w, h, {fill, kPanelEdge, kShadow}, radius);
}

}  // namespace zoo::ui
