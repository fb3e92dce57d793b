#include "game/video_button.h"

#include "kit/texts.h"
#include "kit/ui.h"

namespace zoo {

namespace {
constexpr double kW = VideoButton::kWidth, kH = VideoButton::kHeight;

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
  f->addChild(ui::makeText("label", tx(on ? T::VideoReady : T::VideoWaiting), 54, 2, kW - 62, kH - 4, 22, ui::kWhite));
  return f;
}
}  // namespace

VideoButton::VideoButton() : Clip("homeBtn", 2) {
  setLabel(1, "on");
  setLabel(2, "off");
  place(1, 1, [] { return face(true); });
  place(2, 2, [] { return face(false); });
  setHitArea(Rect{0, 0, kW, kH});
}

void VideoButton::onEnterState(int /*state*/) { stop(); }

}  // namespace zoo
