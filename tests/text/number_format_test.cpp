// The printed and grouped number forms, digit for digit.
#include "text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using text::formatGrouped;
using text::formatNumber;
using text::numberDigits;

struct SingleCase {
    float value;
    const char* text;
};

struct DoubleCase {
    double value;
    const char* text;
};

TEST(NumberFormatSingle, PrintedForms) {
    const SingleCase cases[] = {
        {0.0f, " 0 "},
        {-0.0f, " 0 "},
        {50000.0f, " 50000 "},
        {5.0f, " 5 "},
        {-5.0f, "-5 "},
        {-700.0f, "-700 "},
        {0.5f, " .5 "},
        {-0.25f, "-.25 "},
        {1234567.0f, " 1234567 "},
        {12345678.0f, " 1.234568E+07 "},
        {10000000.0f, " 1E+07 "},
        {1000000.0f, " 1000000 "},
        {123456.7f, " 123456.7 "},
        {-0.5f, "-.5 "},
        {0.1f, " .1 "},
        {2.0f / 3.0f, " .6666667 "},
        {0.0001234f, " .0001234 "},
        {0.00001234f, " 1.234E-05 "},
        {0.01234567f, " 1.234567E-02 "},
        {1049.79f, " 1049.79 "},
        // Ties of the 7-digit rounding go up, never to even.
        {1234567.5f, " 1234568 "},
        {1234568.5f, " 1234569 "},
        // 9999999.5 is no float; the nearest is 10000000, carried into the exponent.
        {9999999.0f, " 9999999 "},
        {0.1f + 0.2f, " .3 "},
        {0.3f, " .3 "},
        {-123456.7f, "-123456.7 "},
        {0.9999999f, " .9999999 "},
        // Both floats lie just below their power of ten: the carry runs through seven nines.
        {0.01f, " .01 "},
        {1e11f, " 1E+11 "},
        {1e-38f, " 9.999999E-39 "},
        {std::numeric_limits<float>::min(), " 1.175494E-38 "},
        {std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
        {3.4028235e38f, " 3.402823E+38 "},
        {-3.4028235e38f, "-3.402823E+38 "},
        {1e10f, " 1E+10 "},
    };
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << "value " << c.value;
}

TEST(NumberFormatDouble, PrintedForms) {
    const DoubleCase cases[] = {
        {0.0, " 0 "},
        {-0.0, " 0 "},
        {430.0, " 430 "},
        {719.7900390625, " 719.7900390625 "},
        {2.0 / 3.0, " .6666666666666666 "},
        {1.0 / 3.0, " .3333333333333333 "},
        {0.1 + 0.2, " .3 "},
        {0.1, " .1 "},
        {1e20, " 1D+20 "},
        {-1e20, "-1D+20 "},
        {12345678.0, " 12345678 "},
        {-0.5, "-.5 "},
        // Sixteen places behind the point still fit, seventeen do not.
        {1e-16, " .0000000000000001 "},
        {1e-17, " 1D-17 "},
        {1e-5, " .00001 "},
        {1e100, " 1D+100 "},
        {1e-100, " 1D-100 "},
        // All 16 digits in front of the point, and one more than fits.
        {1234567890123456.0, " 1234567890123456 "},
        {12345678901234567.0, " 1.234567890123457D+16 "},
        {1e16, " 1D+16 "},
        // 2^50 + 0.5 is exact with 17 digits: its tie goes up, not to even.
        {1125899906842624.5, " 1125899906842625 "},
        // The 17th digit is 4 and the 18th above 5: rounding to 17 digits
        // first would push the 16th up.
        {1.0 / 7.0, " .1428571428571428 "},
        {7.0 / 3.0, " 2.333333333333333 "},
        {.1234567890123456, " .1234567890123456 "},
        {.01234567890123456, " 1.234567890123456D-02 "},
        // A float widened to double shows its binary expansion.
        {static_cast<double>(1049.79f), " 1049.7900390625 "},
        {std::numeric_limits<double>::max(), " 1.797693134862316D+308 "},
        {std::numeric_limits<double>::denorm_min(), " 4.940656458412465D-324 "},
        {-std::numeric_limits<double>::min(), "-2.225073858507201D-308 "},
    };
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << "value " << c.value;
}

TEST(NumberFormatInteger, PrintedForms) {
    const struct {
        std::int16_t value;
        const char* text;
    } cases[] = {
        {0, " 0 "}, {7, " 7 "}, {-7, "-7 "}, {32767, " 32767 "}, {-32768, "-32768 "}, {1000, " 1000 "},
    };
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << "value " << c.value;
}

TEST(NumberFormatDigits, AreTheTextWithoutSignBlankAndTrailingBlank) {
    EXPECT_EQ(numberDigits(50000.0f), "50000");
    EXPECT_EQ(numberDigits(-0.5f), "-.5");
    EXPECT_EQ(numberDigits(-0.0f), "0");
    EXPECT_EQ(numberDigits(12345678.0f), "1.234568E+07");
    EXPECT_EQ(numberDigits(719.7900390625), "719.7900390625");
    EXPECT_EQ(numberDigits(-1e20), "-1D+20");
    EXPECT_EQ(numberDigits(std::int16_t{-32768}), "-32768");
    EXPECT_EQ(numberDigits(std::int16_t{0}), "0");
}

TEST(NumberFormatNonFinite, GiveFixedTextsInsteadOfFailing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(formatNumber(inf), " Inf ");
    EXPECT_EQ(formatNumber(-inf), "-Inf ");
    EXPECT_EQ(formatNumber(nan), " NaN ");
    EXPECT_EQ(formatNumber(static_cast<double>(-inf)), "-Inf ");
    EXPECT_EQ(formatNumber(std::nan("")), " NaN ");
    EXPECT_EQ(numberDigits(-inf), "-Inf");
    EXPECT_EQ(formatGrouped(inf), "%Inf");
    EXPECT_EQ(formatGrouped(-inf), "%-Inf");
    EXPECT_EQ(formatGrouped(nan), "%NaN");
}

TEST(NumberFormatGrouped, Forms) {
    const SingleCase cases[] = {
        {50000.0f, " 50,000"},
        {5000.0f, "  5,000"},
        {123456.0f, "123,456"},
        {0.0f, "      0"},
        {-0.0f, "      0"},
        {0.4f, "      0"},
        {-0.4f, "     -0"},
        {0.5f, "      1"},
        {-0.5f, "     -1"},
        {2.5f, "      3"},
        {999.0f, "    999"},
        {1000.0f, "  1,000"},
        {-12345.0f, "-12,345"},
        {-99999.5f, "%-100,000"},  // 8 characters after the carry
        {99999.5f, "100,000"},
        {-123456.0f, "%-123,456"},
        {1234567.0f, "%1,234,567"},
        {999999.5f, "%1,000,000"},
        {999999.4f, "999,999"},
        {-1234567.0f, "%-1,234,567"},
        {123456789.0f, "%123,456,792"},  // the nearest float
        {-12345678.0f, "%-12,345,678"},
        {1234567936.0f, "% 123457E+04"},
        {-123456792.0f, "%-123457E+03"},
        {-999999616.0f, "%-100000E+04"},  // six nines carry into a seventh digit
        {1e9f, "% 100000E+04"},
        {1e11f, "% 100000E+06"},  // 99999997952 carries into a twelfth digit
        {3.4028235e38f, "% 340282E+33"},
        {-3.4028235e38f, "%-340282E+33"},
        {std::numeric_limits<float>::denorm_min(), "      0"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatGrouped(c.value), c.text) << "value " << c.value;
}

TEST(NumberFormatGrouped, ExponentFormAlwaysHasTwelveCharacters) {
    for (float value = 1e8f; std::isfinite(value); value *= 7.3f) {
        EXPECT_EQ(formatGrouped(value).size(), 12u) << "value " << value;
        EXPECT_EQ(formatGrouped(-value).size(), 12u) << "value " << -value;
    }
}

}  // namespace
