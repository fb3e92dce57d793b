/*
 * Builds the dialog as a full-stage dim with a panel on top, and turns clicks on its two buttons
 * into the confirmed and cancelled signals. It neither closes itself nor handles keys; whoever
 * shows it listens to the signals and takes it down.
 */
#include "desktop/exit_confirm.h"

#include "desktop/desktop_look.h"
#include "engine/stage.h"

namespace zoo {

namespace {
constexpr double kPanelW = 520, kPanelH = 330;
constexpr double kPanelX = (Stage::kWidth - kPanelW) / 2;
constexpr double kPanelY = (Stage::kHeight - kPanelH) / 2 - 20;
constexpr double kIconSize = 96;
constexpr double kQuestionY = 104, kQuestionH = 60, kQuestionSize = 36;
constexpr double kButtonW = 200, kButtonH = 80, kButtonY = 210, kButtonGap = 40;
}  // namespace

ExitConfirm::ExitConfirm() : DisplayObject(kName) {
  // The dim takes every tap outside the panel, so nothing reaches the game beneath.
  addChild(desk::makeBackdrop(desk::kDim));
  auto panel = desk::makePanel(kPanelX, kPanelY, kPanelW, kPanelH);
  // Centred 12 below the panel's top edge, the 96-high icon sticks out 36 above it and ends at 60,
  // clear of the question at 104.
  panel->addChild(desk::makePicture("emoji/think", kPanelW / 2, 12, kIconSize, kIconSize, "icon"));
  auto q = desk::makeLabel("question", tx(kQuestion), 20, kQuestionY, kPanelW - 40, kQuestionH, kQuestionSize);
  question = q.get();
  panel->addChild(std::move(q));
  // Equal margins: (520 - 400 - 40) / 2 = 40, so the second button starts at 280 and ends at 480.
  const double left = (kPanelW - 2 * kButtonW - kButtonGap) / 2;
  auto ok = desk::makeButton("okBtn", tx(kConfirmLabel), left, kButtonY, kButtonW, kButtonH, desk::kAccent,
                             desk::kAccentDark);
  ok->click.attach(*this, "okClick", [this] { confirmed.emit(); });
  okBtn = &panel->addChild(std::move(ok));
  auto cancel = desk::makeButton("cancelBtn", tx(kCancelLabel), left + kButtonW + kButtonGap, kButtonY, kButtonW,
                                 kButtonH, desk::kBlueButton, desk::kBlueButtonDark);
  cancel->click.attach(*this, "cancelClick", [this] { cancelled.emit(); });
  cancelBtn = &panel->addChild(std::move(cancel));
  addChild(std::move(panel));
}

}  // namespace zoo
