/*
 * Builds the pieces of the purchase panel as separate display objects and hands each to its
 * caller, who owns it. The pieces are not nested in one another, so they line up only because
 * their positions come from the same panel and row constants, in page coordinates. The frame is
 * the one that converts those positions, since its children are placed relative to its own corner.
 * LockProgress is the only look here with a method to change it after it is built.
 */
#include "areas/window_looks.h"
#include "kit/texts.h"

#include <algorithm>
#include <string>

namespace zoo::window_looks {

namespace {
// With the panel's top at 232, the price row runs from 360 to 430, the line row from 438 to 494
// and the buy button from 520 to 624, inside a panel that ends at 662.
constexpr double kPriceRowY = kPanelY + 128, kPriceRowH = 70;
constexpr double kLineRowY = kPanelY + 206, kLineRowH = 56;
// kCoinX is the coin's centre, not its left edge. It has to agree with kPriceCoinX in the header,
// as the row's middle has to agree with kPriceCoinY, or the flying coins start beside the picture.
constexpr double kCoinX = kPanelX + 92, kCoinSize = 60;
constexpr double kBuyW = 300, kBuyH = 104, kBuyY = kPanelY + 288;
constexpr double kCloseW = 112, kCloseH = 56;
constexpr double kNoticeW = 380, kNoticeH = 92, kNoticeY = kPanelY + 150;
constexpr Color kHeaderWood = ui::kWood;
constexpr Color kNoticeRed = 0xe0483cf0;
constexpr double kTrackW = 330, kTrackH = 52, kLockSize = 84;
constexpr Color kTrack = 0xe9e1d3ff, kTrackEdge = 0xc9b89cff;
constexpr double kTrophySize = 120;
}  // namespace

std::unique_ptr<DisplayObject> makeDim() {
  auto dim = std::make_unique<Shape>(640, 960, ui::kDim, 0, "dim");
  dim->mouseEnabled = true;
  return dim;
}

// A null icon or an empty caption is left out. The tier window passes an empty caption because its
// own title field covers that place.
std::unique_ptr<DisplayObject> makeFrame(const std::string& caption, const char* icon) {
  auto frame = std::make_unique<DisplayObject>("frame");
  frame->x = kPanelX;
  frame->y = kPanelY;
  frame->addChild(ui::makePanel(kPanelW, kPanelH));
  auto header = std::make_unique<Shape>(kPanelW, kHeaderH, kHeaderWood, 28);
  header->fillBottom = ui::kWoodDark;
  frame->addChild(std::move(header));
  if (icon) frame->addChild(ui::makePicture(icon, 56, kHeaderH / 2, 60, 60));
  if (!caption.empty()) {
    auto t = ui::makeText("caption", caption, 96, 0, kPanelW - 96 - kCloseW - 24, kHeaderH, 38, ui::kWhite);
    t->outline = ui::kWoodDark;
    t->outlineWidth = 3;
    frame->addChild(std::move(t));
  }
  // Page positions become frame positions by taking the panel's corner off: the coin's centre
  // lands at 92, 163.
  frame->addChild(
      ui::makePicture("emoji/coin", kCoinX - kPanelX, kPriceRowY - kPanelY + kPriceRowH / 2, kCoinSize, kCoinSize));
  // Taps on the panel stop here rather than reaching the page.
  frame->setHitArea(Rect{0, 0, kPanelW, kPanelH});
  return frame;
}

// The field is 288 wide and ends at 444, which leaves 8 before the close button at 452. Widening
// that button narrows the field by the same amount.
std::unique_ptr<Text> makeTitleText(std::string name) {
  auto t =
      ui::makeText(std::move(name), "", kPanelX + 96, kPanelY, kPanelW - 96 - kCloseW - 24, kHeaderH, 40, ui::kWhite);
  t->outline = ui::kWoodDark;
  t->outlineWidth = 3;
  return t;
}

std::unique_ptr<Text> makeCostText(std::string name) {
  // The text starts 8 past the coin's right edge, at 190, and its width of 360 stops it 30 short
  // of the panel's right edge.
  const double x = kCoinX + kCoinSize / 2 + 8;
  return ui::makeText(std::move(name), "", x, kPriceRowY, kPanelX + kPanelW - 30 - x, kPriceRowH, 48, ui::kAccentDark,
                      Align::Left);
}

std::unique_ptr<Text> makeLineText(std::string name) {
  return ui::makeText(std::move(name), "", kPanelX + 30, kLineRowY, kPanelW - 60, kLineRowH, 34, ui::kInk);
}

std::unique_ptr<ui::PressButton> makeBuyButton() {
  auto b = std::make_unique<ui::PressButton>("bayBtn", tx(T::BuyButton), kBuyW, kBuyH, ui::kAccent, 46, "emoji/coin");
  b->x = kPanelX + (kPanelW - kBuyW) / 2;
  b->y = kBuyY;
  return b;
}

std::unique_ptr<ui::PressButton> makeCloseButton() {
  auto b = std::make_unique<ui::PressButton>("cmwind_btn", tx(T::CloseButton), kCloseW, kCloseH, ui::kBlueButton, 28);
  b->x = kPanelX + kPanelW - kCloseW - 16;
  b->y = kPanelY + (kHeaderH - kCloseH) / 2 - 3;
  // A finger's width all round: the tap may land a little beside the drawing.
  b->setHitArea(Rect{-12, -10, kCloseW + 24, kCloseH + 20});
  return b;
}

// Lock, gap and track are 430 wide together, centred in the panel, and the lock's middle is level
// with the buy button's middle. Children are added from back to front: track, fill, then the label
// over both.
LockProgress::LockProgress() {
  const double w = kLockSize + 16 + kTrackW;
  x = kPanelX + (kPanelW - w) / 2;
  y = kBuyY + (kBuyH - kLockSize) / 2;
  addChild(ui::makePicture("emoji/lock", kLockSize / 2, kLockSize / 2, kLockSize, kLockSize));
  auto track = std::make_unique<Shape>(kTrackW, kTrackH, kTrack, kTrackH / 2);
  track->x = kLockSize + 16;
  track->y = (kLockSize - kTrackH) / 2;
  track->stroke = kTrackEdge;
  track->strokeWidth = 3;
  addChild(std::move(track));
  auto fill = std::make_unique<Shape>(kTrackH, kTrackH, ui::kAccent, kTrackH / 2);
  fill->fillBottom = ui::kAccentDark;
  fill->x = kLockSize + 16;
  fill->y = (kLockSize - kTrackH) / 2;
  // fill_ and label point to children this object owns, so they stay valid as long as it keeps
  // them.
  fill_ = &add(std::move(fill));
  auto t = ui::makeText({}, "", kLockSize + 16, (kLockSize - kTrackH) / 2, kTrackW, kTrackH, 32, ui::kWhite);
  t->outline = 0x00000077;
  t->outlineWidth = 3;
  label = &add(std::move(t));
  setHitArea(Rect{});
}

void LockProgress::set(int level, int needed) {
  // The cast keeps the division from being a whole-number one, where 9/10 would be 0. At 9 of 10
  // the fill is 297 wide; at 1 of 10 it would be 33 and is raised to 52. The share is clamped but
  // the label is not, so a level past the goal is written as it is.
  const double share = needed > 0 ? std::clamp(static_cast<double>(level) / needed, 0.0, 1.0) : 0;
  // Never thinner than its own round ends.
  fill_->w = std::max(kTrackH, kTrackW * share);
  label->text = std::to_string(level) + "/" + std::to_string(needed);
}

std::unique_ptr<DisplayObject> makeTopBadge() {
  // The badge keeps its own position at the origin, so its children are placed in page
  // coordinates, around 320, 572.
  auto badge = std::make_unique<DisplayObject>();
  const double cx = kPanelX + kPanelW / 2, cy = kBuyY + kBuyH / 2;
  auto glow = std::make_unique<Shape>(kTrophySize + 30, kTrophySize + 30, 0xffe27a99, (kTrophySize + 30) / 2);
  glow->x = cx - (kTrophySize + 30) / 2;
  glow->y = cy - (kTrophySize + 30) / 2;
  badge->addChild(std::move(glow));
  badge->addChild(ui::makePicture("emoji/trophy", cx, cy, kTrophySize, kTrophySize));
  badge->addChild(ui::makePicture("emoji/sparkles", cx + kTrophySize / 2 + 10, cy - kTrophySize / 3, 50, 50));
  badge->addChild(ui::makePicture("emoji/sparkles", cx - kTrophySize / 2 - 10, cy + kTrophySize / 4, 40, 40));
  badge->setHitArea(Rect{});
  return badge;
}

std::unique_ptr<DisplayObject> makeNoticeLook() {
  auto look = std::make_unique<DisplayObject>("notice");
  look->x = kPanelX + (kPanelW - kNoticeW) / 2;
  look->y = kNoticeY;
  // Added before the pill and set 6 lower, so that only its bottom edge shows.
  auto shadow = std::make_unique<Shape>(kNoticeW, kNoticeH, ui::kShadow, kNoticeH / 2);
  shadow->y = 6;
  look->addChild(std::move(shadow));
  auto pill = std::make_unique<Shape>(kNoticeW, kNoticeH, kNoticeRed, kNoticeH / 2);
  pill->stroke = ui::kWhite;
  pill->strokeWidth = 4;
  look->addChild(std::move(pill));
  look->addChild(ui::makePicture("emoji/cry", 58, kNoticeH / 2, 62, 62));
  auto t = ui::makeText("text", tx(T::NotEnoughCoins), 96, 0, kNoticeW - 120, kNoticeH, 42, ui::kWhite);
  t->outline = 0x00000066;
  t->outlineWidth = 2;
  look->addChild(std::move(t));
  look->setHitArea(Rect{});
  return look;
}

}  // namespace zoo::window_looks
