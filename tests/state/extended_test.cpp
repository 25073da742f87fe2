// The extended type on its own, on every machine: the roundings that a wider
// or narrower long double would get wrong.
#include "state/extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using state::Extended;

constexpr std::uint64_t kTop = std::uint64_t(1) << 63;

// 1 + bits / 2^63, exactly.
Extended onePlus(std::uint64_t bits) { return Extended(kTop | bits) / Extended(kTop); }

TEST(Extended, RoundsToSingleAndDoubleOnceFromAllSixtyFourBits) {
    // Half a single step plus the last bit: up. Through a double the last bit
    // would be lost and the tie would go to even, down to 1.
    EXPECT_EQ(static_cast<float>(onePlus(std::uint64_t(1) << 39 | 1)), 1 + 0x1p-23f);
    EXPECT_EQ(static_cast<float>(onePlus(std::uint64_t(1) << 39)), 1.0f);  // a tie: to even
    EXPECT_EQ(static_cast<float>(onePlus(std::uint64_t(3) << 39)), 1 + 0x1p-22f);
    EXPECT_EQ(static_cast<double>(onePlus(std::uint64_t(1) << 10 | 1)), 1 + 0x1p-52);
    EXPECT_EQ(static_cast<double>(onePlus(std::uint64_t(1) << 10)), 1.0);
    // Subnormal results round once at their own last place.
    EXPECT_EQ(static_cast<float>(Extended(0x1p-149f) * Extended(1.5f)), 0x1p-148f);
    EXPECT_EQ(static_cast<double>(Extended(0x1p-1074) * Extended(0.5)), 0.0);
    EXPECT_EQ(static_cast<float>(Extended(std::numeric_limits<float>::max()) * 2),
              std::numeric_limits<float>::infinity());
}

TEST(Extended, SixtyFourBitResultsRoundToNearestEven) {
    const Extended top(kTop);
    EXPECT_EQ(top + 0.5, top);                                // tie, even below
    EXPECT_EQ(Extended(kTop + 1) + 0.5, Extended(kTop + 2));  // tie, even above
    EXPECT_EQ(top + 0.75, Extended(kTop + 1));
    EXPECT_EQ(top - 0.25, top);       // a quarter below: the step is a half
    EXPECT_EQ(top * 2 + 1, top * 2);  // tie at the doubled step
    EXPECT_EQ(Extended(1) / 3 * 3, Extended(1));
    EXPECT_NE(Extended(1) / 3, Extended(1.0 / 3));  // more bits than a double
    // Products and quotients far outside double's range stay finite.
    EXPECT_EQ(static_cast<double>(Extended(1e300) * 1e300 / 1e300), 1e300);
    EXPECT_EQ(static_cast<double>(Extended(1e-300) * 1e-300 * 1e300), 1e-300);
}

TEST(Extended, FloorSignsOfZeroAndComparisons) {
    EXPECT_EQ(floor(Extended(-0.5)), Extended(-1));
    EXPECT_EQ(floor(Extended(2.5)), Extended(2));
    const auto big = static_cast<std::int64_t>(kTop >> 1);
    EXPECT_EQ(floor(Extended(-big) - 0.5), Extended(-big - 1));
    EXPECT_TRUE(std::signbit(static_cast<double>(floor(Extended(-0.0)))));
    EXPECT_FALSE(std::signbit(static_cast<double>(floor(Extended(0.25)))));
    EXPECT_TRUE(std::signbit(static_cast<double>(Extended(-0.0) + Extended(-0.0))));
    EXPECT_FALSE(std::signbit(static_cast<double>(Extended(5) - 5)));
    EXPECT_TRUE(std::signbit(static_cast<double>(Extended(-0.0) * 3)));
    EXPECT_EQ(Extended(-0.0), Extended(0));
    EXPECT_GT(Extended(0.1f), Extended(0.1));
    EXPECT_LT(Extended(-3), 2);
    EXPECT_FALSE(Extended(std::numeric_limits<double>::quiet_NaN()) == Extended(0));
}

}  // namespace
