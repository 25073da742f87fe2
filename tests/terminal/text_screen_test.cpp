// The screen model's rules: clearing, the fit rule, the position behind
// column 80 and the scrolling of rows 1-24 that never touches row 25.
#include "terminal/text_screen.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "text/cp852.h"

using terminal::Cell;
using terminal::TextScreen;

namespace {

// The colours are set before the clear because clearing fills the cells with the current ones.
// Every test that starts here can count on blank cells in 15 on 1 and a cursor at row 1, column 1.
TextScreen blueScreen() {
    TextScreen s;
    s.setColors(15, 1);
    s.clearScreen();
    return s;
}

}  // namespace

TEST(TextScreen, ClearFillsAllRowsWithCurrentColoursAndHomesCursor) {
    TextScreen s;
    s.writeText("junk");
    s.moveCursor(10, 40);
    s.setColors(15, 1);
    s.clearScreen();
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) ASSERT_EQ(s.cell(row, column), (Cell{' ', 15, 1}));
    EXPECT_EQ(s.cursorRow(), 1);
    EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(TextScreen, SetColorsChangesOnlyLaterText) {
    TextScreen s = blueScreen();
    s.writeText("A");
    s.setColors(13, 1);
    s.writeText("B");
    EXPECT_EQ(s.cell(1, 1), (Cell{'A', 15, 1}));
    EXPECT_EQ(s.cell(1, 2), (Cell{'B', 13, 1}));
}

TEST(TextScreen, ShortTextOverLongerKeepsTheRest) {
    TextScreen s = blueScreen();
    s.writeText("abcdefgh");
    s.moveCursor(1, 1);
    s.writeText("XY");
    EXPECT_EQ(s.rowText(1), "XYcdefgh");
    EXPECT_EQ(s.cursorColumn(), 3);
}

TEST(TextScreen, EmptyTextWritesNothingAndNeverMoves) {
    TextScreen s = blueScreen();
    // Column 80 is the tightest starting point: a text of length zero must not be taken for one
    // that no longer fits.
    s.moveCursor(5, 80);
    s.writeText("");
    EXPECT_EQ(s.cursorRow(), 5);
    EXPECT_EQ(s.cursorColumn(), 80);
}

// The text is written on row 3 from `column`; `startRow` and `startColumn` name the cell where its
// first character must land.
struct FitCase {
    int column;
    std::size_t length;
    int startRow;
    int startColumn;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FitCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.length << " chars at column " << c.column; }

class TextScreenFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(TextScreenFit, TextThatDoesNotFitStartsOnNextRow) {
    const FitCase c = GetParam();
    TextScreen s = blueScreen();
    s.moveCursor(3, c.column);
    s.writeText(std::string(c.length, 'x'));
    // The first character lands where the fit rule puts it.
    EXPECT_EQ(s.cell(c.startRow, c.startColumn).ch, 'x');
    // The cell to the left must still be blank, which proves that the text starts here and not
    // earlier. Column 1 has no such neighbour.
    if (c.startColumn > 1) {
        EXPECT_EQ(s.cell(c.startRow, c.startColumn - 1).ch, ' ');
    }
    // When the text moved down, nothing of it may be left at the old position: it is moved whole,
    // not split.
    if (c.startRow == 4) {
        EXPECT_EQ(s.cell(3, c.column).ch, ' ');
    }
}

// A text fits when column + length - 1 is at most 80: 60 + 21 - 1 = 80 stays on row 3, 60 + 22 - 1
// = 81 goes to row 4.
INSTANTIATE_TEST_SUITE_P(Edges, TextScreenFit,
                         ::testing::Values(FitCase{60, 21, 3, 60},  // fits exactly to column 80
                                           FitCase{60, 22, 4, 1},   // one too many
                                           FitCase{1, 100, 3, 1},   // column 1 never moves first
                                           FitCase{80, 1, 3, 80}, FitCase{80, 2, 4, 1}));

TEST(TextScreen, LongTextFromColumnOneRunsOnAtNextRow) {
    TextScreen s = blueScreen();
    s.writeText(std::string(80, 'a') + "bc");
    EXPECT_EQ(s.cell(1, 80).ch, 'a');
    EXPECT_EQ(s.rowText(2), "bc");
    EXPECT_EQ(s.cursorRow(), 2);
    EXPECT_EQ(s.cursorColumn(), 3);
}

