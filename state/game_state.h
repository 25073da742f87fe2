// The one record of the game's variables, with the number kinds of the rules:
// single precision (float), double precision (double), the 16-bit integer and text.
#pragma once

#include <cstdint>
#include <string>

#include "state/extended.h"
#include "text/cp852.h"

namespace state {

// Arithmetic on the fields is done at extended precision (state/extended.h)
// and rounded to the kind of the field that stores the result.

inline constexpr std::string_view kVillage = "vesnice"_cp;
inline constexpr std::string_view kTown = "město"_cp;

// The wages per turn every game starts with. They are not saved, so a loaded
// game keeps them; the hiring menu shows them.
inline constexpr int kArtistWage = 100;
inline constexpr int kTrainerWage = 80;
inline constexpr int kDriverWage = 50;

struct GameState {
    float menuChoice = 0;
    float rings = 0;
    float tents = 0;
    float caravanPlaces = 0;
    float trainedHorses = 0;
    std::int16_t draftHorses = 0;
    float artists = 0;
    float trainers = 0;
    float drivers = 0;
    std::int16_t staffCount = 0;
    float artistWage = 0;
    float trainerWage = 0;
    std::int16_t driverWage = 0;
    float capital = 0;
    double wagesPerTurn = 0;
    std::string municipality;  // code page 852 bytes

    bool operator==(const GameState&) const = default;
};

// The start-up's assignments, in their order; menuChoice and staffCount stay 0.
void setStartValues(GameState& state);

// wagesPerTurn from the staff counts and the three wages.
void recomputeWages(GameState& state);

}  // namespace state
