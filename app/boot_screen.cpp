/*
 * Builds a still scene once, then moves the hippo and fades in the title from the state number
 * alone while the clip plays. The last state reads the save and sends the root on.
 */
#include "app/boot_screen.h"

#include <cmath>

#include "app/app_root.h"
#include "build_settings.h"
#include "kit/texts.h"
#include "kit/ui.h"
#include "save/save_record.h"

namespace zoo {

BootScreen::BootScreen(Runtime& rt, AppRoot& root) : Clip("init", kStates), rt_(rt), root_(root) { buildLooks(); }

void BootScreen::buildLooks() {
  auto bg = std::make_unique<Bitmap>("bg/home", 640, 960, 0, 0, "bg");
  addChild(std::move(bg));
  auto sign = ui::makePanel(520, 170, 0xfff6e0ff, 40);
  sign->x = 60;
  sign->y = 150;
  addChild(std::move(sign));
  auto title = ui::makeText("title", gameTitle(), 60, 165, 520, 100, 76, ui::kWoodDark);
  title->outline = 0xffffffff;
  title->outlineWidth = 3;
  title_ = &addChild(std::move(title));
  addChild(ui::makeText("subtitle", tx(T::BootSubtitle), 60, 255, 520, 50, 32, ui::kAccentDark));
  hippo_ = &addChild(ui::makePicture("emoji/hippo", 320, 600, 200, 200, "hippo"));
  addChild(ui::makePicture("emoji/lion", 150, 680, 120, 120));
  addChild(ui::makePicture("emoji/panda", 490, 680, 120, 120));
}

void BootScreen::onEnterState(int state) {
  if (state == 1) play();  // the boot animation plays one state per frame
  if (state < kStates) {
    // A little hop of the hippo and the title settling in.
    const double t = static_cast<double>(state) / (kStates - 1);
    // t runs from 0 to 13/14, which gives two hops of up to 60 units; state 4 puts the hippo at
    // about 541.
    hippo_->y = 600 - 60 * std::fabs(std::sin(t * 3.14159 * 2));
    // Starts at 0.3 and is full from state 11 on.
    title_->alpha = std::min(1.0, 0.3 + t);
    return;
  }
  // The routing.
  stop();
  SaveRecord so = SaveRecord::open(rt_);
  rt_.sound.setAmbientMode();
  // The opening sets ft at its end and a game over clears it.
  if (!so.readBool("ft")) {
    root_.gotoAndStop("opening");
  } else {
    // The jump comes last, because leaving "init" ends this screen.
    root_.gotoAndStop("game");
  }
}

}  // namespace zoo
