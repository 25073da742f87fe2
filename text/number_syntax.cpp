// Reading numbers: one scanner for typed answers and saved-game items, and the
// conversions to each kind. The decimal digits are handed to strtof/strtod as
// "digits e exponent", which round correctly from the exact decimal value and
// need no locale (there is no decimal point in that text).
#include "text/number_syntax.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace text {

namespace {

constexpr std::size_t kKeptDigits = 18;
// Far beyond any double exponent, and small enough to add without overflow.
constexpr long kExponentCap = 100000;
constexpr std::uint64_t kWidest = 0xFFFFFFFFu;

struct Scanned {
    bool based = false;
    bool negative = false;
    std::string digits;       // significant digits kept, no leading zeros
    long exponent = 0;        // the value is digits x 10^exponent
    bool digitsAlone = true;  // neither point nor exponent
    std::uint64_t baseValue = 0;
    bool baseTooWide = false;  // more than 32 bits
    char mark = 0;
    std::size_t end = 0;  // behind the number and its mark
};

bool isDigit(int c) { return c >= '0' && c <= '9'; }

int digitValue(int c, int radix) {
    int v = -1;
    if (isDigit(c))
        v = c - '0';
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    return v >= 0 && v < radix ? v : -1;
}

bool isMark(int c) { return c == '!' || c == '#' || c == '%' || c == '&'; }

// A typed answer may have blanks between its parts; a saved-game item may not.
enum class Blanks : std::uint8_t { Skipped, Kept };

class Cursor {
public:
    Cursor(std::string_view text, Blanks blanks) : text_(text), skipBlanks_(blanks == Blanks::Skipped) {}

    // The next character (-1 at the end), past blanks when they are ignored.
    int peek() {
        if (skipBlanks_)
            while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
        return raw();
    }
    int raw() const { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : -1; }
    void take() { ++pos_; }
    std::size_t pos() const { return pos_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    bool skipBlanks_;
};

// Blanks are never ignored inside a base number, whatever the caller asked.
void scanBased(Cursor& in, Scanned& s) {
    s.based = true;
    s.digitsAlone = false;
    int radix = 8;
    if (in.raw() == 'H' || in.raw() == 'h') {
        radix = 16;
        in.take();
    } else if (in.raw() == 'O' || in.raw() == 'o') {
        in.take();
    }
    for (int d; (d = digitValue(in.raw(), radix)) >= 0; in.take()) {
        if (s.baseTooWide) continue;
        s.baseValue = s.baseValue * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
        if (s.baseValue > kWidest) s.baseTooWide = true;
    }
    if (isMark(in.raw())) {
        s.mark = static_cast<char>(in.raw());
        in.take();
    }
}

void scanDecimal(Cursor& in, Scanned& s) {
    int c = in.peek();
    if (c == '+' || c == '-') {
        s.negative = c == '-';
        in.take();
    }
    bool point = false;
    for (;;) {
        c = in.peek();
        if (isDigit(c)) {
            in.take();
            if (s.digits.empty() && c == '0') {
                if (point) --s.exponent;
            } else if (s.digits.size() < kKeptDigits) {
                s.digits += static_cast<char>(c);
                if (point) --s.exponent;
            } else if (!point) {
                ++s.exponent;
            }
        } else if (c == '.' && !point) {
            point = true;
            s.digitsAlone = false;
            in.take();
        } else {
            break;
        }
    }
    c = in.peek();
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        in.take();
        s.digitsAlone = false;
        bool negativeExponent = false;
        c = in.peek();
        if (c == '+' || c == '-') {
            negativeExponent = c == '-';
            in.take();
        }
        long e = 0;
        for (; isDigit(c = in.peek()); in.take()) e = std::min(e * 10 + (c - '0'), kExponentCap);
        s.exponent += negativeExponent ? -e : e;
    }
    c = in.peek();
    if (isMark(c)) {
        s.mark = static_cast<char>(c);
        in.take();
    }
}

Scanned scan(std::string_view text, Blanks blanks) {
    Cursor in(text, blanks);
    Scanned s;
    if (in.peek() == '&') {
        in.take();
        scanBased(in, s);
    } else {
        scanDecimal(in, s);
    }
    s.end = in.pos();
    return s;
}

std::int64_t basedValue(const Scanned& s) {
    if (s.baseValue <= 0xFFFF) return static_cast<std::int16_t>(static_cast<std::uint16_t>(s.baseValue));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(s.baseValue));
}

template <typename T>
std::optional<T> nearest(const Scanned& s) {
    if (s.based) {
        if (s.baseTooWide) return std::nullopt;
        return static_cast<T>(basedValue(s));
    }
    if (s.digits.empty()) return T{0};
    const long exponent = std::clamp(s.exponent, -kExponentCap, kExponentCap);
    const std::string text = s.digits + 'e' + std::to_string(exponent);
    T value;
    if constexpr (std::is_same_v<T, float>)
        value = std::strtof(text.c_str(), nullptr);
    else
        value = std::strtod(text.c_str(), nullptr);
    if (std::isinf(value)) return std::nullopt;
    if (value == 0) return T{0};
    return s.negative ? -value : value;
}

std::uint64_t powerOfTen(long n) {
    std::uint64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// The nearest whole number, halves to even, while its magnitude stays below 10^18.
std::optional<std::int64_t> nearestWhole(const Scanned& s) {
    if (s.based) {
        if (s.baseTooWide) return std::nullopt;
        return basedValue(s);
    }
    if (s.digits.empty()) return 0;
    std::uint64_t d = std::stoull(s.digits);
    if (s.exponent >= 0) {
        if (static_cast<long>(s.digits.size()) + s.exponent > static_cast<long>(kKeptDigits)) return std::nullopt;
        d *= powerOfTen(s.exponent);
    } else if (-s.exponent > static_cast<long>(kKeptDigits)) {
        d = 0;  // fewer than 19 digits behind at least 19 places: below 0.1
    } else {
        const std::uint64_t p = powerOfTen(-s.exponent);
        const std::uint64_t rest = d % p;
        d /= p;
        if (2 * rest > p || (2 * rest == p && d % 2 == 1)) ++d;
    }
    const auto whole = static_cast<std::int64_t>(d);
    return s.negative ? -whole : whole;
}

bool markFits(const Scanned& s) {
    if (s.mark != '%' && s.mark != '&') return true;
    if (!s.based && !s.digitsAlone) return false;
    const auto whole = nearestWhole(s);  // exact: digits alone have no fraction
    if (!whole) return false;
    if (s.mark == '%') return *whole >= INT16_MIN && *whole <= INT16_MAX;
    return *whole >= INT32_MIN && *whole <= INT32_MAX;
}

}  // namespace

TypedNumber readTypedNumber(std::string_view line) {
    const Scanned s = scan(line, Blanks::Skipped);
    if (line.find_first_not_of(' ', s.end) != std::string_view::npos) return {NumberOutcome::FormFault, 0};
    if (!markFits(s)) return {NumberOutcome::TypeMismatch, 0};
    const auto value = nearest<float>(s);
    if (!value) return {NumberOutcome::Overflow, 0};
    return {NumberOutcome::Accepted, *value};
}

NumberItem readNumberItem(std::string_view item) {
    const Scanned s = scan(item, Blanks::Kept);
    NumberItem result;
    result.typeMismatch = !markFits(s);
    result.single = nearest<float>(s);
    result.precise = nearest<double>(s);
    if (const auto whole = nearestWhole(s); whole && *whole >= INT16_MIN && *whole <= INT16_MAX)
        result.integer = static_cast<std::int16_t>(*whole);
    return result;
}

}  // namespace text
