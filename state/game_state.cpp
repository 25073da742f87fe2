// Start values and the wages per turn.
#include "state/game_state.h"

namespace state {

void setStartValues(GameState& state) {
    state.capital = 50000;
    state.rings = state.tents = state.caravanPlaces = state.trainedHorses = 0;
    state.draftHorses = 0;
    state.artists = state.trainers = state.drivers = 0;
    state.municipality = std::string(kVillage);
    state.artistWage = kArtistWage;
    state.trainerWage = kTrainerWage;
    state.driverWage = kDriverWage;
    // Zero matches the staff counts cleared above, so recomputeWages is needed only once staff or
    // wages change.
    state.wagesPerTurn = 0;
}

void recomputeWages(GameState& state) {
    // Operands are widened before multiplying, so only the final cast rounds to double. At the
    // start wages, 2 artists, 1 trainer and 3 drivers give 200 + 80 + 150 = 430.
    const Extended artists = Extended(state.artists) * state.artistWage;
    const Extended trainers = Extended(state.trainers) * state.trainerWage;
    const Extended drivers = Extended(state.driverWage) * state.drivers;
    state.wagesPerTurn = static_cast<double>(artists + trainers + drivers);
}

}  // namespace state
