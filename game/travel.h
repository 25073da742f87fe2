// The travel menu as one table: a line's label and fixed cost, and what the
// move needs and does. The screen's lines, its prompt's range and the charge
// come from it; the manual pages are held to it.
#pragma once

#include <array>
#include <string_view>

namespace game {

struct Destination {
    std::string_view label;  // code page 852, as are the texts below
    int fixedCost;           // charged with one turn's wages
    std::string_view municipality;
    bool needsTent;
    std::string_view confirmation;
};

extern const std::array<Destination, 2> kTravelMenu;

}  // namespace game
