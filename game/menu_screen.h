// What the trading, staff and travel screens share: the screen up to its choice
// (title, headings, numbered menu lines, an empty line, the prompt), the lines
// made from a menu's table, and the refusal for want of money.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "game/game.h"

namespace game {

// Shared by buying and hiring; the caravan's refusal has no leading blank.
inline constexpr std::string_view kNotEnoughMoney = " Nemáte dost peněz!"_cp;

// "5 000": the menus print amounts in groups of three digits set apart by a blank.
std::string thousands(int amount);

// " 2. Stan          5 000 Kč": the choice, the label filled out to `labelWidth`
// and the amount right-aligned in five columns. Code page 852.
std::string pricedLine(int choice, std::string_view label, std::size_t labelWidth, int amount);

// " Zadejte vaši volbu číslem (1-5): ", the range from 1 to `highest`.
std::string choicePrompt(int highest);

// Draws the screen down to the prompt and returns the choice, 1 to the number of lines.
int askMenuChoice(Game& game, std::string_view title, std::initializer_list<std::string_view> headings,
                  std::span<const std::string> lines);

}  // namespace game
