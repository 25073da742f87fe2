/*
 * Turns the game's screen, counted from 1, into a flat row-by-row array of console cells and a
 * cursor position counted from 0.
 */
#include "windows/console_cells.h"

#include <algorithm>

#include "terminal/cp852.h"

namespace windows {

ConsoleCells cellsOf(const console::TextScreen& screen) {
    ConsoleCells cells;
    for (int row = 1; row <= console::kRows; ++row) {
        for (int column = 1; column <= console::kColumns; ++column) {
            const console::Cell& cell = screen.cell(row, column);
            ConsoleCell& out = cells[static_cast<std::size_t>((row - 1) * console::kColumns + column - 1)];
            out.character = static_cast<char16_t>(cp852::toUnicode(cell.ch));
            // Foreground in the low four bits, background above: 7 on 1 gives 0x17.
            out.attributes = static_cast<std::uint16_t>((cell.fg & 0x0F) | ((cell.bg & 0x0F) << 4));
        }
    }
    return cells;
}

CellPosition cursorCellOf(const console::TextScreen& screen) {
    // A cursor column past the last stays on the last cell.
    return {screen.cursorRow() - 1, std::min(screen.cursorColumn(), console::kColumns) - 1};
}

}  // namespace windows
