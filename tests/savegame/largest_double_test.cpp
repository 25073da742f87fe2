// Wages just past the double range load as the largest double when, at
// extended precision, they are no larger than the writer's largest text. The
// reader decides that exactly in decimal; here, where long double is the x87
// format, many texts around the limit are judged by the library's long double
// reading as well, and the two must agree.
#include <cfloat>

#if defined(__x86_64__) && LDBL_MANT_DIG == 64

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "savegame/saved_game.h"
#include "support/game_state_text.h"
#include "text/exact_decimal.h"

namespace {

std::string withExponentE(std::string text) {
    for (char& ch : text)
        if (ch == 'D' || ch == 'd') ch = 'e';
    return text;
}

// Whether the library, reading at extended precision, finds the magnitude in reach.
bool inReachByLongDouble(std::string text) {
    if (text.front() == '-' || text.front() == '+') text.erase(0, 1);
    text = withExponentE(text);
    long double magnitude = -1;
#ifdef _WIN32
    // MinGW's from_chars reads a long double through double, which overflows here.
    char* end = nullptr;
    magnitude = std::strtold(text.c_str(), &end);
    if (end != text.c_str() + text.size()) magnitude = -1;
#else
    std::from_chars(text.data(), text.data() + text.size(), magnitude);
#endif
    return magnitude >= 0 && magnitude <= 1.797693134862316e308L;
}

std::string oneMoreInTheLastDigit(std::string digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return digits;
        }
        *it = '0';
    }
    return "1" + digits;
}

std::string oneLessInTheLastDigit(std::string digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '0') {
            --*it;
            return digits;
        }
        *it = '9';
    }
    return digits;
}

// The whole-number digits of significand x 2^exponent.
std::string wholeDigits(std::uint64_t significand, int exponent, bool half) {
    text::BigNatural n(significand);
    n.shiftLeft(1);
    if (half) n.add(1);
    n.shiftLeft(exponent - 1);
    return n.decimalDigits();
}

TEST(SavedGameLargestDouble, SameJudgementAsReadingAtExtendedPrecision) {
    // Leading digits of the extended values next to the writer's largest text and the points halfway between.
    std::vector<std::string> numbers;
    for (std::uint64_t significand = 0x80000000000001D5u; significand <= 0x80000000000001DDu; ++significand)
        for (bool half : {false, true}) {
            const std::string digits = wholeDigits(significand, 961, half);
            numbers.push_back(digits);
            numbers.push_back(oneMoreInTheLastDigit(digits));
            numbers.push_back(oneLessInTheLastDigit(digits));
        }
    std::mt19937_64 random(308);
    const auto digit = [&] { return static_cast<char>('0' + random() % 10); };
    for (int i = 0; i < 3000; ++i) {
        // Past the double range, around the limit.
        static const char* const kStarts[] = {"17976931348623158", "17976931348623159", "1797693134862316",
                                              "179769313486231600000", "17976931348623161"};
        std::string digits = kStarts[random() % std::size(kStarts)];
        for (std::uint64_t n = random() % 24; n > 0; --n) digits += digit();
        digits.resize(309, '0');
        numbers.push_back(digits);
        if (i < 300) numbers.push_back(numbers[random() % numbers.size()].substr(0, 15 + random() % 295));
    }

    const state::GameState start = testing_support::startState();
    int overflowing = 0;
    for (const std::string& number : numbers) {
        // The leading digits of a whole number of 309 places, in several spellings.
        std::string whole = number;
        whole.resize(309, '0');
        const std::vector<std::string> texts = {
            whole,
            number.substr(0, 1) + "." + number.substr(1) + "D+308",
            "-0." + number + "e309",
            "+000" + number.substr(0, 5) + "." + number.substr(5) + "E304",
        };
        for (const std::string& text : texts) {
            const std::string line = "0,0,0,0,0,0,0,0,0,50000,\"vesnice\"," + text + "\r\n";
            if (std::isfinite(std::strtod(withExponentE(text).c_str(), nullptr))) continue;  // an ordinary double
            ++overflowing;
            const auto result = savegame::readSavedGame(line, start);
            ASSERT_EQ(result.state.has_value(), inReachByLongDouble(text)) << text;
            if (result.state) {
                EXPECT_EQ(std::fabs(result.state->wagesPerTurn), std::numeric_limits<double>::max());
            }
        }
    }
    EXPECT_GT(overflowing, 1000);  // the texts do lie past the double range
}

}  // namespace

#endif
