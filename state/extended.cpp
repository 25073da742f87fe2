// Extended arithmetic in integers. Each operation forms its exact result, or
// enough bits of it with a flag for anything nonzero beyond them, and rounds it
// once with the one rounding routine below, which also serves the conversions
// to float and double.
#include "state/extended.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace state {

namespace {

// Wide enough for the exact product of two 64-bit significands, and for a sum that keeps 62 spare
// bits below the larger operand.
__extension__ using Wide = unsigned __int128;

constexpr int kSignificandBits = 64;
constexpr int kLeastExponent = -16382;  // of a normal leading bit
constexpr int kGreatestExponent = 16383;
constexpr int kExponentBias = 16383;

// Zero has length 0, since countl_zero of a zero word is 64; 5 has length 3.
int bitLength(Wide m) {
    const auto high = static_cast<std::uint64_t>(m >> 64);
    if (high != 0) return 128 - std::countl_zero(high);
    return 64 - std::countl_zero(static_cast<std::uint64_t>(m));
}

// A value of `precision` bits at most: significand x 2^lowestBit.
struct Rounded {
    // Set when the leading bit, after rounding, lies above the greatest exponent; callers test it
    // before using the other two fields.
    bool overflow = false;
    std::uint64_t significand = 0;
    int lowestBit = 0;
};

// Rounds m x 2^e, plus something below its last bit when `sticky`, to nearest
// with ties to even, for a format of `precision` bits whose normal leading bit
// lies between 2^least and 2^greatest; smaller values lose bits as subnormals.
Rounded roundToNearest(Wide m, int e, bool sticky, int precision, int least, int greatest) {
    // Exponent of the leading bit of m. The zero case is kept out by the callers, which handle it
    // before they come here.
    const int top = e + bitLength(m) - 1;
    Rounded r;
    // Clamping at `least` makes small values keep a fixed lowest bit and so fewer significant
    // bits. For float (precision 24, least -126), 2^-130 gets lowest bit -149, the same as any
    // other subnormal.
    r.lowestBit = std::max(top, least) - (precision - 1);
    Wide kept = 0;
    if (r.lowestBit > e) {
        const int shift = r.lowestBit - e;
        // Shifting a 128-bit value by 128 or more is undefined, so such shifts are answered by
        // hand. At exactly 128 the guard bit is still bit 127 of m, so the value may yet round up.
        kept = shift >= 128 ? 0 : m >> shift;
        const int guardAt = shift - 1;
        const bool guard = guardAt < 128 && ((m >> guardAt) & 1) != 0;
        const bool rest = sticky || (guardAt >= 128 ? m != 0 : (m & ((Wide(1) << guardAt) - 1)) != 0);
        // Up when above the halfway point, or on it with an odd last bit. With precision 3, m =
        // 1011 binary and e = 0, kept is 101, the guard is 1 and the rest is 0; kept is odd, so it
        // becomes 110, which is 12.
        if (guard && (rest || (kept & 1) != 0)) ++kept;
        // The increment carried into one bit more than the format holds. Kept is then a power of
        // two, so the shift drops a zero bit. A subnormal that grows to the least normal value
        // needs no such step: its lowest bit is already right.
        if (kept >> precision != 0) {
            kept >>= 1;
            ++r.lowestBit;
        }
    } else {
        // Exact: callers pass sticky only with bits to spare.
        kept = m << (e - r.lowestBit);
    }
    r.significand = static_cast<std::uint64_t>(kept);
    // Judged after the rounding, since a carry can lift a value that was in range to one past the
    // greatest exponent.
    r.overflow = kept != 0 && r.lowestBit + bitLength(kept) - 1 > greatest;
    return r;
}

// Bits must be the unsigned integer as wide as Float, because the result is put together as a bit
// pattern and cast over.
template <class Float, class Bits>
Float toBinary(bool negative, Wide m, int e) {
    using Limits = std::numeric_limits<Float>;
    constexpr int precision = Limits::digits;
    // The library counts these exponents for a significand below 1, one higher than the leading
    // bit's: float's -125 and 128 become -126 and 127.
    constexpr int least = Limits::min_exponent - 1;
    constexpr int greatest = Limits::max_exponent - 1;
    const Rounded r = roundToNearest(m, e, false, precision, least, greatest);
    const Bits sign = negative ? Bits(1) << (sizeof(Bits) * 8 - 1) : 0;
    if (r.overflow) return std::bit_cast<Float>(static_cast<Bits>(sign | std::bit_cast<Bits>(Limits::infinity())));
    Bits bits = sign;
    if (r.significand >> (precision - 1) != 0) {  // normal
        // The biased exponent of the leading bit, which is then masked off because the format
        // implies it. For 1.0f the lowest bit is -23, so this is -23 + 23 + 126 + 1 = 127.
        const auto biased = static_cast<Bits>(r.lowestBit + precision - 1 - least + 1);
        bits |= biased << (precision - 1) | (static_cast<Bits>(r.significand) & ((Bits(1) << (precision - 1)) - 1));
    } else {
        // A subnormal's exponent field is zero and its lowest bit is that of the format, so the
        // significand is the fraction field as it stands. A value rounded away to nothing leaves a
        // zero with its sign.
        bits |= static_cast<Bits>(r.significand);
    }
    return std::bit_cast<Float>(bits);
}

template <class Float, class Bits>
void fromBinary(Float value, bool& negative, Bits& significand, int& lowestBit, bool& special) {
    using Limits = std::numeric_limits<Float>;
    constexpr int fractionBits = Limits::digits - 1;
    constexpr int bias = Limits::max_exponent - 1;
    const auto bits = std::bit_cast<Bits>(value);
    negative = bits >> (sizeof(Bits) * 8 - 1) != 0;
    const auto biased =
        static_cast<int>((bits >> fractionBits) & ((Bits(1) << (sizeof(Bits) * 8 - 1 - fractionBits)) - 1));
    significand = bits & ((Bits(1) << fractionBits) - 1);
    special = biased == (bias << 1 | 1);
    if (biased != 0) significand |= Bits(1) << fractionBits;
    // Exponent fields 0 and 1 share one scale, hence the max. For 1.0f the field is 127 and the
    // lowest bit 127 - 127 - 23 = -23.
    lowestBit = std::max(biased, 1) - bias - fractionBits;
}

}  // namespace

