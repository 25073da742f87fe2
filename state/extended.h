// Extended precision for the turn arithmetic: a sign, a 64-bit significand and
// the exponent range of the x87 80-bit format, every result rounded to nearest,
// ties to even. It is worked out in integers, so a turn gives the same bits on
// every machine, whatever that machine's long double is.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace state {

class Extended {
public:
    // The x87 80-bit layout, for comparing and exchanging exact bits.
    struct Encoding {
        std::uint16_t signAndExponent = 0;  // sign in bit 15, biased exponent below
        std::uint64_t significand = 0;      // explicit leading bit
        bool operator==(const Encoding&) const = default;
    };

    Extended() = default;  // +0
    Extended(float value);
    Extended(double value);
    template <std::integral T>
    Extended(T value) {
        // Every integer up to 64 bits fits the significand exactly.
        bool negative = false;
        if constexpr (std::is_signed_v<T>) negative = value < 0;
        const auto magnitude = static_cast<std::uint64_t>(value);
        setExact(negative, negative ? 0 - magnitude : magnitude, 0);
    }

    // Rounded once, to nearest, ties to even, straight from the 64-bit significand.
    explicit operator float() const;
    explicit operator double() const;

    Encoding encoding() const;
    static Extended fromEncoding(Encoding bits);

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b) { return a + -b; }
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);
    friend Extended operator-(Extended a) {
        a.negative_ = !a.negative_;
        return a;
    }
    friend bool operator==(Extended a, Extended b) { return (a <=> b) == 0; }
    friend std::partial_ordering operator<=>(Extended a, Extended b);
    // Rounding toward minus infinity to a whole number; the sign of zero stays.
    friend Extended floor(Extended a);

private:
    enum class Kind : std::uint8_t { Finite, Infinite, NotANumber };

    void setExact(bool negative, std::uint64_t magnitude, int lowestBitExponent);

    Kind kind_ = Kind::Finite;
    bool negative_ = false;
    // Finite values are significand x 2^(exponent - 63): bit 63 is set, or the
    // value is below the normal range (then exponent is the least) or zero.
    std::uint64_t significand_ = 0;
    std::int32_t exponent_ = 0;

    friend struct ExtendedParts;
};

}  // namespace state
