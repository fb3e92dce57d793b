/*
 * Tells the player about save and start problems in two ways: a strip over the running game and a
 * full-stage panel with one button. The strip is driven by saved(): a failure parks it on one
 * state, the next success plays a timed run of states, and the last of those sends it back to the
 * empty first state. The panel has no states and just passes its button's click to the callback it
 * was given.
 */
#include "game/save_notice.h"

#include "kit/texts.h"
#include "kit/ui.h"

namespace zoo {

namespace {

constexpr Color kFailingFill = 0xc8382eee;
constexpr Color kFailingEdge = 0xffe9a8ff;
constexpr Color kBackFill = 0x3fae55ee;

std::unique_ptr<DisplayObject> board(bool failing) {
  auto look = std::make_unique<DisplayObject>(failing ? "failingLook" : "backLook");
  look->mouseEnabled = false;
  auto panel = std::make_unique<Shape>(SaveNotice::kWidth, SaveNotice::kHeight, failing ? kFailingFill : kBackFill,
                                       SaveNotice::kHeight / 2);
  panel->stroke = failing ? kFailingEdge : ui::kWhite;
  panel->strokeWidth = 3;
  panel->mouseEnabled = false;
  look->addChild(std::move(panel));
  auto pic = ui::makePicture(failing ? "emoji/exclaim" : "emoji/sparkles", 44, SaveNotice::kHeight / 2, 46, 46);
  pic->mouseEnabled = false;
  look->addChild(std::move(pic));
  const double textX = 76, textW = SaveNotice::kWidth - textX - 24;
  if (failing) {
    look->addChild(ui::makeText("title", tx(T::SaveFailingTitle), textX, 4, textW, 36, 28, ui::kWhite, Align::Left));
    look->addChild(ui::makeText("text", tx(T::SaveFailingText), textX, 38, textW, 32, 22, kFailingEdge, Align::Left));
  } else {
    look->addChild(ui::makeText("text", tx(T::SaveBackText), textX, 14, textW, 48, 28, ui::kWhite, Align::Left));
  }
  return look;
}

}  // namespace

// Of the 92 states, 1 gets no board and so shows nothing, 2 holds the failing board, and 3 to 92
// share the other one for 90 frames.
SaveNotice::SaveNotice() : Clip("saveNotice", kBackLast) {
  place(kFailing, kFailing, [] { return board(true); });
  place(kBackFirst, kBackLast, [] { return board(false); });
  // Never a tap target: the page below stays usable while it shows.
  setHitArea(Rect{});
  mouseEnabled = false;
  x = kX;
  y = kY;
}

// A success matters only in the failing state, so routine saves neither bring up the notice nor
// restart a run under way. A failure during that run cuts it short.
void SaveNotice::saved(bool ok) {
  if (!ok) {
    gotoAndStop(kFailing);
  } else if (currentState() == kFailing) {
    gotoAndPlay(kBackFirst);
  }
}

void SaveNotice::onEnterState(int state) {
  if (state == kBackLast) gotoAndStop(kHidden);
  else if (state == kHidden) stop();
}

StartProblemPanel::StartProblemPanel(const std::string& text, std::function<void()> onOk)
    : DisplayObject("startProblem") {
  constexpr double kPanelW = 580, kPanelH = 420;
  constexpr double kPanelX = (640 - kPanelW) / 2, kPanelY = (960 - kPanelH) / 2;
  auto backdrop = std::make_unique<Shape>(640, 960, ui::kSky);
  backdrop->fillBottom = ui::kGrass;
  addChild(std::move(backdrop));
  auto panel = ui::makePanel(kPanelW, kPanelH);
  panel->x = kPanelX;
  panel->y = kPanelY;
  addChild(std::move(panel));
  auto pic = ui::makePicture("emoji/exclaim", 320, kPanelY + 70, 80, 80);
  addChild(std::move(pic));
  addChild(ui::makeText("text", text, kPanelX + 30, kPanelY + 130, kPanelW - 60, 150, 28, ui::kInk));
  auto button = std::make_unique<ui::PressButton>("okBtn", tx(T::ProblemOk), 220, 76, ui::kAccent, 32);
  button->x = 320 - 110;
  button->y = kPanelY + kPanelH - 106;
  // The handler keeps the callback for as long as it is attached; an empty one makes the click do
  // nothing.
  button->click.attach(*button, "ok", [onOk = std::move(onOk)] {
    if (onOk) onOk();
  });
  ok_ = &addChild(std::move(button));
}

}  // namespace zoo
