// The program's entry: the real terminal, the game, and the way out.
#include <cstdio>
#include <exception>

#include "posix/posix_terminal.h"
#include "game/game.h"

int main() {
    return console::runOnPosixTerminal([](console::Terminal& terminal) { return game::runGame(terminal); });
}
