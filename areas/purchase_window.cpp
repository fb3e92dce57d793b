/*
 * Runs the open and close cycle shared by an area's purchase windows. Entering the open state lets
 * the derived window fetch its price, fills the panel and then attaches the buttons. A buy press
 * goes through the derived buy(), which takes coins with pay() or shows the notice, and ends in a
 * checkpoint. Closing hands the page its buttons back, detaches the handlers and returns to the
 * closed state, where the child pointers are dropped.
 */
#include "areas/purchase_window.h"

#include "areas/area_page.h"
#include "areas/window_looks.h"
#include "game/game_screen.h"
#include "kit/ui.h"

namespace zoo {

namespace {
constexpr int kNoticeHidden = 1, kNoticeShown = 2;
constexpr const char* kBuyKey = "bayBtnClick";
constexpr const char* kCloseKey = "Click_cmw";

// Places `make`'s object on the window's open state and keeps a pointer to it in `slot`.
template <typename T, typename Make>
void placeKept(Clip& window, T*& slot, Make make) {
  // The factory runs later than this call, so slot is captured by reference and must be a member
  // that outlives it, while make is copied in.
  window.place(PurchaseWindow::kOpen, PurchaseWindow::kOpen, [&slot, make] {
    auto obj = make();
    slot = obj.get();
    return obj;
  });
}
}  // namespace

// --- NoticeClip -------------------------------------------------------------------------

NoticeClip::NoticeClip() : Clip("husoku", 2) {
  place(kNoticeShown, kNoticeShown, [] { return window_looks::makeNoticeLook(); });
  place(kNoticeShown, kNoticeShown, [] { return std::make_unique<NoticeAutoClose>(); });
  // Never a tap target: the buy button below it stays usable while it shows.
  setHitArea(Rect{});
}

// --- NoticeAutoClose --------------------------------------------------------------------

NoticeAutoClose::NoticeAutoClose() : Clip("autoClose", kStates) {}

// Sending the notice back comes last, since that leaves the state this clip is placed on.
void NoticeAutoClose::onEnterState(int state) {
  if (state == 1) {
    play();
  } else if (state == kStates) {
    stop();
    if (Clip* notice = parentClip()) notice->gotoAndStop(kNoticeHidden);
  }
}

// --- PurchaseWindow ---------------------------------------------------------------------

PurchaseWindow::PurchaseWindow(Runtime& rt, AreaPage& page, std::string name)
    : Clip(std::move(name), 2), rt_(rt), page_(page) {}

// The caption is copied into its factory but icon is kept as a bare pointer, so pass a string that
// lives as long as the window, such as a literal.
void PurchaseWindow::placeLooks(const std::string& caption, const char* icon, Text** title) {
  place(kOpen, kOpen, [] { return window_looks::makeDim(); });
  place(kOpen, kOpen, [caption, icon] { return window_looks::makeFrame(caption, icon); });
  if (title) placeKept(*this, *title, [] { return window_looks::makeTitleText("greTextField"); });
  placeKept(*this, costTextField, [] { return window_looks::makeCostText("costTextField"); });
  placeKept(*this, levelTextField, [] { return window_looks::makeLineText("levelTextField"); });
  placeKept(*this, bayBtn, [] { return window_looks::makeBuyButton(); });
  placeKept(*this, cmwind_btn, [] { return window_looks::makeCloseButton(); });
  placeKept(*this, husoku, [] { return std::make_unique<NoticeClip>(); });
}

// The open state's children must already be placed here, as both buttons are used unchecked.
// opening() precedes setup() because setup() writes the price that opening() finds. closing() runs
// after the shared pointers are cleared, so an override cannot use them.
void PurchaseWindow::onEnterState(int state) {
  stop();
  if (state == kClosed) {
    flag = false;
    bayBtn = cmwind_btn = nullptr;
    costTextField = levelTextField = nullptr;
    husoku = nullptr;
    closing();
    return;
  }
  parentObject = &page_;
  ppObject = &page_.game();
  flag = true;
  opening();
  setup();
  cmwind_btn->click.attach(*this, kCloseKey, [this] { Click_cmw(); });
  bayBtn->click.attach(*this, kBuyKey, [this] { bayBtnClick(); });
}

void PurchaseWindow::bayBtnClick() {
  if (currentState() != kOpen) return;
  bayBtn->press();
  playClickSound();
  buy();
  if (ppObject) ppObject->checkpoint();  // the purchase reaches the record whole, in one write-out
}

bool PurchaseWindow::pay(double price) {
  GameScreen* game = ppObject;
  // The negated comparison also refuses a NaN price, which a plain coin < price test would let
  // through. Equality is enough: 100 coins pay a price of 100 and leave 0.
  if (!game || !(game->coin >= price)) return false;
  game->coin -= price;
  return true;
}

void PurchaseWindow::showNotice() { husoku->gotoAndStop(kNoticeShown); }

void PurchaseWindow::Click_cmw() {
  if (cmwind_btn) cmwind_btn->press();
  playClickSound();
  WinC();
}

void PurchaseWindow::WinC() {
  // A second call while closed does nothing. The handlers must be detached before the state
  // change, which clears the button pointers.
  if (!flag) return;
  page_.showButtonsAfterWindow();
  if (bayBtn) bayBtn->click.detach(*this, kBuyKey);
  if (cmwind_btn) cmwind_btn->click.detach(*this, kCloseKey);
  gotoAndStop(kClosed);
}

void PurchaseWindow::playClickSound() { ui::playClickSound(rt_); }

}  // namespace zoo
