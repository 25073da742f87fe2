// The buying and selling menus, one table each: a line's label and price, and
// the rule that buys or sells at that price. The screens' lines, their prompt's
// range and the rules' amounts come from these; the manual pages are held to them.
#pragma once

#include <array>
#include <string_view>

#include "state/game_state.h"

namespace game {

struct TradeItem {
    std::string_view label;  // code page 852
    int price;               // crowns paid or got
    // Checks in its order and changes the state only when all pass; returns the one outcome line.
    std::string_view (*rule)(state::GameState& state, int price);
};

extern const std::array<TradeItem, 5> kBuyMenu;
extern const std::array<TradeItem, 5> kSellMenu;

}  // namespace game
