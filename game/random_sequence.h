// The game's one source of chance: a fixed 24-bit sequence, the same in every run.
#pragma once

#include <cstdint>

namespace game {

class RandomSequence {
public:
    // The next value r, 0 <= r < 1, exact at single precision.
    float nextRandom();

private:
    std::uint32_t state_ = 327680;  // 0x50000 at every start; never reseeded
};

}  // namespace game
