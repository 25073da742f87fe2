// The number syntax of typed answers and of saved-game items, as tables.
#include "text/number_syntax.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <optional>
#include <string_view>

#include "text/cp852.h"

using text::NumberItem;
using text::NumberOutcome;
using text::readNumberItem;
using text::readTypedNumber;

namespace {

// Tables of text and expected results pin down two readers. readTypedNumber takes a whole line as
// one number and answers with one outcome, while readNumberItem takes the number at the start of
// an item and reports it as a single, a double and a 16-bit integer, each empty where the value
// does not fit. The typed tables go through expectTyped, and the item tables have loops of their
// own. The one-letter outcomes keep each row on a line.
constexpr NumberOutcome A = NumberOutcome::Accepted;
constexpr NumberOutcome O = NumberOutcome::Overflow;
constexpr NumberOutcome T = NumberOutcome::TypeMismatch;
constexpr NumberOutcome F = NumberOutcome::FormFault;

// The value matters only in accepted rows; the others leave it at 0 and it is not compared.
struct TypedCase {
    std::string_view line;
    NumberOutcome outcome;
    float value = 0;
};

template <std::size_t N>
void expectTyped(const TypedCase (&cases)[N]) {
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(std::string("line \"") + std::string(c.line) + "\"");
        const auto result = readTypedNumber(c.line);
        EXPECT_EQ(result.outcome, c.outcome);
        if (c.outcome == A) {
            // The comparison is exact, so a result one rounding step away from the expected single
            // fails.
            EXPECT_EQ(result.value, c.value);
            // Negative zero compares equal to 0, so only the sign bit shows it; "-0" and "-1e-50"
            // must both come out as plain zero.
            EXPECT_FALSE(std::signbit(result.value) && result.value == 0) << "negative zero";
        }
    }
}

}  // namespace

TEST(NumberSyntaxTyped, BlanksSignsPointsAndExponents) {
    // Blanks inside a number are skipped, D serves as E, and an exponent without digits counts as
    // none, so "1E" is 1. "2.9999999" is 3 because singles just below 4 lie about 0.00000024 apart
    // and 3 is the nearest.
    const TypedCase cases[] = {
        {"1 000", A, 1000}, {"- 5", A, -5},      {"  42  ", A, 42},   {"+7", A, 7},  {"1 . 5", A, 1.5f},
        {"1 E 2", A, 100},  {"1.5", A, 1.5f},    {"-.25", A, -0.25f}, {"5.", A, 5},  {"1D2", A, 100},
        {"1d-2", A, 0.01f}, {"2.5E+3", A, 2500}, {"1E", A, 1},        {"1e+", A, 1}, {"2.9999999", A, 3},
    };
    expectTyped(cases);
}

TEST(NumberSyntaxTyped, NoDigitGivesZero) {
    // A missing mantissa is zero and not a fault, even with an exponent behind it. "0e99999" must
    // not overflow, since zero stays zero at any scale.
    const TypedCase cases[] = {
        {"", A, 0},   {"   ", A, 0}, {"-", A, 0},  {"+", A, 0},       {".", A, 0},
        {"E5", A, 0}, {"-E5", A, 0}, {"-0", A, 0}, {"0e99999", A, 0},
    };
    expectTyped(cases);
}

TEST(NumberSyntaxTyped, SingleRangeAndRounding) {
    // Too large is an overflow, but too small is accepted as 0. The longest exponent here does not
    // fit a signed 64-bit integer, so reading it must not wrap round to a small one.
    const TypedCase cases[] = {
        {"1e39", O},
        {"-1e39", O},
        {"1e99999999999999999999", O},
        {"3.4028235e38", A, FLT_MAX},
        // Just past the midpoint between the largest single and 2^128.
        {"3.4028236e38", O},
        {"3.5e38", O},
        {"1e-50", A, 0},
        {"-1e-50", A, 0},
        // Above the midpoint between 1 and the next single by less than a
        // double's half step: rounding through double would give 1.
        {"1.0000000596046448", A, std::nextafter(1.0f, 2.0f)},
    };
    expectTyped(cases);
}

