// The extended type against the x87 80-bit long double that the game first ran
// on: a million random operand sets from the ranges a game meets, through both,
// with identical bits required after every operation and conversion. Only where
// long double is that x87 format.
#include <cfloat>

#if defined(__x86_64__) && LDBL_MANT_DIG == 64

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "state/extended.h"

namespace {

using state::Extended;

// An x87 long double keeps its 64-bit significand in the first eight bytes and the sign and
// exponent in the next two. The remaining bytes are padding with no defined content, so values are
// compared through this encoding and not by their whole memory.
Extended::Encoding bitsOf(long double x) {
    Extended::Encoding e;
    std::memcpy(&e.significand, &x, sizeof e.significand);
    std::memcpy(&e.signAndExponent, reinterpret_cast<const char*>(&x) + 8, sizeof e.signAndExponent);
    return e;
}

// The reverse of bitsOf. The encoding must be one that the x87 accepts: with a nonzero exponent
// field the top significand bit has to be set, which randomEncoding and halfStepOf see to.
long double fromBits(Extended::Encoding e) {
    long double x = 0;
    std::memcpy(&x, &e.significand, sizeof e.significand);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &e.signAndExponent, sizeof e.signAndExponent);
    return x;
}

// A NaN has an exponent field of all ones and some bit set below the top significand bit. The
// shift drops that top bit, so infinity, with the significand 1 << 63, gives 0 and isn't counted.
bool isNaN(Extended::Encoding e) { return (e.signAndExponent & 0x7FFF) == 0x7FFF && e.significand << 1 != 0; }

// One operand, held both ways.
struct Operand {
    // Both members must hold the same value, or a difference would say nothing about the
    // arithmetic. The origin is text for failure messages.
    Extended mine;
    long double x87;
    std::string origin;
};

// Draws operands from one generator with a fixed seed, so a failure comes back when the same build
// runs again. The operands it makes are finite; infinities and NaNs enter the comparison through
// results such as a division by zero.
class OperandMaker {
public:
    Operand next() {
        // Cases 0 to 8 come up once in twelve draws each, and the default takes the other three,
        // so a quarter of the operands are raw encodings.
        switch (pick(12)) {
            case 0: return fromFloat(price());
            case 1: return fromFloat(static_cast<float>(signedUniform(2e9)));            // capitals
            // The subtraction is unsigned and wraps for draws below 32768; the cast brings the
            // result back into range, so 0 gives -32768 and 65535 gives 32767.
            case 2: return fromInteger(static_cast<std::int16_t>(pick(65536) - 32768));  // counts
            case 3: return fromFloat(std::floor(static_cast<float>(uniform(1e7))));      // visitors
            case 4: return fromFloat(randomFloat());  // huge and tiny, subnormals too
            case 5: return fromDouble(randomDouble());
            case 6:
                return fromDouble(static_cast<double>(pick(1000)) * 100 +
                                  static_cast<double>(signedUniform(1e6)));  // wages
            case 7: return fromFloat(pick(2) ? 0.0f : -0.0f);
            case 8: return fromInteger(static_cast<std::int64_t>(random_()));
            default: return fromEncoding(randomEncoding());
        }
    }

    // An operand that meets `a` at a tie: half of a's last place, of either sign.
    Operand halfStepOf(const Operand& a) {
        // The last place of a number with exponent e is worth 2^(e-63), so half of it is the power
        // of two whose exponent is 64 lower. For 1, with the biased exponent 16383, that is 2^-64,
        // with 16319.
        Extended::Encoding e = bitsOf(a.x87);
        const int biased = e.signAndExponent & 0x7FFF;
        // With 64 or less the reduced exponent field would no longer describe a normal number, and
        // an infinity or NaN has no last place. An ordinary operand is used instead.
        if (biased <= 64 || biased == 0x7FFF) return next();
        e.signAndExponent = static_cast<std::uint16_t>((pick(2) << 15) | (biased - 64));
        e.significand = std::uint64_t(1) << 63;
        return fromEncoding(e);
    }

private:
    std::uint64_t pick(std::uint64_t n) { return random_() % n; }
    double uniform(double most) { return std::uniform_real_distribution<double>(0, most)(random_); }
    double signedUniform(double most) { return pick(2) ? uniform(most) : -uniform(most); }
    float price() { return static_cast<float>(pick(100000)) / (pick(2) ? 100.0f : 1.0f); }

