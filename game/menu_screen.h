// What the trading and staff screens share: the screen up to its choice (title,
// headings, numbered menu lines, an empty line, the prompt) and the refusal
// for want of money.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "game/game.h"

namespace game {

// Shared by buying and hiring; the caravan's refusal has no leading blank.
inline constexpr std::string_view kNotEnoughMoney = " Nemáte dost peněz!"_cp;

// Draws the screen down to the prompt and returns the choice, 1 to the number of lines.
inline int askMenuChoice(Game& game, std::string_view title, std::initializer_list<std::string_view> headings,
                         std::span<const std::string_view> lines, std::string_view prompt) {
    game.console.showScreenTitle(title, headings);
    for (std::string_view line : lines) game.console.writeLine(line);
    game.console.writeLine({});
    askChoice(game, static_cast<int>(lines.size()), prompt);
    return static_cast<int>(game.state.menuChoice);
}

}  // namespace game