TEST(NumberSyntaxTyped, DigitsBeyondTheEighteenthOnlyMoveThePoint) {
    // Leading zeros do not use up the eighteen digits, or 1234 far behind the point would be lost.
    // "16777217.01" has ten digits, all kept, and so lies above the midpoint;
    // "16777217.00000000001" has nineteen, and without the last it is an exact tie that goes to
    // the even neighbour, 16777216.
    const TypedCase cases[] = {
        {"1000000000000000000000", A, 1e21f},
        {"0.00000000000000000000000000001234", A, 1.234e-29f},
        // 2^24 + 1 lies midway between two singles.
        {"16777217", A, 16777216},
        {"16777217.01", A, 16777218},
        // The 19th digit would lift it over the midpoint; it is dropped.
        {"16777217.00000000001", A, 16777216},
        {"1677721700000000000001", A, 1.6777217e21f},
    };
    expectTyped(cases);
}

TEST(NumberSyntaxTyped, TypeMarks) {
    // The marks % and & demand a whole number in the 16-bit or 32-bit signed range. Beyond it the
    // outcome is a type mismatch, not an overflow, and a point or exponent is refused even where
    // the value is whole, as in "1.%" and "1E2%". The marks ! and # allow both.
    const TypedCase cases[] = {
        {"12%", A, 12},
        {"12 %", A, 12},
        {"-32768%", A, -32768},
        {"32767%", A, 32767},
        {"32768%", T},
        {"40000%", T},
        {"1.5%", T},
        {"1.%", T},
        {"1E2%", T},
        {"12&", A, 12},
        {"2147483647&", A, 2147483647.0f},
        {"-2147483648&", A, -2147483648.0f},
        {"2147483648&", T},
        {"1234567890123456789012&", T},
        {"1.5&", T},
        {"1.5!", A, 1.5f},
        {"1e3#", A, 1000},
        {"1e39!", O},
        {"1e39%", T},
    };
    expectTyped(cases);
}

TEST(NumberSyntaxTyped, OtherBases) {
    // The value, not the count of digits, chooses the width: up to FFFF it is a signed 16-bit
    // number, above that a signed 32-bit one. So &HFFFF is -1, &H10000 is 65536 and &HFFFFFFFF is
    // -1 again. Without a letter the digits are octal, which makes &177777 the same 16 bits as
    // &HFFFF.
    const TypedCase cases[] = {
        {"&H10", A, 16},
        {"&h1f", A, 31},
        {"  &H10  ", A, 16},
        {"&HFFFF", A, -1},
        {"&H8000", A, -32768},
        {"&H7FFF", A, 32767},
        {"&H0000000010", A, 16},
        {"&H10000", A, 65536},
        {"&HFFFFFFFF", A, -1},
        {"&H80000000", A, -2147483648.0f},
        {"&H100000000", O},
        {"&O17", A, 15},
        {"&o17", A, 15},
        {"&17", A, 15},
        {"&177777", A, -1},
        {"&", A, 0},
        {"&H", A, 0},
        {"&H10%", A, 16},
        {"&HFFFF%", A, -1},
        {"&H10000%", T},
        {"&H10000&", A, 65536},
    };
    expectTyped(cases);
}

TEST(NumberSyntaxTyped, AnythingButOneNumberAndBlanksIsAFormFault) {
    // One stray character spoils the whole line, even behind a readable number; readNumberItem
    // would take "1.2.3" as 1.2. "12 %" is allowed, but a base number takes no blank before its
    // mark.
    const TypedCase cases[] = {
        {"1,5", F},
        {"5 Kč"_cp, F},
        {"abc", F},
        {"1,2", F},
        {"1 2,3", F},
        {"1.2.3", F},
        {"--5", F},
        {"5-", F},
        {"12%%", F},
        {"& H10", F},  // no blanks inside a base number
        {"&H 10", F},
        {"&H10 %", F},
        {"&HG", F},
        {"&8", F},
        {"-&H10", F},
        // The form is judged before the value.
        {"1e39x", F},
        {"1.5%x", F},
    };
    expectTyped(cases);
}

