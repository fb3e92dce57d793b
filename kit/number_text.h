// Number texts shared by every read-out of the game.
#pragma once

#include <string>
#include <string_view>

namespace zoo {

// Puts "," before every group of three digits that ends the integer part; a leading minus
// sign and the decimals stay as they are ("1234567.5" reads "1,234,567.5").
std::string formatThousands(std::string_view decimalText);

// Plain decimal text: whole values as digits (no exponent, "-" when negative), others in the
// shortest form that reads back as the same value, without trailing zeros.
std::string numberText(double v);

// Rounding to a whole number with halves upward (2.5 -> 3, -2.5 -> -2).
double roundHalfUp(double v);
// Rounding to hundredths with halves upward, as round(v * 100) / 100.
double roundHundredths(double v);

}  // namespace zoo
