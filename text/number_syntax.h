// The number syntax of typed answers and of the saved-game file. Pure functions
// over code page 852 bytes; nothing here touches the console.
//
// A number is: an optional sign "+" or "-"; digits with at most one decimal
// point (a second point ends the number); an optional exponent, the letter
// E or D in either case, an optional sign and digits (a letter with no digits
// is the exponent 0). Instead of all that, a whole number in another base:
// "&H" (either case) and hexadecimal digits, "&O" (either case) and octal
// digits, or "&" and octal digits, taken as 16-bit two's complement when it
// fits in 16 bits unsigned ("&HFFFF" is -1), else as 32-bit two's complement
// ("&HFFFFFFFF" is -1 too); beyond 32 bits it is out of every range, which a
// typed answer reports as "Overflow". Then an optional type mark: "!" and "#"
// change nothing; "%" fits only a number of digits alone (no point, no
// exponent) from -32768 to 32767, "&" only one of digits alone that fits in
// 32 bits signed; on a base number "%" and "&" fit when its value does.
//
// A number with no digit in front of its exponent letter is 0 ("", "-", ".",
// "E5"). Digits beyond the 18th significant one only move the decimal point.
// Values are rounded once, correctly, from the decimal digits to each kind;
// a value too small for a kind gives 0 (never -0).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace text {

enum class NumberOutcome : std::uint8_t {
    Accepted,
    Overflow,      // value fault: beyond the single-precision range
    TypeMismatch,  // value fault: the type mark does not fit the number
    FormFault,     // anything else that is not one number and blanks
};

struct TypedNumber {
    NumberOutcome outcome = NumberOutcome::FormFault;
    float value = 0;  // meaningful when Accepted
};

// A typed answer: the whole line must be one number with only blanks around
// it. Blanks inside a decimal number are ignored ("1 000" is 1000, "- 5" is
// -5), but not inside a base number. A line that is not of this form is a
// FormFault even when its number would also be a value fault.
TypedNumber readTypedNumber(std::string_view line);

// One number item of the saved-game file, for its reader.
//
// `item` is the item's characters as the reader cut them out (up to the next
// blank, comma or carriage return); nothing is skipped, blanks included.
// The number is read from the start of `item` and whatever follows it is
// ignored ("12abc" is 12); an item with no digit is 0 ("abc"). Neither is a
// fault. The reader then stores, by the kind of its field:
//   single-precision field: `single`, or fails when it is empty;
//   double-precision field: `precise`, or fails when it is empty;
//   16-bit integer field:   `integer`, or fails when it is empty;
// and fails at any field when `typeMismatch` is set.
struct NumberItem {
    bool typeMismatch = false;      // the values below are then those of the unmarked number
    std::optional<float> single;    // nearest single; empty when that is not finite
    std::optional<double> precise;  // nearest double; empty when that is not finite
    // Nearest whole number, halves to even (2.5 gives 2, 3.5 gives 4), rounded
    // from the exact decimal value; empty outside -32768..32767.
    std::optional<std::int16_t> integer;
};

NumberItem readNumberItem(std::string_view item);

}  // namespace text
