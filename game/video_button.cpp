/*
 * Draws the button as two looks, one per state, and rewrites the caption of the waiting look. The
 * navigation bar calls setWaiting() every frame whichever look is up; the label is found by name
 * among the clip's children, so the call does nothing while the "off" look is absent. A look built
 * afresh starts with the network caption until the next such call.
 */
#include "game/video_button.h"

#include <cmath>

#include "kit/texts.h"
#include "kit/ui.h"

namespace zoo {

namespace {
constexpr double kW = VideoButton::kWidth, kH = VideoButton::kHeight;
// A finger's height: the tap may land a little above or below the drawing.
constexpr double kHitPadY = 14;
constexpr T kOnCaption = T::VideoReady;
constexpr T kCountdown = T::VideoCountdown;  // the time left, mm:ss
constexpr T kNeedsNetwork = T::VideoNeedsNetwork;

std::string twoDigits(long long v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::unique_ptr<DisplayObject> face(bool on) {
  auto f = std::make_unique<DisplayObject>(on ? "onLook" : "offLook");
  auto body = std::make_unique<Shape>(kW, kH, on ? ui::kAccent : ui::kDisabled, kH / 2);
  body->fillBottom = on ? ui::kAccentDark : 0x9a9a9aff;
  body->stroke = 0xffffffcc;
  body->strokeWidth = 3;
  f->addChild(std::move(body));
  auto pic = ui::makePicture("emoji/video", 30, kH / 2, 38, 38);
  if (!on) pic->alpha = 0.5;
  f->addChild(std::move(pic));
  f->addChild(ui::makeText("label", tx(on ? kOnCaption : kNeedsNetwork), 54, 2, kW - 62, kH - 4, 22, ui::kWhite));
  return f;
}
}  // namespace

VideoButton::VideoButton() : Clip("homeBtn", 2) {
  setLabel(1, "on");
  setLabel(2, "off");
  place(1, 1, [] { return face(true); });
  place(2, 2, [] { return face(false); });
  // Reaches from -14 to 62, 76 units high, while the drawing keeps its 48.
  setHitArea(Rect{0, -kHitPadY, kW, kH + 2 * kHitPadY});
}

void VideoButton::setWaiting(bool networkKnown, double msLeft) {
  DisplayObject* look = child("offLook");
  auto* label = look ? dynamic_cast<Text*>(look->child("label")) : nullptr;
  if (!label) return;
  if (!networkKnown) {
    label->text = tx(kNeedsNetwork);
    return;
  }
  // Whole seconds, rounded up: the button comes on as the count leaves 00:01.
  const long long s = msLeft > 0 ? static_cast<long long>(std::ceil(msLeft / 1000)) : 0;
  // With 149200 ms left, s is 150 and the label reads 02:30; zero or less reads 00:00. Minutes are
  // not wrapped into hours.
  label->text = txf(kCountdown, twoDigits(s / 60) + ":" + twoDigits(s % 60));
}

std::string VideoButton::caption() const {
  for (const char* name : {"onLook", "offLook"}) {
    DisplayObject* look = child(name);
    if (auto* label = look ? dynamic_cast<Text*>(look->child("label")) : nullptr) return label->text;
  }
  return {};
}

// Stays on its look until another state is asked for.
void VideoButton::onEnterState(int /*state*/) { stop(); }

}  // namespace zoo
