// Looks shared by the two purchase windows of an area: the dimmed page, the white panel with
// its wooden header, the price row, the big buy button, the close button and the notice.
// Only pictures and places live here; the windows keep their rules.
#pragma once

#include <memory>
#include <string>

#include "engine/display.h"
#include "kit/ui.h"

namespace zoo::window_looks {

// Panel placement in page coordinates.
inline constexpr double kPanelX = 60, kPanelY = 232, kPanelW = 520, kPanelH = 430;
inline constexpr double kHeaderH = 88;
// The coin beside the price, where the coins of a purchase fly out from.
inline constexpr double kPriceCoinX = kPanelX + 92, kPriceCoinY = kPanelY + 128 + 35;

// The whole page dimmed; it takes the taps that would otherwise reach the page below.
std::unique_ptr<DisplayObject> makeDim();
// The panel with its header band; caption (may be empty) is written in the header.
std::unique_ptr<DisplayObject> makeFrame(const std::string& caption, const char* icon);
// A text field in the header (the tier window's title).
std::unique_ptr<Text> makeTitleText(std::string name);
// The price read-out, beside a coin.
std::unique_ptr<Text> makeCostText(std::string name);
// The line under the price (level, condition or effect).
std::unique_ptr<Text> makeLineText(std::string name);
std::unique_ptr<ui::PressButton> makeBuyButton();
std::unique_ptr<ui::PressButton> makeCloseButton();
// The tier window's bar while a step waits for a level: a lock, a track filled as far as the
// level has come, and "9/10" on it. Stands where the buy button would.
class LockProgress : public DisplayObject {
 public:
  LockProgress();
  void set(int level, int needed);
  Text* label = nullptr;

 private:
  Shape* fill_ = nullptr;
};
// The tier window's badge at the last tier, where the buy button would stand.
std::unique_ptr<DisplayObject> makeTopBadge();
// The not-enough-coins picture; taps pass through it to the buy button below.
std::unique_ptr<DisplayObject> makeNoticeLook();

}  // namespace zoo::window_looks
