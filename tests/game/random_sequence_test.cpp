// The fixed sequence: its first numbers in every run and its full period.
#include "game/random_sequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "text/number_format.h"

namespace {

constexpr double kModulus = 16777216.0;

// r is exact, so the state behind it is r x 2^24.
std::uint32_t stateOf(float r) { return static_cast<std::uint32_t>(static_cast<double>(r) * kModulus); }

TEST(RandomSequence, FirstNumbersOfEveryRun) {
    const struct {
        std::uint32_t x;
        double r;
        const char* printed;
    } expected[] = {
        {11837123, 0.7055475115776062, " .7055475 "}, {8949370, 0.5334240198135376, " .533424 "},
        {9722709, 0.5795186161994934, " .5795186 "},  {4858052, 0.289562463760376, " .2895625 "},
        {5065847, 0.30194801092147827, " .301948 "},  {12997982, 0.7747400999069214, " .7747401 "},
    };
    game::RandomSequence first;
    game::RandomSequence second;
    for (const auto& e : expected) {
        const float r = first.nextRandom();
        EXPECT_EQ(stateOf(r), e.x);
        EXPECT_DOUBLE_EQ(r, e.r);
        EXPECT_EQ(text::formatNumber(r), e.printed);
        EXPECT_EQ(second.nextRandom(), r) << "a second sequence starts from the same state";
    }
}

// Runs the whole period once: every 24-bit state exactly once, then back to the start.
// Plain checks inside the loop keep sixteen million calls fast under the sanitizers.
TEST(RandomSequence, VisitsEveryStateOnceBeforeRepeating) {
    constexpr std::uint32_t kStates = 1u << 24;
    constexpr std::uint32_t kStart = 327680;
    std::vector<bool> seen(kStates);
    game::RandomSequence sequence;
    std::uint32_t firstFault = 0;  // the call at which something went wrong
    std::uint32_t zeros = 0;
    float largest = 0.0f;
    for (std::uint32_t call = 1; call <= kStates; ++call) {
        const float r = sequence.nextRandom();
        const std::uint32_t x = stateOf(r);
        const bool exact = static_cast<double>(x) == static_cast<double>(r) * kModulus;
        if (!(r >= 0.0f && r < 1.0f) || !exact || seen[x] || (call < kStates && x == kStart)) {
            firstFault = call;
            break;
        }
        seen[x] = true;
        if (x == 0) ++zeros;
        if (r > largest) largest = r;
    }
    ASSERT_EQ(firstFault, 0u) << "out of range, inexact, repeated or back at the start";
    EXPECT_EQ(zeros, 1u);
    EXPECT_EQ(largest, 16777215.0f / 16777216.0f);
    // The period closes: the next call repeats the first number of the run.
    EXPECT_EQ(stateOf(sequence.nextRandom()), 11837123u);
}

}  // namespace
