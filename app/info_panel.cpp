#include "app/info_panel.h"

#include "kit/ui.h"

namespace zoo {

namespace {
constexpr double kWidth = 560, kHeight = 96;
}

InfoPanel::InfoPanel(std::string n, double y, std::string icon) : Clip(std::move(n), kStates) {
  mouseEnabled = false;
  auto box = std::make_unique<DisplayObject>("box");
  box->x = (640 - kWidth) / 2;
  box->y = y;
  box->mouseEnabled = false;
  auto panel = ui::makePanel(kWidth, kHeight, 0xfffbeeff, 30);
  panel->mouseEnabled = false;
  for (const auto& c : panel->children()) c->mouseEnabled = false;
  box->addChild(std::move(panel));
  auto pic = ui::makePicture(std::move(icon), 52, kHeight / 2, 64, 64);
  pic->mouseEnabled = false;
  box->addChild(std::move(pic));
  auto t = ui::makeText("message", "", 96, 8, kWidth - 112, kHeight - 16, 28, ui::kInk, Align::Left);
  text_ = t.get();
  box->addChild(std::move(t));
  box->visible = false;
  box_ = &addChild(std::move(box));
}

void InfoPanel::setMessage(std::string text) { message_ = std::move(text); }

void InfoPanel::onEnterState(int state) {
  if (state == 1) {
    stop();
    box_->visible = false;
    return;
  }
  if (state == 2) {
    ++shown_;
    text_->text = message_;
    box_->visible = true;
    box_->alpha = 1;
    play();
    return;
  }
  const int left = totalStates() - state;
  box_->alpha = left >= kFadeFrames ? 1.0 : static_cast<double>(left) / kFadeFrames;
  if (state == totalStates()) {
    stop();
    box_->visible = false;
  }
}

}  // namespace zoo
