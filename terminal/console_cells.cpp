#include "windows/console_cells.h"

#include <algorithm>

#include "text/cp852.h"

namespace windows {

ConsoleCells cellsOf(const terminal::TextScreen& screen) {
    ConsoleCells cells;
    for (int row = 1; row <= terminal::kRows; ++row) {
        for (int column = 1; column <= terminal::kColumns; ++column) {
            const terminal::Cell& cell = screen.cell(row, column);
            ConsoleCell& out = cells[static_cast<std::size_t>((row - 1) * terminal::kColumns + column - 1)];
            out.character = static_cast<char16_t>(text::cp852::toUnicode(cell.ch));
            out.attributes = static_cast<std::uint16_t>((cell.fg & 0x0F) | ((cell.bg & 0x0F) << 4));
        }
    }
    return cells;
}

CellPosition cursorCellOf(const terminal::TextScreen& screen) {
    return {screen.cursorRow() - 1, std::min(screen.cursorColumn(), terminal::kColumns) - 1};
}

}  // namespace windows
