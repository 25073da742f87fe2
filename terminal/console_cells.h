// The screen model as console cells, for a console that takes the
// virtual-terminal mode but prints the sequences as text (Wine's): there the
// screen goes out cell by cell (WriteConsoleOutputW) instead of through the
// presenter. Pure: the cells and the cursor are worked out here.
#pragma once

#include <array>
#include <cstdint>

#include "terminal/text_screen.h"

namespace terminal {

struct ConsoleCell {
    char16_t character = u' ';
    // A console attribute: the PC palette numbers are its bits (blue 1,
    // green 2, red 4, bright 8), the foreground low, the background high.
    std::uint16_t attributes = 0x07;
    bool operator==(const ConsoleCell&) const = default;
};

using ConsoleCells = std::array<ConsoleCell, kRows * kColumns>;

// Every cell of the screen, row by row; code page 852 bytes as the Unicode
// characters the presenter would send (control bytes as their PC glyphs).
ConsoleCells cellsOf(const TextScreen& screen);

// Where the console's cursor goes, from 0: behind column 80 it stays on the
// last column, as a console cursor cannot stand behind it.
struct CellPosition {
    int row;
    int column;
};
CellPosition cursorCellOf(const TextScreen& screen);

}  // namespace terminal
