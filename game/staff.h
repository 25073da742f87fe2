// The hiring and dismissal menus, one table each: a line's label, the fee or
// severance pay (and for hiring the wage per turn), and what the one rule of
// each menu needs to know of the employee. The screens' lines, their prompt's
// range and the rules' amounts come from these; the manual pages are held to them.
#pragma once

#include <array>
#include <string_view>

#include "state/game_state.h"

namespace game {

struct Hire {
    std::string_view label;  // code page 852, as are the lines below
    int fee;
    int wage;  // what the menu says; the wages per turn are worked out from the state's own
    float state::GameState::*count;
    std::string_view noRoom;
    std::string_view hired;
};

struct Dismissal {
    std::string_view label;
    int severance;
    float state::GameState::*count;
    std::string_view none;
    std::string_view noMoney;
    std::string_view dismissed;
};

extern const std::array<Hire, 3> kHireMenu;
extern const std::array<Dismissal, 3> kDismissalMenu;

}  // namespace game
