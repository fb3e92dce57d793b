// What a purchase looks like from the outside: the coins paid fly from the price into the
// coin read-out, the gain floats up from the area's rate and the button that was pressed
// swells. Looks only: the purchase itself is settled before any of this runs.
#pragma once

#include <string>

namespace zoo {

class AreaPage;
class DisplayObject;
class GameScreen;

namespace feedback {

// The gain a level brings to an area's rate, as a share: "+2%" for a factor of 1.02.
std::string levelGain(double factor);
// The tier step's gain, in the tier window's own numbers: "×2", "×10", "×20", "×100".
std::string tierGain(int newTier);
// A first animal: the rate the area opens with, "+1.55人/秒".
std::string openingGain(double base, double factor);

// A purchase on `page`: coins from (priceX, priceY) of the page's space to the coin read-out,
// `gain` over the rate, and `button` (may be nullptr) swells.
void purchased(AreaPage& page, double priceX, double priceY, const std::string& gain, DisplayObject* button);

// Coins credited from `source` (the video bonus): `text` flies into the coin read-out with a
// shower of coins, and the read-out swells as they land.
void credited(GameScreen& game, const DisplayObject& source, const std::string& text);

}  // namespace feedback
}  // namespace zoo
