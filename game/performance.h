// The arithmetic of one performance, apart from its screen so that the random
// value can be supplied: the place row, the attendance, the takings and the two
// capital steps. The screen is stagePerformance (game/actions.h).
#pragma once

#include <string_view>

#include "state/game_state.h"

namespace game {

struct PlaceRow {
    float horseWeight;
    float artistWeight;
    float trainerWeight;
    float halveAt;       // ticket prices from here on halve the attendance,
    float quarterAt;     // from here on quarter it as well,
    float noVisitorsAt;  // and from here on nobody comes
};

// The row of the place, chosen by its exact text; nullptr for any other text.
const PlaceRow* placeRow(std::string_view municipality);

// The visitors for random value r (0 <= r < 1): the attraction of the
// performers, the floored share r of it, then the price cuts.
float countVisitors(const state::GameState& state, const PlaceRow& row, float ticketPrice, float r);

struct PerformanceResult {
    float visitors = 0;
    float takings = 0;
    double total = 0;  // takings less wages, worked out afresh at double precision
};

// Adds the takings to the capital and charges the wages, two separate roundings.
PerformanceResult settlePerformance(state::GameState& state, float ticketPrice, float visitors);

}  // namespace game
