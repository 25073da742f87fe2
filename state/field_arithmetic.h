// Arithmetic on the state's fields: worked out at extended precision and
// stored back in the kind of the field.
#pragma once

#include <cstdint>
#include <limits>

#include "state/game_state.h"

namespace state {

// Storing an extended-precision result in a single-precision field. Beyond the
// single range a field takes the largest finite value of that sign instead of
// an infinity (and instead of an undefined conversion), so that no turn can
// leave the capital infinite or not a number.
inline float storeSingle(Extended value) {
    constexpr float kLargest = std::numeric_limits<float>::max();
    // Values up to half a step above the largest round to it anyway.
    if (value > Extended(kLargest)) return kLargest;
    if (value < -Extended(kLargest)) return -kLargest;
    return static_cast<float>(value);
}

// One single-precision addition.
inline float plus(float field, Extended amount) { return storeSingle(Extended(field) + amount); }

// Counts kept as 16-bit integers stop at their ends instead of wrapping.
inline constexpr std::int16_t kCountMost = std::numeric_limits<std::int16_t>::max();
inline constexpr std::int16_t kCountLeast = std::numeric_limits<std::int16_t>::min();

// Money checks refuse only when the capital is less than the amount: equal is enough.
inline bool lacksMoney(const GameState& state, int amount) { return Extended(state.capital) < amount; }

}  // namespace state
