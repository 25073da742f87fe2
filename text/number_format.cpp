// The printed forms of numbers, built from the exact decimal expansion of the
// binary value and rounded here, halves up, so that no library rounding rule
// (round-half-even, shortest round trip) can change a digit.
// Non-finite values cannot arise in play; they print as "Inf", "-Inf" and
// "NaN", and the grouped form shows them as an overflow: "%Inf", "%-Inf", "%NaN".
#include "text/number_format.h"

#include <cmath>
#include <cstddef>

#include "text/exact_decimal.h"

namespace text {

namespace {

// Adds one in the last place; true when the carry ran out of digits.
bool incrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

// Rounds to at most `places` significant digits, halves up on the first dropped digit.
void roundSignificant(Decimal& d, std::size_t places) {
    if (d.digits.size() <= places) return;
    const bool up = d.digits[places] >= '5';
    d.digits.resize(places);
    if (up && incrementDigits(d.digits)) ++d.k;
    stripTrailingZeros(d.digits);
}

// The magnitude at 16 significant digits, then at `places` (7 for single precision).
Decimal printedDecimal(double magnitude, std::size_t places) {
    Decimal d = exactDecimal(magnitude);
    roundSignificant(d, 16);
    roundSignificant(d, places);
    return d;
}

std::string nonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Inf" : "Inf";
}

std::string floatingDigits(double value, int precision, char exponentLetter) {
    if (!std::isfinite(value)) return nonFinite(value);
    if (value == 0) return "0";
    const Decimal d = printedDecimal(std::fabs(value), static_cast<std::size_t>(precision));
    const int n = static_cast<int>(d.digits.size());
    const int k = d.k;
    std::string out = value < 0 ? "-" : "";
    if (k > precision || n - k > precision) {
        out += d.digits[0];
        if (n > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        out += exponentLetter;
        const int exponent = k - 1;
        out += exponent < 0 ? '-' : '+';
        const std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
        if (magnitude.size() < 2) out += '0';
        out += magnitude;
    } else if (k >= n) {
        out += d.digits;
        out.append(static_cast<std::size_t>(k - n), '0');
    } else if (k > 0) {
        out.append(d.digits, 0, static_cast<std::size_t>(k));
        out += '.';
        out.append(d.digits, static_cast<std::size_t>(k));
    } else {
        out += '.';
        out.append(static_cast<std::size_t>(-k), '0');
        out += d.digits;
    }
    return out;
}

std::string withSignAndBlank(const std::string& digits) { return (digits.front() == '-' ? "" : " ") + digits + " "; }

// The whole number nearest to d, halves up.
std::string wholeDigits(const Decimal& d) {
    const int n = static_cast<int>(d.digits.size());
    if (d.k <= 0) return d.k == 0 && d.digits[0] >= '5' ? "1" : "0";
    if (d.k >= n) return d.digits + std::string(static_cast<std::size_t>(d.k - n), '0');
    std::string whole = d.digits.substr(0, static_cast<std::size_t>(d.k));
    if (d.digits[static_cast<std::size_t>(d.k)] >= '5') incrementDigits(whole);
    return whole;
}

std::string groupThousands(const std::string& digits) {
    std::string out;
    const std::size_t size = digits.size();
    for (std::size_t i = 0; i < size; ++i) {
        if (i > 0 && (size - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

std::string numberDigits(float value) { return floatingDigits(value, 7, 'E'); }
std::string numberDigits(double value) { return floatingDigits(value, 16, 'D'); }
std::string numberDigits(std::int16_t value) { return std::to_string(value); }

std::string formatNumber(float value) { return withSignAndBlank(numberDigits(value)); }
std::string formatNumber(double value) { return withSignAndBlank(numberDigits(value)); }
std::string formatNumber(std::int16_t value) { return withSignAndBlank(numberDigits(value)); }

std::string formatGrouped(float value) {
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + string here.
    std::string out = "%";
    if (!std::isfinite(value)) return out.append(nonFinite(value));
    const bool negative = value < 0;
    Decimal d;
    if (value != 0) {
        d = exactDecimal(std::fabs(static_cast<double>(value)));
        roundSignificant(d, 16);
    }
    std::string text = negative ? "-" : "";
    text.append(groupThousands(value == 0 ? "0" : wholeDigits(d)));
    if (text.size() <= 7) return text.insert(0, 7 - text.size(), ' ');
    if (text.size() <= 11) return out.append(text);

    // Only magnitudes of 1e8 and more get here, so the exponent is 3 to 33.
    roundSignificant(d, 6);
    std::string six = d.digits;
    six.resize(6, '0');
    const std::string exponent = std::to_string(d.k - 6);
    out += negative ? '-' : ' ';
    out.append(six).append("E+");
    if (exponent.size() < 2) out += '0';
    return out.append(exponent);
}

}  // namespace text
