// Game states for test expectations: the start state, and every field as text
// for failure messages.
#pragma once

#include <iomanip>
#include <sstream>
#include <string>

#include "state/game_state.h"
#include "text/cp852.h"

namespace testing_support {

// The digits are enough to tell any two values apart.
inline std::string describe(const state::GameState& s) {
    std::ostringstream os;
    os << std::setprecision(17) << "{rings " << s.rings << ", tents " << s.tents << ", caravanPlaces "
       << s.caravanPlaces << ", trainedHorses " << s.trainedHorses << ", draftHorses " << s.draftHorses << ", artists "
       << s.artists << ", trainers " << s.trainers << ", drivers " << s.drivers << ", staffCount " << s.staffCount
       << ", capital " << s.capital << ", wagesPerTurn " << s.wagesPerTurn << ", municipality \""
       << text::cp852::toUtf8(s.municipality) << "\", menuChoice " << s.menuChoice << ", wages " << s.artistWage << "/"
       << s.trainerWage << "/" << s.driverWage << "}";
    return os.str();
}

inline state::GameState startState() {
    state::GameState state;
    state::setStartValues(state);
    return state;
}

}  // namespace testing_support
