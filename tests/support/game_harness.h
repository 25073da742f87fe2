// The one way tests wire the game: a scripted terminal, the console over it
// and the game context over that, the state at its start values.
#pragma once

#include <cstdint>
#include <utility>

#include "console/console.h"
#include "game/game.h"
#include "support/scripted_terminal.h"

namespace testing_support {

struct GameHarness {
    explicit GameHarness(Script script) : terminal(std::move(script)), console(terminal), game(console) {
        state::setStartValues(game.state);
    }

    // Opens the console and leaves the colours a screen finds: 13 on 1 after a
    // prompt of the main menu, 15 on 1 after the start-up and every closing.
    void open(std::uint8_t fg, std::uint8_t bg = terminal::kBlue) {
        console.openConsole();
        console.setColors(fg, bg);
    }

    const terminal::TextScreen& last() const { return terminal.lastFrame(); }

    ScriptedTerminal terminal;
    console::Console console;
    game::Game game;
};

}  // namespace testing_support