// The friend that reaches the fields; everything below works through it.
struct ExtendedParts {
    using Kind = Extended::Kind;

    static Extended special(bool negative, Kind kind) {
        Extended x;
        x.kind_ = kind;
        x.negative_ = negative;
        return x;
    }
    // The x87's default not-a-number; its payload is not kept.
    static Extended notANumber() { return special(true, Kind::NotANumber); }

    static Extended rounded(bool negative, Wide m, int e, bool sticky) {
        Extended x;
        x.negative_ = negative;
        // A zero keeps the sign it is given; the callers choose it by the rules of their
        // operation.
        if (m == 0) return x;
        const Rounded r = roundToNearest(m, e, sticky, kSignificandBits, kLeastExponent, kGreatestExponent);
        if (r.overflow) return special(negative, Kind::Infinite);
        x.significand_ = r.significand;
        // The exponent belongs to bit 63 whether or not that bit is set. Nonzero values have it
        // set except subnormals, which stay at -16382 with leading zeros; comparing and encoding
        // rely on this.
        x.exponent_ = r.lowestBit + kSignificandBits - 1;
        return x;
    }

    static bool finite(const Extended& x) { return x.kind_ == Kind::Finite; }
    static bool nan(const Extended& x) { return x.kind_ == Kind::NotANumber; }
    static bool zero(const Extended& x) { return finite(x) && x.significand_ == 0; }
    static int lowestBit(const Extended& x) { return x.exponent_ - (kSignificandBits - 1); }

