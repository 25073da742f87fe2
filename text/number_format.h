// The printed forms of the game's three kinds of number, and the grouped form
// of the capital. Pure functions; the saved-game writer uses them too.
#pragma once

#include <cstdint>
#include <string>

namespace text {

// Sign position (blank or "-"), digits, one trailing blank: 5 gives " 5 ".
std::string formatNumber(float value);   // 7 significant digits, exponent "E"
std::string formatNumber(double value);  // 16 significant digits, exponent "D"
std::string formatNumber(std::int16_t value);

// The digits alone, without the sign blank and the trailing blank: "-.5", "50000".
std::string numberDigits(float value);
std::string numberDigits(double value);
std::string numberDigits(std::int16_t value);

// Rounded to a whole number, right-aligned in 7 with thousands commas, or a "%" form.
std::string formatGrouped(float value);

}  // namespace text
