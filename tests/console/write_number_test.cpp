// writeNumber's keeping a number on one row.
#include <gtest/gtest.h>

#include <cstdint>

#include "console/console.h"
#include "support/scripted_terminal.h"

namespace {

// Writes numbers at chosen cursor positions and checks the rows and the cursor afterwards. A
// number goes out together with its blanks as one piece, so the blanks count when it is decided
// whether it fits.
class NumberFormatWrite : public ::testing::Test {
protected:
    // The order matters: the console is built on the terminal, and the screen reference comes from
    // the console.
    testing_support::ScriptedTerminal terminal{{}};
    console::Console con{terminal};
    const terminal::TextScreen& screen = con.screen();
};

TEST_F(NumberFormatWrite, LeavesTheCursorBehindTheTrailingBlank) {
    con.moveCursor(3, 10);
    console::writeNumber(con, 50000.0f);
    console::writeNumber(con, std::int16_t{-7});
    console::writeNumber(con, 0.5);
    EXPECT_EQ(screen.rowText(3), "          50000 -7  .5");
    EXPECT_EQ(screen.cursorRow(), 3);
    // From column 10, " 50000 " takes seven cells, "-7 " three and " .5 " four, which ends at 24.
    EXPECT_EQ(screen.cursorColumn(), 24);
}

TEST_F(NumberFormatWrite, NumberThatFitsEndsInColumn80) {
    con.moveCursor(5, 78);
    console::writeNumber(con, std::int16_t{7});  // " 7 " fills columns 78-80
    EXPECT_EQ(screen.rowBytes(5).substr(77), " 7 ");
    EXPECT_EQ(screen.cursorRow(), 5);
    // The row is full but not ended; the next character would end it.
    EXPECT_EQ(screen.cursorColumn(), 81);
}

TEST_F(NumberFormatWrite, NumberThatDoesNotFitStartsTheNextRowWhole) {
    con.moveCursor(5, 1);
    con.writeText("x");
    con.moveCursor(5, 78);
    console::writeNumber(con, std::int16_t{12});  // " 12 " needs four cells, three are left
    EXPECT_EQ(screen.rowText(5), "x");
    EXPECT_EQ(screen.rowText(6), " 12");
    EXPECT_EQ(screen.cursorRow(), 6);
    EXPECT_EQ(screen.cursorColumn(), 5);
}

TEST_F(NumberFormatWrite, LongDoubleMovesToTheNextRow) {
    con.moveCursor(8, 70);
    console::writeNumber(con, 2.0 / 3.0);  // 19 characters, 11 left
    EXPECT_EQ(screen.rowText(8), "");
    EXPECT_EQ(screen.rowText(9), " .6666666666666666");
}

}  // namespace