    // Magnitudes of two finite values: negative, zero or positive.
    static int compareMagnitude(const Extended& a, const Extended& b) {
        // Zeros go first: a zero's exponent says nothing about its size.
        if (a.significand_ == 0 || b.significand_ == 0)
            return static_cast<int>(a.significand_ != 0) - static_cast<int>(b.significand_ != 0);
        // A higher exponent means a larger value because bit 63 is clear just at the least
        // exponent, where the significands decide.
        if (a.exponent_ != b.exponent_) return a.exponent_ < b.exponent_ ? -1 : 1;
        return static_cast<int>(a.significand_ > b.significand_) - static_cast<int>(a.significand_ < b.significand_);
    }

    template <class Float, class Bits>
    static Extended fromFloat(Float value) {
        bool negative = false, special = false;
        Bits significand = 0;
        int lowest = 0;
        fromBinary<Float, Bits>(value, negative, significand, lowest, special);
        if (special) return ExtendedParts::special(negative, significand == 0 ? Kind::Infinite : Kind::NotANumber);
        // Exact: both formats have fewer bits and a narrower range than this one, so even a
        // subnormal double gets its leading bit at bit 63.
        return rounded(negative, significand, lowest, false);
    }

    template <class Float, class Bits>
    static Float toFloat(const Extended& x) {
        using Limits = std::numeric_limits<Float>;
        Float magnitude = 0;
        if (x.kind_ == Kind::NotANumber)
            magnitude = Limits::quiet_NaN();
        else if (x.kind_ == Kind::Infinite)
            magnitude = Limits::infinity();
        else if (x.significand_ != 0)
            return toBinary<Float, Bits>(x.negative_, x.significand_, lowestBit(x));
        // The sign is applied by negation, so a negative zero comes out as -0.0.
        return x.negative_ ? -magnitude : magnitude;
    }

    static Extended add(const Extended& a, const Extended& b) {
        if (nan(a) || nan(b)) return notANumber();
        if (!finite(a) || !finite(b)) {
            // Infinities of opposite sign have no sum; otherwise the infinite operand is the
            // result.
            if (!finite(a) && !finite(b) && a.negative_ != b.negative_) return notANumber();
            return finite(a) ? b : a;
        }
        // Two zeros add up to a negative zero just when both are negative.
        if (zero(a) && zero(b)) return rounded(a.negative_ && b.negative_, 0, 0, false);
        if (zero(a)) return b;
        if (zero(b)) return a;
        const bool aLarger = compareMagnitude(a, b) >= 0;
        const Extended& big = aLarger ? a : b;
        const Extended& small = aLarger ? b : a;
        // 62 spare bits below the larger significand: a difference loses at
        // most one leading bit, so the rounding point stays far above them.
        constexpr int kSpare = 62;
        const Wide large = Wide(big.significand_) << kSpare;
        Wide smaller = Wide(small.significand_) << kSpare;
        const int apart = big.exponent_ - small.exponent_;
        bool sticky = false;
        // A shift this long is undefined for Wide. The smaller value is not zero here, so all of
        // it goes into the sticky flag.
        if (apart >= 128) {
            sticky = true;
            smaller = 0;
        } else if (apart > 0) {
            // The low 62 bits are zero, so bits are lost only when the exponents are more than 62
            // apart. The larger operand then dominates, and the difference keeps enough bits for
            // rounding.
            sticky = (smaller & ((Wide(1) << apart) - 1)) != 0;
            smaller >>= apart;
        }
        const int e = lowestBit(big) - kSpare;
        if (big.negative_ == small.negative_) return rounded(big.negative_, large + smaller, e, sticky);
        // The exact difference lies strictly between large - smaller - 1 and
        // large - smaller when bits of the smaller were cut.
        const Wide difference = large - smaller - (sticky ? 1 : 0);
        // Equal magnitudes of opposite sign cancel to a positive zero.
        return rounded(difference == 0 ? false : big.negative_, difference, e, sticky);
    }

