// Exact decimal values of binary numbers, worked out in a small big-integer
// type, so that neither the number display nor the saved-game reader needs the
// library's floating-point text conversions (which some libraries lack).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// A natural number in 32-bit limbs, least significant first; just what the
// decimal expansions need.
class BigNatural {
public:
    explicit BigNatural(std::uint64_t value);
    void shiftLeft(int bits);
    void multiply(std::uint32_t factor);
    void add(std::uint32_t term);
    std::string decimalDigits() const;  // "0" for zero

private:
    std::vector<std::uint32_t> limbs_;
};

// A value 0.digits x 10^k; digits has no leading or trailing zeros and is
// empty for zero.
struct Decimal {
    std::string digits;
    int k = 0;
};

// Drops the zeros at the end of a digit string, as Decimal's digits want it;
// the rounding of the number display ends with it too.
void stripTrailingZeros(std::string& digits);

// m x 2^e, exactly.
Decimal exactDecimal(BigNatural m, int e);
// A positive finite double, exactly.
Decimal exactDecimal(double magnitude);

// Negative, zero or positive as a is below, equal to or above b.
int compareDecimal(const Decimal& a, const Decimal& b);

// The unsigned decimal number at the start of text: digits with at most one
// point, at least one digit, then an optional exponent (E or D in either case,
// an optional sign, digits). Empty when text does not start with one.
std::optional<Decimal> leadingDecimal(std::string_view text);

}  // namespace text