    float randomFloat() {
        // The mask keeps the sign and the 23 fraction bits and clears the exponent. Drawing it
        // from 0 to 254 leaves out 255, the field of infinities and NaNs, while 0 gives zeros and
        // subnormals.
        const auto bits = static_cast<std::uint32_t>(random_()) & 0x807FFFFFu;
        return std::bit_cast<float>(bits | static_cast<std::uint32_t>(pick(255)) << 23);  // finite only
    }

    double randomDouble() {
        std::uint64_t bits = random_();
        // Clearing the top exponent bit turns the field 0x7FF into 0x3FF, so such a draw becomes a
        // number with a magnitude from 1 up to 2.
        if (((bits >> 52) & 0x7FF) == 0x7FF) bits &= ~(std::uint64_t(1) << 62);  // finite only
        return std::bit_cast<double>(bits);
    }

    // Exponents around the float and double limits, the game's middle range,
    // and the far ends of the extended range; significands random or with the
    // bits below a float's or a double's last place at, or next to, a tie.
    Extended::Encoding randomEncoding() {
        // Zero stands three times in the list to make the middle range more frequent than each
        // limit.
        static constexpr int kCentres[] = {0, 0, 0, -126, -149, 128, -1022, -1074, 1024, -16382, 16383};
        const int centre = kCentres[pick(std::size(kCentres))];
        int exponent = centre + static_cast<int>(pick(41)) - 20;
        // The lower bound is the exponent of the smallest subnormal. It also keeps the shift below
        // at 63 or less, as a shift by 64 would be undefined.
        exponent = std::clamp(exponent, -16445, 16383);
        std::uint64_t significand = random_();
        switch (pick(4)) {
            case 0:
                // A float keeps the top 24 of the 64 bits, so bit 39 is worth half its last place.
                // With nothing below it the value is a tie, with the lowest bit set it is just
                // above one, and with bit 38 it lies at three quarters.
                significand = significand >> 40 << 40 | (std::uint64_t(1) << 39) |
                              (pick(3) == 0       ? 0
                               : pick(3) - 1 == 0 ? 1
                                                  : std::uint64_t(1) << 38);
                break;
            // The same for a double, which keeps 53 bits: bit 10 is the half, and the lowest bit
            // decides between a tie and just above it.
            case 1: significand = significand >> 11 << 11 | (std::uint64_t(1) << 10) | (pick(2) ? 0 : 1); break;
            case 2: significand = significand >> 40 << 40; break;
            default: break;
        }
        Extended::Encoding e;
        const std::uint16_t sign = pick(2) ? 0x8000 : 0;
        if (exponent < -16382) {  // subnormal: shift into place
            // A subnormal has the exponent field 0, so its size shows in the position of the
            // leading bit. That bit is set first and then moved down: at -16445 the shift is 63
            // and leaves the significand 1.
            significand = (significand | std::uint64_t(1) << 63) >> (-16382 - exponent);
            e.signAndExponent = sign;
        } else {
            // This format stores the leading bit instead of implying it, so it has to be set for a
            // normal number. The largest exponent, 16383, gives the field 0x7FFE, one short of
            // infinity.
            significand |= std::uint64_t(1) << 63;
            e.signAndExponent = static_cast<std::uint16_t>(sign | (exponent + 16383));
        }
        e.significand = significand;
        return e;
    }

    // Extended's constructor and the compiler's widening both start from the same source value, so
    // the later "conversion" check tests the constructor itself.
    Operand fromFloat(float f) { return {Extended(f), static_cast<long double>(f), "float " + show(f)}; }
    Operand fromDouble(double d) { return {Extended(d), static_cast<long double>(d), "double " + show(d)}; }
    template <class I>
    Operand fromInteger(I i) {
        return {Extended(i), static_cast<long double>(i), "integer " + std::to_string(i)};
    }
    Operand fromEncoding(Extended::Encoding e) { return {Extended::fromEncoding(e), fromBits(e), "bits " + show(e)}; }

public:
    // Hexadecimal digits show a value exactly, and a float widens to double without a change, so
    // two results that differ in one bit print differently.
    static std::string show(double d) {
        std::ostringstream out;
        out << std::hexfloat << d;
        return out.str();
    }
    static std::string show(Extended::Encoding e) {
        std::ostringstream out;
        out << std::hex << e.signAndExponent << ':' << e.significand;
        return out.str();
    }

private:
    std::mt19937_64 random_{20261224};
};