    static Extended multiply(const Extended& a, const Extended& b) {
        const bool negative = a.negative_ != b.negative_;
        if (nan(a) || nan(b)) return notANumber();
        if (!finite(a) || !finite(b)) {
            // Infinity times zero has no value.
            if (zero(a) || zero(b)) return notANumber();
            return special(negative, Kind::Infinite);
        }
        // The product fits in 128 bits, so it is exact and rounded once. Subnormal operands need
        // no normalising, as the rounding finds the leading bit itself.
        return rounded(negative, Wide(a.significand_) * b.significand_, lowestBit(a) + lowestBit(b), false);
    }

    // Significand with its leading bit at bit 63, and its lowest bit's exponent.
    static void normalise(const Extended& x, std::uint64_t& significand, int& lowest) {
        // The value must not be zero: the shift would be 64, which is undefined. divide returns
        // for zeros before it calls this.
        const int shift = std::countl_zero(x.significand_);
        significand = x.significand_ << shift;
        lowest = lowestBit(x) - shift;
    }

    static Extended divide(const Extended& a, const Extended& b) {
        const bool negative = a.negative_ != b.negative_;
        if (nan(a) || nan(b)) return notANumber();
        // Tested before the zero divisor, so infinity over zero is a signed infinity.
        if (!finite(a)) return finite(b) ? special(negative, Kind::Infinite) : notANumber();
        if (!finite(b)) return rounded(negative, 0, 0, false);
        if (zero(b)) return zero(a) ? notANumber() : special(negative, Kind::Infinite);
        if (zero(a)) return rounded(negative, 0, 0, false);
        std::uint64_t dividend = 0, divisor = 0;
        int dividendLowest = 0, divisorLowest = 0;
        normalise(a, dividend, dividendLowest);
        normalise(b, divisor, divisorLowest);
        // 64 or 65 quotient bits, then two more by long division: enough for
        // the rounding bit, with the remainder as the sticky flag.
        Wide quotient = (Wide(dividend) << 64) / divisor;
        Wide remainder = (Wide(dividend) << 64) % divisor;
        // The remainder is below the divisor, but its double may need 65 bits, so it stays in a
        // Wide.
        for (int i = 0; i < 2; ++i) {
            remainder <<= 1;
            quotient <<= 1;
            if (remainder >= divisor) {
                remainder -= divisor;
                quotient |= 1;
            }
        }
        // 66 is the 64 places the dividend was moved up plus the two doublings. For 1/3 the
        // quotient is 2^67/3 cut to a whole number, with exponent -63 + 62 - 66 = -67 and a
        // remainder that sets the flag.
        return rounded(negative, quotient, dividendLowest - divisorLowest - 66, remainder != 0);
    }

    static Extended floor(Extended x) {
        if (!finite(x) || zero(x)) return x;
        const int lowest = lowestBit(x);
        if (lowest >= 0) return x;  // already whole
        // Magnitudes below 1, subnormals included. Past this line the exponent is 0 to 62, so the
        // shifts by -lowest below stay within 1 to 63.
        if (x.exponent_ < 0) return x.negative_ ? Extended(-1) : rounded(false, 0, 0, false);
        const std::uint64_t fraction = x.significand_ & ((std::uint64_t(1) << -lowest) - 1);
        x.significand_ -= fraction;
        if (x.negative_ && fraction != 0) {
            // Dropping the fraction moved a negative value towards zero, so one whole unit is
            // added to its magnitude: -2.5 becomes -2, then -3.
            x.significand_ += std::uint64_t(1) << -lowest;
            // For -1.5 the significand is 2^63 after the cut, and adding 2^63 wraps it to 0; the
            // top bit and the next exponent make it -2.
            if (x.significand_ == 0) {  // carried out of the top bit
                x.significand_ = std::uint64_t(1) << 63;
                ++x.exponent_;
            }
        }
        return x;
    }

