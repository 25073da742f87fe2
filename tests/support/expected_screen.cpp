/*
 * Keeps a grid of wanted cells, lays texts over it and checks a recorded screen against it through
 * GoogleTest. UTF-8 is converted first and then takes the same path as raw bytes, so each cell
 * holds one code page byte and its colours. A later text overwrites an earlier one.
 */
#include "support/expected_screen.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "text/cp852.h"

namespace testing_support {

using terminal::Cell;
using terminal::kColumns;
using terminal::kRows;

namespace {

// Rows and columns count from 1, the array from 0: row 2, column 1 is element kColumns.
std::size_t index(int row, int column) { return static_cast<std::size_t>((row - 1) * kColumns + (column - 1)); }

}  // namespace

ExpectedScreen::ExpectedScreen(std::uint8_t fg, std::uint8_t bg) { cells_.fill(Cell{' ', fg, bg}); }

void ExpectedScreen::put(int row, int column, std::string_view utf8, std::uint8_t fg, std::uint8_t bg) {
    auto bytes = text::cp852::fromUtf8(utf8);
    if (!bytes) throw std::invalid_argument("expected text is not code page 852");
    putBytes(row, column, *bytes, fg, bg);
}

void ExpectedScreen::putBytes(int row, int column, std::string_view bytes, std::uint8_t fg, std::uint8_t bg) {
    // A text may end in the last column: from column 1, exactly kColumns bytes fit.
    if (column - 1 + static_cast<int>(bytes.size()) > kColumns)
        throw std::invalid_argument("expected text runs off its row");
    for (char ch : bytes) cells_[index(row, column++)] = Cell{static_cast<std::uint8_t>(ch), fg, bg};
}

void ExpectedScreen::expectMatches(const terminal::TextScreen& screen) const {
    for (int row = 1; row <= kRows; ++row) {
        std::string bytes;
        for (int column = 1; column <= kColumns; ++column) bytes += static_cast<char>(cells_[index(row, column)].ch);
        std::string text = text::cp852::toUtf8(bytes);
        // On an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole text
        // goes.
        text.erase(text.find_last_not_of(' ') + 1);
        EXPECT_EQ(screen.rowText(row), text) << "row " << row;

        for (int column = 1; column <= kColumns; ++column) {
            const Cell& want = cells_[index(row, column)];
            const Cell& got = screen.cell(row, column);
            if (got.fg != want.fg || got.bg != want.bg) {
                ADD_FAILURE() << "row " << row << ", column " << column << ": colours " << int(got.fg) << " on "
                              << int(got.bg) << ", expected " << int(want.fg) << " on " << int(want.bg);
                // Leaves this row only: one colour failure per row, and the rows below are still
                // checked.
                break;
            }
        }
    }
}

}  // namespace testing_support
