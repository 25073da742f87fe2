// The 24-bit linear congruential step; unsigned 32-bit wrap-around keeps the
// low 24 bits of the product exact, and those are all that count.
#include "game/random_sequence.h"

namespace game {

namespace {
constexpr std::uint32_t kMultiplier = 0xFD43FD;
constexpr std::uint32_t kIncrement = 0xC39EC3;
constexpr std::uint32_t kStateMask = 0xFFFFFF;
constexpr float kModulus = 16777216.0f;
}  // namespace

float RandomSequence::nextRandom() {
    state_ = (state_ * kMultiplier + kIncrement) & kStateMask;
    // Any 24-bit integer divided by 2^24 is exact in single precision.
    return static_cast<float>(state_) / kModulus;
}

}  // namespace game