TEST(TextScreen, EightyCharactersThenLineEndLeaveNoEmptyRow) {
    TextScreen s = blueScreen();
    // The 80th character leaves the cursor on row 1, so the line end has only one row to go down.
    // Wrapping at once would put the cursor on row 3 and leave row 2 empty.
    s.writeLine(std::string(80, 'a'));
    EXPECT_EQ(s.cursorRow(), 2);
    EXPECT_EQ(s.cursorColumn(), 1);
    s.writeText("b");
    EXPECT_EQ(s.cell(2, 1).ch, 'b');
}

TEST(TextScreen, CursorWaitsBehindColumnEighty) {
    TextScreen s = blueScreen();
    s.moveCursor(7, 71);
    // The last z lands in column 71 + 10 - 1 = 80, and the cursor stays on row 7 until more text
    // comes.
    s.writeText(std::string(10, 'z'));
    EXPECT_EQ(s.cursorRow(), 7);
    EXPECT_EQ(s.cursorColumn(), 81);
    s.writeText("q");  // nothing fits behind column 80: the next row
    EXPECT_EQ(s.cell(8, 1).ch, 'q');
}

TEST(TextScreen, LineEndOnRow24ScrollsRows1To24AndSparesRow25) {
    TextScreen s = blueScreen();
    for (int row = 1; row <= 24; ++row) {
        s.moveCursor(row, 1);
        s.writeText(std::to_string(row));
    }
    // Row 25 as the game never writes it, but a loaded screen might hold.
    const Cell row25 = s.cell(25, 1);
    // The new colour tells the row brought in by the scroll from the old one: column 5 of row 24
    // was blank before too, but in 15 on 1.
    s.setColors(13, 1);
    s.moveCursor(24, 1);
    s.writeLine("");
    EXPECT_EQ(s.rowText(1), "2");
    EXPECT_EQ(s.rowText(23), "24");
    EXPECT_EQ(s.cell(24, 5), (Cell{' ', 13, 1}));
    EXPECT_EQ(s.rowText(24), "");
    EXPECT_EQ(s.cell(25, 1), row25);
    EXPECT_EQ(s.cursorRow(), 24);
    EXPECT_EQ(s.cursorColumn(), 1);
    EXPECT_EQ(s.scrollCount(), 1u);
}

TEST(TextScreen, WriteTextOnRow24NeverScrolls) {
    TextScreen s = blueScreen();
    s.writeText("top");
    s.moveCursor(24, 1);
    // Filling row 24 up to column 80 is not yet a reason to scroll, so "top" must still be on row
    // 1.
    s.writeText(std::string(80, 'x'));
    EXPECT_EQ(s.rowText(1), "top");
    EXPECT_EQ(s.cursorColumn(), 81);
    EXPECT_EQ(s.scrollCount(), 0u);
}

TEST(TextScreen, TextRunningPastRow24ScrollsAsItWraps) {
    TextScreen s = blueScreen();
    s.writeText("top");
    s.moveCursor(24, 79);
    s.writeText("abcd");  // does not fit: the line is ended first, with scrolling
    // The blank row 2 has moved up over "top". A row of blanks reads as an empty string, since
    // rowText leaves out trailing blanks.
    EXPECT_EQ(s.rowText(1), "");
    EXPECT_EQ(s.rowText(24), "abcd");
    EXPECT_EQ(s.scrollCount(), 1u);
}

TEST(TextScreen, MoveCursorStaysInsideTheScrollingArea) {
    TextScreen s = blueScreen();
    // Row 30 ends at 24, not 25, so the cursor cannot be moved into the row that never scrolls.
    // Column 81 is reached by writing only, not by a move.
    s.moveCursor(30, 100);
    EXPECT_EQ(s.cursorRow(), 24);
    EXPECT_EQ(s.cursorColumn(), 80);
    s.moveCursor(0, -3);
    EXPECT_EQ(s.cursorRow(), 1);
    EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(TextScreen, RowTextIsUtf8OfTheCodePageBytes) {
    TextScreen s = blueScreen();
    s.writeText(" Právě ░▓"_cp);
    EXPECT_EQ(s.rowText(1), " Právě ░▓");
    // Each character takes one cell, however many bytes it has in UTF-8: after the leading blank,
    // ě is the sixth character, and 0xD8 is its code in page 852.
    EXPECT_EQ(s.cell(1, 6).ch, 0xD8);
}
