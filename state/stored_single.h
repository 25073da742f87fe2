// Storing an extended-precision result in a single-precision field.
// Beyond the single range a field takes the largest finite value of that sign
// instead of an infinity (and instead of an undefined conversion), so that no
// turn can leave the capital infinite or not a number.
#pragma once

#include <limits>

#include "state/game_state.h"

namespace state {

inline float storeSingle(Extended value) {
    constexpr float kLargest = std::numeric_limits<float>::max();
    // Values up to half a step above the largest round to it anyway.
    if (value > Extended(kLargest)) return kLargest;
    if (value < -Extended(kLargest)) return -kLargest;
    return static_cast<float>(value);
}

}  // namespace state