namespace {

// An empty optional means that the value does not fit that type. The mismatch flag is separate:
// "1.5%" sets it and still gives 1.5 and the integer 2.
struct ItemCase {
    std::string_view item;
    std::optional<float> single;
    std::optional<double> precise;
    std::optional<std::int16_t> integer;
    bool typeMismatch = false;
};

}  // namespace

TEST(NumberSyntaxItem, ReadsTheNumberAtTheStartOfAnItem) {
    using std::nullopt;
    // Reading stops at the first character that cannot continue the number, a blank included, so
    // "1 000" is 1 here and 1000 as a typed answer.
    const ItemCase cases[] = {
        {"0", 0.0f, 0.0, 0},
        {"50000", 50000.0f, 50000.0, nullopt},
        {"12abc", 12.0f, 12.0, 12},
        {"abc", 0.0f, 0.0, 0},
        {"", 0.0f, 0.0, 0},
        {"-", 0.0f, 0.0, 0},
        {"E5", 0.0f, 0.0, 0},
        {" 5", 0.0f, 0.0, 0},  // the reader skips blanks itself
        {"1 000", 1.0f, 1.0, 1},
        {"1.2.3", 1.2f, 1.2, 1},
        {"1.234568E+07", 12345680.0f, 12345680.0, nullopt},
        {".5", 0.5f, 0.5, 0},
        {"-250", -250.0f, -250.0, -250},
        {"12345.5", 12345.5f, 12345.5, 12346},
        {"719.7900390625", 719.7900390625f, 719.7900390625, 720},
        {"560", 560.0f, 560.0, 560},
        {"1D2", 100.0f, 100.0, 100},
        {"1e39", nullopt, 1e39, nullopt},
        {"1e309", nullopt, nullopt, nullopt},
        {"1e-50", 0.0f, 1e-50, 0},
        {"&HFFFF", -1.0f, -1.0, -1},
        {"&H10000", 65536.0f, 65536.0, nullopt},
        {"&H100000000", nullopt, nullopt, nullopt},
        {"12%", 12.0f, 12.0, 12},
        {"1.5%", 1.5f, 1.5, 2, true},
        {"40000%", 40000.0f, 40000.0, nullopt, true},
        {"7,8", 7.0f, 7.0, 7},
        // Digits past the 18th dropped leave an exact tie between two doubles.
        {"9007199254740993.001", 9007199254740992.0f, 9007199254740992.0, nullopt},
        {"9007199254740993.01", 9007199254740992.0f, 9007199254740994.0, nullopt},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(std::string("item \"") + std::string(c.item) + "\"");
        const NumberItem r = readNumberItem(c.item);
        EXPECT_EQ(r.single, c.single);
        EXPECT_EQ(r.precise, c.precise);
        EXPECT_EQ(r.integer, c.integer);
        EXPECT_EQ(r.typeMismatch, c.typeMismatch);
    }
}

TEST(NumberSyntaxItem, IntegerRoundsHalvesToEvenFromTheExactDecimal) {
    // Rounding comes before the range check: "-32768.5" goes to the even -32768 and fits, while
    // "32767.5" goes to 32768 and does not.
    const std::pair<std::string_view, std::optional<std::int16_t>> cases[] = {
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"-3.5", -4},
        {"0.5", 0},
        {"1.5", 2},
        {"2.4999", 2},
        {"32767.49", 32767},
        {"32767.5", std::nullopt},
        {"-32768.5", -32768},
        {"-32768.51", std::nullopt},
        // Just above a half: a double would hold it as exactly 2.5.
        {"2.50000000000000001", 3},
        {"0.000000000000000000001", 0},
        {"3e2", 300},
        {"3e5", std::nullopt},
    };
    for (const auto& [item, integer] : cases) {
        SCOPED_TRACE(std::string(item));
        EXPECT_EQ(readNumberItem(item).integer, integer);
    }
}
