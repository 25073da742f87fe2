// The screen as console cells: characters through code page 852, colours as
// console attributes, and where the console cursor goes.
#include "terminal/console_cells.h"

#include <gtest/gtest.h>

#include "text/cp852.h"

namespace {

using terminal::cellsOf;
using terminal::cursorCellOf;
using terminal::TextScreen;

const terminal::ConsoleCell& at(const terminal::ConsoleCells& cells, int row, int column) {
    return cells[static_cast<std::size_t>((row - 1) * terminal::kColumns + column - 1)];
}

TEST(ConsoleCells, CharactersAndColoursAsTheConsoleTakesThem) {
    TextScreen screen;
    screen.setColors(terminal::kBrightWhite, terminal::kBlue);
    screen.clearScreen();
    screen.writeText("Žák ░▓"_cp);
    screen.setColors(terminal::kLightMagenta, terminal::kBlue);
    screen.moveCursor(24, 80);
    screen.writeText(std::string_view("\x01", 1));
    const auto cells = cellsOf(screen);
    constexpr std::uint16_t kTitle = 0x0F | 0x10;  // bright white on blue: the console's attribute bits
    constexpr std::uint16_t kText = 0x0D | 0x10;   // light magenta on blue
    EXPECT_EQ(at(cells, 1, 1), (terminal::ConsoleCell{u'Ž', kTitle}));
    EXPECT_EQ(at(cells, 1, 3), (terminal::ConsoleCell{u'k', kTitle}));
    EXPECT_EQ(at(cells, 1, 5), (terminal::ConsoleCell{u'░', kTitle}));
    EXPECT_EQ(at(cells, 1, 6), (terminal::ConsoleCell{u'▓', kTitle}));
    // Blanks keep the colours they were cleared in; a control byte shows its glyph.
    EXPECT_EQ(at(cells, 12, 40), (terminal::ConsoleCell{u' ', kTitle}));
    EXPECT_EQ(at(cells, 24, 80), (terminal::ConsoleCell{u'☺', kText}));
}

TEST(ConsoleCells, AFreshScreenIsLightGreyOnBlack) {
    EXPECT_EQ(at(cellsOf(TextScreen{}), 1, 1), (terminal::ConsoleCell{u' ', 0x07}));
}

TEST(ConsoleCells, TheCursorStandsOnItsCellOrOnTheLastColumnBehindIt) {
    TextScreen screen;
    screen.moveCursor(20, 36);
    EXPECT_EQ(cursorCellOf(screen).row, 19);
    EXPECT_EQ(cursorCellOf(screen).column, 35);
    screen.moveCursor(3, 1);
    screen.writeText(std::string(80, 'x'));
    ASSERT_EQ(screen.cursorColumn(), 81);
    EXPECT_EQ(cursorCellOf(screen).row, 2);
    EXPECT_EQ(cursorCellOf(screen).column, 79);
}

}  // namespace
