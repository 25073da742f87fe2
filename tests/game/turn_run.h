// One action run over a scripted terminal, for the tests of the two turns and
// the bankruptcy check: a small circus that can perform and move, the console open.
#pragma once

#include <utility>

#include "game/game.h"
#include "support/game_harness.h"

namespace testing_support {

// A ring, 2 trained horses, 2 artists, 1 trainer and 1 driver in the village,
// wages 330, capital 10000.
inline void setSmallCircus(state::GameState& state) {
    state::setStartValues(state);
    state.rings = 1;
    state.trainedHorses = 2;
    state.artists = 2;
    state.trainers = 1;
    state.drivers = 1;
    state.staffCount = 4;
    state::recomputeWages(state);
    state.capital = 10000;
}

// The console open in the colours the start-up and every closing leave.
struct TurnRun : GameHarness {
    explicit TurnRun(Script script) : GameHarness(std::move(script)) { open(terminal::kBrightWhite); }
};

}  // namespace testing_support
