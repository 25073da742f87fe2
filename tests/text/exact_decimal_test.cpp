// Exact decimal expansions and the decimal reading that replace the library's
// floating-point text conversions: known expansions, the comparison, and where
// the library has them, the same digits as its exact conversion for random doubles.
#include "text/exact_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

using text::Decimal;
using text::exactDecimal;

// A Decimal stands for 0.digits times 10^k: 12345.5 is 0.123455 * 10^5, which gives the digits
// "123455" and k = 5.
TEST(ExactDecimal, KnownExpansions) {
    const Decimal tenth = exactDecimal(0.1);
    EXPECT_EQ(tenth.digits, "1000000000000000055511151231257827021181583404541015625");
    EXPECT_EQ(tenth.k, 0);
    const Decimal big = exactDecimal(std::numeric_limits<double>::max());
    EXPECT_EQ(big.digits.size(), 309u);
    EXPECT_EQ(big.digits.substr(0, 20), "17976931348623157081");
    EXPECT_EQ(big.k, 309);
    const Decimal least = exactDecimal(std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(least.digits.size(), 751u);
    EXPECT_EQ(least.digits.substr(0, 16), "4940656458412465");
    EXPECT_EQ(least.k, -323);
    const Decimal whole = exactDecimal(12345.5);
    EXPECT_EQ(whole.digits, "123455");
    EXPECT_EQ(whole.k, 5);
}

TEST(ExactDecimal, ReadsLeadingDecimalsAndComparesThem) {
    struct Case {
        const char* text;
        const char* digits;
        int k;
    };
    // Zeros at both ends are dropped and k makes up for them: "007.0100" is 0.701 * 10^1. An
    // exponent letter without digits behind it is ignored, and a huge exponent is cut to 1000000,
    // to which the one place of "9" is added.
    const Case cases[] = {
        {"12.5", "125", 2},
        {"0.05", "5", -1},
        {"100", "1", 3},
        {"007.0100", "701", 1},
        {".5E3", "5", 3},
        {"1.5d-2", "15", -1},
        {"1e", "1", 1},
        {"1e+x", "1", 1},
        {"0", "", 0},
        {"2.5.5", "25", 1},
        {"9e999999999", "9", 1000001},
    };
    for (const Case& c : cases) {
        const auto d = text::leadingDecimal(c.text);
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(d->digits, c.digits) << c.text;
        EXPECT_EQ(d->k, c.k) << c.text;
    }
    for (const char* text : {"", ".", "-1", "E5", "inf"}) EXPECT_FALSE(text::leadingDecimal(text)) << text;

    // Dereferences without a check, so it is only for texts that begin with a number.
    const auto decimal = [](const char* text) { return *text::leadingDecimal(text); };
    // Zero has no digits and k = 0, while 1e-400 has k = -399, so comparing k alone would put zero
    // on top.
    EXPECT_LT(text::compareDecimal(decimal("0"), decimal("1e-400")), 0);
    // Here k decides (1 against 2); the digits alone, "999" against "1", would say the opposite.
    EXPECT_LT(text::compareDecimal(decimal("9.99"), decimal("10")), 0);
    EXPECT_LT(text::compareDecimal(decimal("1.25"), decimal("1.251")), 0);
    EXPECT_GT(text::compareDecimal(decimal("1.3"), decimal("1.251")), 0);
    EXPECT_EQ(text::compareDecimal(decimal("12.50"), decimal("0.125e2")), 0);
}

#if defined(__cpp_lib_to_chars)
// The library's own exact expansion, where it has one, as the reference.
Decimal libraryDecimal(double magnitude) {
    char buffer[800];
    // No double has more than 767 significant digits, so 780 places never round, and the 800
    // characters also hold the point and the exponent.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 780).ptr;
    const std::string text(buffer, end);
    const auto e = text.find('e');
    Decimal d;
    for (char ch : text.substr(0, e))
        if (ch != '.') d.digits += ch;
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    // The scientific form has one digit before the point and Decimal has none, hence the 1:
    // 1.23455e+04 gives k = 5.
    d.k = std::stoi(text.substr(e + 1)) + 1;
    return d;
}

TEST(ExactDecimal, SameDigitsAsTheLibraryForRandomDoubles) {
    std::mt19937_64 random(852);
    for (int i = 0; i < 5000; ++i) {
        // Random bits instead of random values spread the test over all exponents. The sign bit is
        // cleared, so the shift below leaves the exponent alone.
        std::uint64_t bits = random() & ~(std::uint64_t(1) << 63);
        // Infinities and NaN have no expansion, and for zero libraryDecimal would give k = 1.
        if ((bits >> 52) == 0x7FF || bits == 0) continue;
        const double value = std::bit_cast<double>(bits);
        const Decimal mine = exactDecimal(value);
        const Decimal library = libraryDecimal(value);
        ASSERT_EQ(mine.digits, library.digits) << value;
        ASSERT_EQ(mine.k, library.k) << value;
    }
}
#endif

}  // namespace
