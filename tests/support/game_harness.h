// The one way tests wire the game: a scripted terminal, the console over it
// and the game context over that, the state at its start values.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "game/game.h"
#include "support/scripted_terminal.h"

namespace testing_support {

// What a player types at a screen, Enters included, already typed when the
// screen asks (one frame for the whole answer), then a key that types nothing
// to end the screen's closing wait.
inline Script answerThenClose(std::string_view typed) { return ahead(typed) + key(terminal::KeyCode::Other); }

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