    static std::partial_ordering compare(const Extended& a, const Extended& b) {
        if (nan(a) || nan(b)) return std::partial_ordering::unordered;
        if (zero(a) && zero(b)) return std::partial_ordering::equivalent;
        const auto sign = [](const Extended& x) { return zero(x) ? 0 : (x.negative_ ? -1 : 1); };
        if (sign(a) != sign(b)) return sign(a) <=> sign(b);
        int magnitude = 0;
        // An infinity outweighs a finite value, and two of the same sign are equal.
        if (!finite(a) || !finite(b))
            magnitude = static_cast<int>(!finite(a)) - static_cast<int>(!finite(b));
        else
            magnitude = compareMagnitude(a, b);
        return (sign(a) < 0 ? -magnitude : magnitude) <=> 0;
    }

    static Extended::Encoding encode(const Extended& x) {
        Extended::Encoding bits;
        const std::uint16_t sign = x.negative_ ? 0x8000 : 0;
        if (x.kind_ == Kind::NotANumber) return {static_cast<std::uint16_t>(sign | 0x7FFF), 0xC000000000000000u};
        if (x.kind_ == Kind::Infinite) return {static_cast<std::uint16_t>(sign | 0x7FFF), 0x8000000000000000u};
        const bool normal = x.significand_ >> 63 != 0;
        // This format stores its leading bit, so nothing is masked off: 1 encodes as 0x3FFF with
        // 0x8000000000000000. A clear top bit means a zero or a subnormal, whose field is 0.
        bits.signAndExponent = static_cast<std::uint16_t>(sign | (normal ? x.exponent_ + kExponentBias : 0));
        bits.significand = x.significand_;
        return bits;
    }

    static Extended decode(Extended::Encoding bits) {
        const bool negative = (bits.signAndExponent & 0x8000) != 0;
        const int biased = bits.signAndExponent & 0x7FFF;
        // The shift drops the stored leading bit, so the 63 bits below it decide between infinity
        // and not-a-number.
        if (biased == 0x7FFF) return special(negative, bits.significand << 1 == 0 ? Kind::Infinite : Kind::NotANumber);
        // Subnormals and the x87's unnormal forms come out as the value they stand for.
        return rounded(negative, bits.significand, std::max(biased, 1) - kExponentBias - (kSignificandBits - 1), false);
    }
};

Extended::Extended(float value) : Extended(ExtendedParts::fromFloat<float, std::uint32_t>(value)) {}
Extended::Extended(double value) : Extended(ExtendedParts::fromFloat<double, std::uint64_t>(value)) {}

// A 64-bit magnitude fits whole, so the value changes only where its exponent leaves the range:
// bits below 2^-16445 are rounded off, and too large a value becomes infinite.
void Extended::setExact(bool negative, std::uint64_t magnitude, int lowestBitExponent) {
    *this = ExtendedParts::rounded(negative, magnitude, lowestBitExponent, false);
}

// Rounded straight from 64 bits to 24. Going through double could round twice: 1 + 2^-24 + 2^-54
// would first lose its last term, then fall to 1 as a tie instead of rising to 1 + 2^-23.
Extended::operator float() const { return ExtendedParts::toFloat<float, std::uint32_t>(*this); }
Extended::operator double() const { return ExtendedParts::toFloat<double, std::uint64_t>(*this); }

Extended::Encoding Extended::encoding() const { return ExtendedParts::encode(*this); }
Extended Extended::fromEncoding(Encoding bits) { return ExtendedParts::decode(bits); }

Extended operator+(Extended a, Extended b) { return ExtendedParts::add(a, b); }
Extended operator*(Extended a, Extended b) { return ExtendedParts::multiply(a, b); }
Extended operator/(Extended a, Extended b) { return ExtendedParts::divide(a, b); }
std::partial_ordering operator<=>(Extended a, Extended b) { return ExtendedParts::compare(a, b); }
Extended floor(Extended a) { return ExtendedParts::floor(a); }

// The conversions take the bit patterns apart by these layouts.
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "float and double must be IEEE 754 single and double");

}  // namespace state
