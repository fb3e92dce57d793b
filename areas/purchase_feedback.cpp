/*
 * Turns a settled purchase or a credited bonus into coins, text and a swelling button, and changes
 * no coins or record itself. Positions are first converted to global coordinates, because source
 * and coin read-out sit in different parts of the display tree, and the effects are then started
 * on the game screen. The gain strings are made separately, so the caller picks which one goes
 * with its purchase.
 */
#include "areas/purchase_feedback.h"

#include <cmath>

#include "areas/area_page.h"
#include "balance/area_table.h"
#include "engine/display.h"
#include "game/game_screen.h"
#include "kit/effects.h"
#include "kit/number_text.h"
#include "kit/texts.h"

namespace zoo::feedback {

namespace {
constexpr const char* kPercent = "%";
constexpr const char* kTimes = "×";
constexpr double kGainSize = 60;
constexpr Color kGainColor = 0xffe14dff;
constexpr double kBonusSize = 44;
constexpr Color kBonusColor = 0xffe14dff;
constexpr int kPurchaseCoins = 7;
constexpr int kBonusCoins = 10;
constexpr double kGainAboveRate = 8;  // the gain starts a little above the rate's middle

// Where the coins land: the middle of the coin read-out; and the board that swells.
bool coinTarget(GameScreen& game, double& x, double& y, DisplayObject*& board) {
  if (!game.coinTextField) return false;
  fx::globalCentre(*game.coinTextField, x, y);
  board = game.coinTextField->parent();
  return true;
}
}  // namespace

// Rounding comes after the scaling to percent, so a factor of 1.02 gives "+2%" despite the inexact
// floating-point difference.
std::string levelGain(double factor) { return "+" + numberText(roundHalfUp((factor - 1) * 100)) + kPercent; }

std::string tierGain(int newTier) { return kTimes + numberText(tierMultiplier(newTier)); }

std::string openingGain(double base, double factor) {
  return "+" + txf(T::VisitorsPerSecond, formatThousands(numberText(roundHundredths(base * factor))));
}

void purchased(AreaPage& page, double priceX, double priceY, const std::string& gain, DisplayObject* button) {
  GameScreen& game = page.game();
  double fromX, fromY;
  fx::globalPoint(page, priceX, priceY, fromX, fromY);
  double toX, toY;
  DisplayObject* board = nullptr;
  // toX, toY and board are filled only when coinTarget returns true. Without a coin read-out the
  // burst is skipped, but the gain and the button still animate.
  if (coinTarget(game, toX, toY, board)) fx::coinBurst(game, fromX, fromY, toX, toY, kPurchaseCoins, board);
  if (page.seTextField) {
    double rx, ry;
    fx::globalCentre(*page.seTextField, rx, ry);
    fx::floatText(game, gain, rx, ry - kGainAboveRate, kGainSize, kGainColor);
  }
  if (button && button->onScreen()) fx::pop(*button);
}

void credited(GameScreen& game, const DisplayObject& source, const std::string& text) {
  double fromX, fromY;
  fx::globalCentre(source, fromX, fromY);
  double toX, toY;
  DisplayObject* board = nullptr;
  if (!coinTarget(game, toX, toY, board)) return;
  // The board goes to the flying text alone, so this burst is started without it.
  fx::coinBurst(game, fromX, fromY, toX, toY, kBonusCoins);
  fx::flyText(game, text, fromX, fromY, toX, toY, kBonusSize, kBonusColor, board);
}

}  // namespace zoo::feedback