class Comparison {
public:
    void same(const char* what, const Operand& a, const Operand& b, Extended mine, long double x87) {
        const Extended::Encoding expected = bitsOf(x87);
        const Extended::Encoding got = mine.encoding();
        ++operations_;
        // NaNs count as equal whatever their payload. Once the extended results agree, they are
        // also narrowed to float and double, so such a call counts three operations. After a
        // mismatch the narrowing is skipped, which keeps one error from being reported three
        // times.
        if (got == expected || (isNaN(got) && isNaN(expected))) {
            sameFloat(what, a, b, static_cast<float>(mine), static_cast<float>(x87));
            sameDouble(what, a, b, static_cast<double>(mine), static_cast<double>(x87));
            return;
        }
        fail(what, a, b, OperandMaker::show(got), OperandMaker::show(expected));
    }
    void sameTruth(const char* what, const Operand& a, const Operand& b, bool mine, bool x87) {
        ++operations_;
        if (mine != x87) fail(what, a, b, std::to_string(mine), std::to_string(x87));
    }
    long operations() const { return operations_; }
    long failures() const { return failures_; }

private:
    void sameFloat(const char* what, const Operand& a, const Operand& b, float mine, float x87) {
        ++operations_;
        // Comparing bits and not values tells -0 from 0, and NaNs, which never equal themselves,
        // are matched separately.
        if (std::bit_cast<std::uint32_t>(mine) != std::bit_cast<std::uint32_t>(x87) &&
            !(std::isnan(mine) && std::isnan(x87)))
            fail((std::string(what) + " as float").c_str(), a, b, OperandMaker::show(mine), OperandMaker::show(x87));
    }
    void sameDouble(const char* what, const Operand& a, const Operand& b, double mine, double x87) {
        ++operations_;
        if (std::bit_cast<std::uint64_t>(mine) != std::bit_cast<std::uint64_t>(x87) &&
            !(std::isnan(mine) && std::isnan(x87)))
            fail((std::string(what) + " as double").c_str(), a, b, OperandMaker::show(mine), OperandMaker::show(x87));
    }
    void fail(const char* what, const Operand& a, const Operand& b, const std::string& got,
              const std::string& expected) {
        // The counter rises with each failure, but just the first ten are printed, so a broken
        // operation doesn't flood the output with a million sets.
        if (failures_++ < 10)
            ADD_FAILURE() << what << " of " << a.origin << " and " << b.origin << ": got " << got << ", x87 gives "
                          << expected;
    }

    long operations_ = 0;
    long failures_ = 0;
};

TEST(ExtendedAgainstX87, AMillionOperandSetsGiveTheSameBits) {
    OperandMaker maker;
    Comparison check;
    constexpr int kSets = 1'000'000;
    for (int i = 0; i < kSets; ++i) {
        const Operand a = maker.next();
        // Random operands would seldom meet at a tie, so in every fourth set b is half of a's last
        // place, which puts the exact sum and difference at or near a rounding boundary.
        const Operand b = i % 4 == 0 ? maker.halfStepOf(a) : maker.next();
        check.same("conversion", a, a, a.mine, a.x87);
        check.same("sum", a, b, a.mine + b.mine, a.x87 + b.x87);
        check.same("difference", a, b, a.mine - b.mine, a.x87 - b.x87);
        check.same("product", a, b, a.mine * b.mine, a.x87 * b.x87);
        check.same("quotient", a, b, a.mine / b.mine, a.x87 / b.x87);
        check.same("floor", a, a, floor(a.mine), std::floor(a.x87));
        // The quotient is rounded to 64 bits before the floor is taken, so one that rounds up to a
        // whole number must give that number on both sides.
        check.same("floor of quotient", a, b, floor(a.mine / b.mine), std::floor(a.x87 / b.x87));
        check.sameTruth("less", a, b, a.mine < b.mine, a.x87 < b.x87);
        check.sameTruth("equal", a, b, a.mine == b.mine, a.x87 == b.x87);
        check.sameTruth("greater or equal", a, b, a.mine >= b.mine, a.x87 >= b.x87);
    }
    std::cout << "compared " << check.operations() << " results of " << kSets << " operand sets\n";
    EXPECT_EQ(check.failures(), 0);
}

}  // namespace

#endif
