#include "game/menu_screen.h"

#include <algorithm>

namespace game {

std::string thousands(int amount) {
    std::string digits = std::to_string(amount);
    const std::size_t first = digits.front() == '-' ? 1 : 0;
    for (std::size_t at = digits.size(); at > first + 3;) {
        at -= 3;
        digits.insert(at, 1, ' ');
    }
    return digits;
}

std::string pricedLine(int choice, std::string_view label, std::size_t labelWidth, int amount) {
    constexpr std::size_t kAmountWidth = 5;
    std::string line = " ";
    line += std::to_string(choice);
    line += ". ";
    line += label;
    line.append(labelWidth - std::min(labelWidth, label.size()), ' ');
    const std::string digits = thousands(amount);
    line.append(kAmountWidth - std::min(kAmountWidth, digits.size()), ' ');
    line += digits;
    line += " Kč"_cp;
    return line;
}

std::string choicePrompt(int highest) {
    return std::string(" Zadejte vaši volbu číslem (1-"_cp) + std::to_string(highest) + "): ";
}

int askMenuChoice(Game& game, std::string_view title, std::initializer_list<std::string_view> headings,
                  std::span<const std::string> lines) {
    game.console.showScreenTitle(title, headings);
    for (const std::string& line : lines) game.console.writeLine(line);
    game.console.writeLine({});
    const int highest = static_cast<int>(lines.size());
    askChoice(game, highest, choicePrompt(highest));
    return static_cast<int>(game.state.menuChoice);
}

}  // namespace game
