// The end of the game after a turn that leaves the capital below zero: the
// game-over lines under whatever the turn's screen shows, one key, and the way
// out (runGame closes the console and the program ends with status 0).
#include "game/game.h"

namespace game {

void checkBankruptcy(Game& game) {
    // Strict, on the stored value: a capital of exactly 0 goes on.
    if (!(game.state.capital < 0)) return;
    console::Console& c = game.console;
    c.setColors(terminal::kBrightWhite, terminal::kBlue);
    c.writeLine({});
    c.writeLine(" TOTO KOLO JIŽ NEMÁTE Z ČEHO ZAPLATIT PLATY ZAMĚSTNANCŮ!"_cp);
    c.writeLine(" VAŠE RIDIZAAŘENÍ JE U KONCE!"_cp);
    c.writeLine({});
    // Not ended, so the screen does not move while it waits.
    c.writeText(console::kPressKeyLine);
    c.waitForKey();
    throw terminal::EndOfProgram{};
}

}  // namespace game
