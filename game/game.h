// The one game context: the state, the random sequence and the console, and the
// main menu that is the program's one loop.
#pragma once

#include <string_view>

#include "console/console.h"
#include "game/front_end_facts.h"
#include "game/random_sequence.h"
#include "state/game_state.h"
#include "terminal/terminal.h"
#include "terminal/ways_out.h"

namespace game {

struct Game {
    explicit Game(console::Console& c) : console(c) {}

    state::GameState state;
    game::RandomSequence random;
    console::Console& console;
};

// The start-up, the title screen and the main menu until the program ends.
// Returns the exit status (0 on the game's own ways out); a terminating
// signal passes through as terminal::TerminatedBySignal, with the console closed.
// The title screen names the front end's guide; its watch, when given, learns
// where the state lives for the run.
int runGame(terminal::Terminal& terminal, const FrontEndFacts& facts);

// Draws the main menu, asks for an entry and runs it.
void mainMenu(Game& game);

// Asks until the floored answer lies in 1..highest; leaves it in menuChoice.
// The main menu passes its fixed position, row 20, column 1.
struct FixedPosition {
    int row;
    int column;
};
void askChoice(Game& game, int highest, std::string_view prompt, const FixedPosition* position = nullptr);

// Ends the game when the capital is below zero after a turn.
void checkBankruptcy(Game& game);

}  // namespace game
