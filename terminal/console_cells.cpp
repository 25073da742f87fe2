/*
 * Converts the screen model, counted from 1, into a row-by-row array of console cells and a cursor
 * position counted from 0.
 */
#include "terminal/console_cells.h"

#include <algorithm>

#include "text/cp852.h"

namespace terminal {

ConsoleCells cellsOf(const TextScreen& screen) {
    ConsoleCells cells;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& cell = screen.cell(row, column);
            ConsoleCell& out = cells[static_cast<std::size_t>((row - 1) * kColumns + column - 1)];
            out.character = static_cast<char16_t>(text::cp852::toUnicode(cell.ch));
            // The masks keep each colour in its own four bits: foreground 7 on background 1 gives
            // 0x17.
            out.attributes = static_cast<std::uint16_t>((cell.fg & 0x0F) | ((cell.bg & 0x0F) << 4));
        }
    }
    return cells;
}

CellPosition cursorCellOf(const TextScreen& screen) {
    // Only the column is capped: 81 becomes 79.
    return {screen.cursorRow() - 1, std::min(screen.cursorColumn(), kColumns) - 1};
}

}  // namespace terminal
