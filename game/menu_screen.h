// What the trading and staff screens share: the screen up to its choice (title,
// headings, numbered menu lines, an empty line, the prompt) and the arithmetic
// on the fields, done at extended precision and rounded back to the field's kind.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <string_view>

#include "game/game.h"
#include "state/stored_single.h"

namespace game {

// Shared by buying and hiring; the caravan's refusal has no leading blank.
inline constexpr std::string_view kNotEnoughMoney = " Nemáte dost peněz!"_cp;

// Counts kept as 16-bit integers stop at their ends instead of wrapping.
inline constexpr std::int16_t kCountMost = std::numeric_limits<std::int16_t>::max();
inline constexpr std::int16_t kCountLeast = std::numeric_limits<std::int16_t>::min();

// Draws the screen down to the prompt and returns the choice, 1 to the number of lines.
inline int askMenuChoice(Game& game, std::string_view title, std::initializer_list<std::string_view> headings,
                         std::span<const std::string_view> lines, std::string_view prompt) {
    game.console.showScreenTitle(title, headings);
    for (std::string_view line : lines) game.console.writeLine(line);
    game.console.writeLine({});
    askChoice(game, static_cast<int>(lines.size()), prompt);
    return static_cast<int>(game.state.menuChoice);
}

// One single-precision addition.
inline float plus(float field, state::Extended amount) { return state::storeSingle(state::Extended(field) + amount); }

// Money checks refuse only when the capital is less than the amount: equal is enough.
inline bool lacksMoney(const state::GameState& state, int amount) { return state::Extended(state.capital) < amount; }

}  // namespace game
