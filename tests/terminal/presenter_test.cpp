// The presenter's bytes, checked byte for byte.
#include "terminal/presenter.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "support/model_terminal.h"
#include "text/cp852.h"

namespace {

using terminal::PresentOptions;
using terminal::TextCursor;
using terminal::TextScreen;

// Hides the cursor, resets the colours, goes to the top left and erases. The reset has to come
// before the erase, or a terminal that erases in the current background would fill the screen with
// the old one.
const std::string kRedrawPrefix = "\x1b[?25l\x1b[0m\x1b[H\x1b[2J";

// Options for a terminal of the given size; what is not set here, such as erasing in colour, keeps
// its default.
PresentOptions terminal(int rows, int columns, bool utf8 = true) {
    PresentOptions options;
    options.utf8 = utf8;
    options.terminalRows = rows;
    options.terminalColumns = columns;
    return options;
}

// A menu-like screen: magenta on blue, cursor hidden.
TextScreen menuScreen() {
    // The cursor ends behind "Menu", at row 5, column 14. The expected moves in the tests below
    // count from there.
    TextScreen screen;
    screen.setColors(13, 1);
    screen.clearScreen();
    screen.moveCursor(5, 10);
    screen.writeText("Menu");
    return screen;
}

// The frame is larger than the 3 x 10 terminal, so each row is cut to ten cells: row 2 is two
// blanks, "Ahoj" and four blanks. The colour set after the writing touches no cell, and shows only
// as the 95 sent before the last move.
TEST(PresenterFullRedraw, DrawsEveryCellOfTheTerminalAndEndsInTheCurrentColours) {
    TextScreen next;
    next.setColors(15, 1);
    next.clearScreen();
    next.moveCursor(2, 3);
    next.writeText("Ahoj");
    next.setColors(13, 1);

    // Rows follow by CR LF; the cursor ends where the frame has it, behind "Ahoj".
    EXPECT_EQ(presentFrame(nullptr, next, terminal(3, 10)),
              kRedrawPrefix + "\x1b[97;44m          \r\n  Ahoj    \r\n          \x1b[95m\x1b[2;7H");
}

// Only the rows the terminal has are drawn: an 80 x 24 terminal never sees row 25.
TEST(PresenterFullRedraw, ClipsToTheTerminalRows) {
    TextScreen next;
    next.setColors(15, 1);
    next.clearScreen();
    for (int rows : {25, 24}) {
        std::string expected = kRedrawPrefix + "\x1b[97;44m" + std::string(80, ' ');
        for (int row = 2; row <= rows; ++row) expected += "\r\n" + std::string(80, ' ');
        expected += "\x1b[H";
        EXPECT_EQ(presentFrame(nullptr, next, terminal(rows, 80)), expected) << rows << " rows";
    }

    // Changes on row 25 are not drawn on a 24-row terminal either.
    TextScreen grey;
    // This looks only for an absolute move to row 25, the form that would address the row
    // outright.
    EXPECT_EQ(presentFrame(&grey, next, terminal(24, 80)).find("\x1b[25;"), std::string::npos);
}

TEST(PresenterFullRedraw, ShowsATypingCursorWithItsShape) {
    TextScreen next;
    next.setColors(13, 1);
    next.clearScreen();
    // The shape is expected before the cursor is shown, so that it does not appear for a moment in
    // its old shape.
    next.setTextCursor(TextCursor::Shown);
    // Behind the terminal's only column the wrap is pending: CR, not a relative move.
    EXPECT_EQ(presentFrame(nullptr, next, terminal(1, 1)), kRedrawPrefix + "\x1b[95;44m \r\x1b[4 q\x1b[?25h");
    next.setTextCursor(TextCursor::Tall);
    EXPECT_EQ(presentFrame(nullptr, next, terminal(1, 1)), kRedrawPrefix + "\x1b[95;44m \r\x1b[2 q\x1b[?25h");
}

// The PC counts blue as 1 and red as 4, ANSI the other way round, so PC 1 becomes 34 and PC 4
// becomes 31. Colours 8 to 15 use the bright codes from 90 up. Backgrounds have only eight values,
// hence pc & 7: PC 9 is drawn as 94 on 44.
TEST(PresenterColours, MapsThePcPaletteToAnsi) {
    const char* foreground[16] = {"30", "34", "32", "36", "31", "35", "33", "37",
                                  "90", "94", "92", "96", "91", "95", "93", "97"};
    const char* background[8] = {"40", "44", "42", "46", "41", "45", "43", "47"};
    for (int pc = 0; pc < 16; ++pc) {
        TextScreen next;
        next.setColors(static_cast<std::uint8_t>(pc), static_cast<std::uint8_t>(pc & 7));
        next.clearScreen();
        EXPECT_EQ(presentFrame(nullptr, next, terminal(1, 1)),
                  kRedrawPrefix + "\x1b[" + foreground[pc] + ";" + background[pc & 7] + "m \r")
            << "PC colour " << pc;
    }
}

// Where the terminal draws 24-bit colour, the PC palette's own values: the
// game's two pairs and the rest of the palette.
TEST(PresenterColours, GivesThePcPalettesExactValuesWhereTheTerminalDrawsThem) {
    struct ExactCase {
        int fg, bg;
        std::string sgr;
    };
    const ExactCase cases[] = {
        {15, 1, "38;2;255;255;255;48;2;0;0;170"},
        {13, 1, "38;2;255;85;255;48;2;0;0;170"},
        {6, 0, "38;2;170;85;0;48;2;0;0;0"},
        {8, 7, "38;2;85;85;85;48;2;170;170;170"},
    };
    PresentOptions exact = terminal(1, 1);
    exact.exactColours = true;
    for (const ExactCase& c : cases) {
        TextScreen next;
        next.setColors(static_cast<std::uint8_t>(c.fg), static_cast<std::uint8_t>(c.bg));
        next.clearScreen();
        EXPECT_EQ(presentFrame(nullptr, next, exact), kRedrawPrefix + "\x1b[" + c.sgr + "m \r") << c.fg << "/" << c.bg;
    }
    // A change of one colour sends that one alone, as with palette codes.
    const TextScreen menu = menuScreen();
    TextScreen next = menu;
    next.setColors(terminal::kBrightWhite, terminal::kBlue);
    next.writeText("!");
    exact = PresentOptions{};
    exact.exactColours = true;
    const std::string out = presentFrame(&menu, next, exact);
    EXPECT_NE(out.find("\x1b[38;2;255;255;255m!"), std::string::npos) << ::testing::PrintToString(out);
    EXPECT_EQ(out.find("48;2"), std::string::npos) << ::testing::PrintToString(out);
}

// One edit of the menu screen and the whole output it must cause, moves and colours included. An
// empty string means that nothing at all may be sent.
struct ChangeCase {
    const char* name;
    std::function<void(TextScreen&)> change;
    std::string expected;
};

TEST(PresenterChanges, SendsOnlyWhatChanged) {
    const ChangeCase cases[] = {
        {"unchanged frame", [](TextScreen&) {}, ""},
        {"single cell, same colours",
         [](TextScreen& s) {
             s.moveCursor(3, 7);
             s.writeText("x");
         },
         "\x1b[3;7Hx"},
        {"single cell, new colour",
         [](TextScreen& s) {
             s.setColors(15, 1);
             s.moveCursor(3, 7);
             s.writeText("x");
         },
         "\x1b[3;7H\x1b[97mx"},
        {"adjacent cells need one move",
         [](TextScreen& s) {
             s.moveCursor(3, 7);
             s.writeText("xy");
         },
         "\x1b[3;7Hxy"},
        {"colour change inside a run",
         [](TextScreen& s) {
             s.moveCursor(3, 1);
             s.writeText("ab");
             s.setColors(14, 4);
             s.writeText("cd");
         },
         "\x1b[3Hab\x1b[93;41mcd"},
        {"back along the row by a relative move",
         [](TextScreen& s) {
             s.moveCursor(5, 10);
             s.writeText("Nemu");
         },
         "\x1b[4DNemu"},
        {"long gap is skipped",
         [](TextScreen& s) {
             s.moveCursor(7, 1);
             s.writeText("a");
             s.moveCursor(7, 20);
             s.writeText("b");
         },
         "\n\n\ra\x1b[20Gb"},
        {"gap in another colour is skipped",
         [](TextScreen& s) {
             s.setColors(15, 1);
             s.moveCursor(5, 9);
             s.writeText("A");
             s.moveCursor(5, 11);
             s.writeText("B");
             s.setColors(13, 1);
         },
         "\x1b[9G\x1b[97mA\x1b[CB\x1b[95m"},
        {"the next row by LF, CR and the unchanged cell sent again",
         [](TextScreen& s) {
             s.moveCursor(8, 5);
             s.writeText("a");
             s.moveCursor(9, 2);
             s.writeText("b");
         },
         "\x1b[8;5Ha\n\r b"},
        {"behind column 80 only CR moves, no relative move",
         [](TextScreen& s) {
             s.moveCursor(2, 80);
             s.writeText("x");
             s.writeText("y");
         },
         "\x1b[2;80Hx\r\ny"},
        {"only the current colours changed", [](TextScreen& s) { s.setColors(15, 1); }, "\x1b[97m"},
        {"blanks cleared in another foreground look the same",
         [](TextScreen& s) {
             s.setColors(15, 1);
             s.clearScreen();
             s.moveCursor(5, 10);
             s.writeText("Menu");
         },
         "\x1b[4D\x1b[97mMenu"},
        {"a gap of blanks in another foreground is rewritten",
         [](TextScreen& s) {
             s.setColors(15, 1);
             s.clearScreen();
             s.setColors(13, 1);
             s.moveCursor(5, 10);
             s.writeText("Menu");
             s.moveCursor(5, 16);
             s.writeText("X");
         },
         "  X"},
        {"a blank on another background is sent",
         [](TextScreen& s) {
             s.setColors(13, 4);
             s.moveCursor(6, 3);
             s.writeText(" ");
             s.setColors(13, 1);
         },
         "\n\r  \x1b[41m \x1b[44m"},
    };
    const TextScreen last = menuScreen();
    for (const ChangeCase& c : cases) {
        TextScreen next = last;
        c.change(next);
        EXPECT_EQ(presentFrame(&last, next, PresentOptions{}), c.expected) << c.name;
    }
}

TEST(PresenterChanges, ErasesBlanksOnlyWhereTheTerminalErasesInColourAndOwnsWhatIsErased) {
    TextScreen last = menuScreen();
    last.moveCursor(5, 1);
    last.writeText(std::string(60, 'x'));
    TextScreen next = last;
    next.moveCursor(5, 1);
    next.writeText(std::string(60, ' '));
    next.moveCursor(5, 3);
    next.writeText("ab");

    // Both options promise erasing in colour; they differ only in the width, which decides whether
    // erasing to the end of the line is allowed.
    PresentOptions erasing;
    erasing.backgroundColorErase = true;
    PresentOptions wide = erasing;
    wide.terminalColumns = 100;
    // Two blanks are cheaper sent than erased; the 56 behind "ab" reach the edge
    // of an 80-column terminal, but not of a wider one, where EL would erase
    // columns the game does not own.
    EXPECT_EQ(presentFrame(&last, next, erasing), "\r  ab\x1b[K");
    // The count runs from column 5 to column 80, which is 76 cells. The last 20 are blank already,
    // so erasing them again does no harm. Erasing leaves the cursor at column 5, where the frame
    // wants it, so no move follows.
    EXPECT_EQ(presentFrame(&last, next, wide), "\r  ab\x1b[76X");
    // Without the terminal's promise every blank goes out, and the cursor back.
    EXPECT_EQ(presentFrame(&last, next, PresentOptions{}), "\r  ab" + std::string(56, ' ') + "\x1b[5G");

    // A full redraw of a blue screen: the screen cleared in blue, nothing else;
    // on the wider terminal cleared in the default colours and erased per row.
    TextScreen blank;
    blank.setColors(13, 1);
    blank.clearScreen();
    // The colours are set before the erase here, so that the erase itself paints the screen blue.
    EXPECT_EQ(presentFrame(nullptr, blank, erasing), "\x1b[?25l\x1b[0;95;44m\x1b[H\x1b[2J");
    std::string expected = kRedrawPrefix + "\x1b[95;44m\x1b[80X";
    // Erasing characters does not move the cursor, so it stays in column 1 and a line feed without
    // CR reaches the next row. Clearing the wide terminal in blue would have coloured columns 81
    // to 100 too.
    for (int row = 2; row <= 25; ++row) expected += "\n\x1b[80X";
    EXPECT_EQ(presentFrame(nullptr, blank, wide), expected + "\x1b[H");
}

// A new screen costs less cleared in blue than as a difference (from row 2:
// a clear from the top left some terminals keep in their scrollback); a
// screen that scrolled costs less scrolled in a region of rows 1-24, leaving
// row 25 alone.
TEST(PresenterChanges, ClearsOrScrollsWhereThatIsCheaper) {
    PresentOptions erasing;
    erasing.backgroundColorErase = true;
    TextScreen full;
    full.setColors(13, 1);
    full.clearScreen();
    // Rows 1 to 24 are filled with the letters b to y, each used once, so a row that moved can
    // match only one old row.
    for (int row = 1; row <= 24; ++row) {
        full.moveCursor(row, 1);
        full.writeText(std::string(70, static_cast<char>('a' + row % 26)));
    }
    TextScreen cleared = full;
    cleared.clearScreen();
    cleared.moveCursor(2, 1);
    cleared.writeText("Menu");
    // Rows 2 and below are erased first, then row 1 by itself. That leaves the cursor at the top
    // left, one line feed away from where "Menu" begins.
    EXPECT_EQ(presentFrame(&full, cleared, erasing), "\x1b[2H\x1b[J\x1b[H\x1b[K\nMenu");

    TextScreen scrolled = full;
    scrolled.moveCursor(24, 1);
    scrolled.writeLine("");
    scrolled.writeLine("");
    // Two line feeds on the last row of the region move rows 1 to 24 up by two. Setting or
    // resetting the region sends the cursor to the top left, so its place must be sent again after
    // each.
    EXPECT_EQ(presentFrame(&full, scrolled, erasing), "\x1b[1;24r\x1b[24H\n\n\x1b[r\x1b[24H");
    // Without erasing in colour the new rows are not known and are drawn.
    const std::string plain = presentFrame(&full, scrolled, PresentOptions{});
    // The scroll takes 7 bytes for the region, 5 for the move, 2 line feeds and 3 for the reset,
    // 17 in all.
    EXPECT_EQ(plain.substr(0, 17), "\x1b[1;24r\x1b[24H\n\n\x1b[r");
    // Behind the scroll come a 5-byte move to row 23, its 80 blanks, CR LF, the 80 blanks of row
    // 24 and a CR back to column 1.
    EXPECT_EQ(plain.size(), 17 + 5 + 80 + 2 + 80 + 1u) << plain;
}

struct CursorCase {
    const char* name;
    TextCursor before;
    std::function<void(TextScreen&)> change;
    std::string expected;
};

TEST(PresenterCursor, ShowsHidesAndShapesOnlyOnChange) {
    const CursorCase cases[] = {
        {"appears as underline", TextCursor::Hidden, [](TextScreen& s) { s.setTextCursor(TextCursor::Shown); },
         "\x1b[4 q\x1b[?25h"},
        {"appears tall", TextCursor::Hidden, [](TextScreen& s) { s.setTextCursor(TextCursor::Tall); },
         "\x1b[2 q\x1b[?25h"},
        {"insert mode toggled", TextCursor::Shown, [](TextScreen& s) { s.setTextCursor(TextCursor::Tall); },
         "\x1b[2 q"},
        {"back to underline", TextCursor::Tall, [](TextScreen& s) { s.setTextCursor(TextCursor::Shown); }, "\x1b[4 q"},
        {"disappears", TextCursor::Shown, [](TextScreen& s) { s.setTextCursor(TextCursor::Hidden); }, "\x1b[?25l"},
        {"unchanged", TextCursor::Tall, [](TextScreen&) {}, ""},
        {"moves without a change of cells", TextCursor::Shown, [](TextScreen& s) { s.moveCursor(20, 9); }, "\x1b[9G"},
        {"a typed character moves it along: no hide", TextCursor::Shown, [](TextScreen& s) { s.writeText("7"); }, "7"},
        {"its own row redrawn: no hide", TextCursor::Shown,
         [](TextScreen& s) {
             s.moveCursor(20, 1);
             s.writeText("?");
             s.moveCursor(20, 5);
         },
         "\r?   "},
        {"hidden while another row is drawn", TextCursor::Shown,
         [](TextScreen& s) {
             s.moveCursor(22, 1);
             s.writeText("Redo from start");
             s.moveCursor(20, 5);
         },
         "\x1b[?25l\n\n\rRedo from start\x1b[20;5H\x1b[?25h"},
        {"waiting behind column 80 shows at column 80", TextCursor::Hidden,
         [](TextScreen& s) {
             s.moveCursor(20, 79);
             s.writeText("ab");
             s.setTextCursor(TextCursor::Shown);
         },
         "\x1b[79Gab\x1b[4 q\x1b[?25h"},
        {"disappears as cells change", TextCursor::Shown,
         [](TextScreen& s) {
             s.writeText("7");
             s.setTextCursor(TextCursor::Hidden);
         },
         "7\x1b[?25l"},
    };
    for (const CursorCase& c : cases) {
        TextScreen last = menuScreen();
        last.moveCursor(20, 5);
        last.setTextCursor(c.before);
        TextScreen next = last;
        c.change(next);
        EXPECT_EQ(presentFrame(&last, next, PresentOptions{}), c.expected) << c.name;
    }
}

// Whatever comes after the program finds the cursor where the game left it:
// the title screen leaves it at row 24, column 1, hidden.
TEST(PresenterCursor, AHiddenCursorStandsAtTheFramesCursor) {
    TextScreen title = menuScreen();
    title.moveCursor(24, 1);
    // The model erases in the default colours, matching the options used below, which do not
    // promise erasing in colour.
    testing_support::ModelTerminal model(25, 80, false);
    ASSERT_TRUE(model.apply(presentFrame(nullptr, title, PresentOptions{})));
    EXPECT_FALSE(model.visible);
    EXPECT_EQ(model.row, 24);
    EXPECT_EQ(model.column, 1);

    // A move alone is sent, here as the two blanks sent again.
    TextScreen next = title;
    next.moveCursor(24, 3);
    EXPECT_EQ(presentFrame(&title, next, PresentOptions{}), "  ");
}

// The shape argument is read and written: it holds the shape sent last and outlives the frames in
// which the cursor is hidden, which a comparison of two frames cannot do.
TEST(PresenterCursor, SendsTheShapeOnlyWhenItChangesAcrossHiddenStretches) {
    TextScreen shown = menuScreen();
    shown.setTextCursor(TextCursor::Tall);
    TextScreen hidden = shown;
    hidden.setTextCursor(TextCursor::Hidden);
    TextScreen underline = shown;
    underline.setTextCursor(TextCursor::Shown);

    // Starts as if the tall cursor had been sent already. Hiding it leaves the value alone, so
    // showing it again needs only the show sequence.
    TextCursor shape = TextCursor::Tall;
    EXPECT_EQ(presentFrame(&shown, hidden, PresentOptions{}, &shape), "\x1b[?25l");
    EXPECT_EQ(shape, TextCursor::Tall);
    EXPECT_EQ(presentFrame(&hidden, shown, PresentOptions{}, &shape), "\x1b[?25h");
    EXPECT_EQ(presentFrame(&shown, hidden, PresentOptions{}, &shape), "\x1b[?25l");
    EXPECT_EQ(presentFrame(&hidden, underline, PresentOptions{}, &shape), "\x1b[4 q\x1b[?25h");
    EXPECT_EQ(shape, TextCursor::Shown);
    // Not known (nothing given, or after a redraw): sent.
    EXPECT_EQ(presentFrame(&hidden, shown, PresentOptions{}), "\x1b[2 q\x1b[?25h");
    shape = TextCursor::Tall;
    // The value matches the frame here, yet a redraw must not rely on it and sends the shape all
    // the same.
    EXPECT_NE(presentFrame(nullptr, shown, PresentOptions{}, &shape).find("\x1b[2 q"), std::string::npos);
}

// A terminal that ignores shape sequences gets none, but the cursor still
// shows and hides.
TEST(PresenterCursor, NoShapeWhereTheTerminalIgnoresShapes) {
    TextScreen tall = menuScreen();
    tall.setTextCursor(TextCursor::Tall);
    TextScreen hidden = tall;
    hidden.setTextCursor(TextCursor::Hidden);
    PresentOptions shapeless;
    shapeless.cursorShapes = false;
    TextCursor shape = TextCursor::Hidden;
    const std::string full = presentFrame(nullptr, tall, shapeless, &shape);
    EXPECT_EQ(full.find(" q"), std::string::npos);
    EXPECT_TRUE(full.ends_with("\x1b[?25h"));
    EXPECT_EQ(presentFrame(&tall, hidden, shapeless, &shape), "\x1b[?25l");
    EXPECT_EQ(presentFrame(&hidden, tall, shapeless, &shape), "\x1b[?25h");
}

// The cursor colour goes out whenever the cursor is shown, or its colour
// changes while it shows; never without the option.
TEST(PresenterCursor, ColoursTheCursorInTheFramesForegroundWhenShown) {
    TextScreen shown = menuScreen();
    shown.setTextCursor(TextCursor::Shown);
    TextScreen hidden = shown;
    hidden.setTextCursor(TextCursor::Hidden);
    TextScreen white = shown;
    white.setColors(terminal::kBrightWhite, terminal::kBlue);
    PresentOptions coloured;
    coloured.cursorColour = true;
    TextCursor shape = TextCursor::Shown;
    EXPECT_EQ(presentFrame(&hidden, shown, coloured, &shape), "\x1b]12;#ff55ff\a\x1b[?25h");
    EXPECT_EQ(presentFrame(&shown, shown, coloured, &shape), "");
    EXPECT_EQ(presentFrame(&shown, white, coloured, &shape), "\x1b[97m\x1b]12;#ffffff\a");
    EXPECT_EQ(presentFrame(&white, hidden, coloured, &shape), "\x1b[95m\x1b[?25l");
    EXPECT_NE(presentFrame(nullptr, shown, coloured, &shape).find("\x1b]12;#ff55ff\a"), std::string::npos);
    EXPECT_EQ(presentFrame(nullptr, shown, PresentOptions{}, &shape).find("\x1b]"), std::string::npos);
}

struct GlyphCase {
    std::string_view cell;
    std::string utf8;
    std::string ascii;
};

TEST(PresenterCharacters, SendsUtf8OrAsciiStandIns) {
    const GlyphCase cases[] = {
        {"ě"_cp, "ě", "e"}, {"░"_cp, "░", ":"},
        {"▓"_cp, "▓", "#"}, {"\x1b", "←", "?"},  // never the control byte itself
        {"\x0a", "◙", "?"}, {"\x7f", "⌂", "?"},
    };
    const TextScreen last = menuScreen();
    for (const GlyphCase& c : cases) {
        TextScreen next = last;
        next.moveCursor(1, 1);
        next.writeText(c.cell);
        EXPECT_EQ(presentFrame(&last, next, terminal(25, 80, true)), "\x1b[H" + c.utf8) << c.utf8;
        EXPECT_EQ(presentFrame(&last, next, terminal(25, 80, false)), "\x1b[H" + c.ascii) << c.utf8;
    }
}

TEST(PresenterCharacters, SendsTheBytesOfASingleByteCodeset) {
    std::array<char, 256> bytes;
    bytes.fill('?');
    bytes[0xD8] = '\xEC';  // ě as ISO-8859-2 has it
    PresentOptions options = terminal(25, 80, false);
    options.singleByteOutput = &bytes;
    const TextScreen last = menuScreen();
    TextScreen next = last;
    next.moveCursor(1, 1);
    next.writeText("ěš"_cp);
    EXPECT_EQ(presentFrame(&last, next, options), "\x1b[H\xEC?");
}

// Whatever the cells hold, each shows as its glyph: the only control bytes
// sent are the presenter's own moves and sequences, and in ASCII mode nothing
// above 0x7F goes out.
TEST(PresenterCharacters, NoCellReachesTheTerminalAsAControl) {
    TextScreen next;
    // With 80 bytes to a row the 256 values fill rows 1 to 3 and the first 16 columns of row 4.
    // The cursor is set before each one, so the test does not depend on how writing moves it.
    for (int byte = 0; byte < 256; ++byte) {
        next.moveCursor(1 + byte / 80, 1 + byte % 80);
        next.writeText(std::string(1, static_cast<char>(byte)));
    }
    testing_support::ModelTerminal model(25, 80, false);
    // The model rejects bytes it does not know, and the comparison after it catches a cell that
    // was taken as a move or shows the wrong glyph.
    ASSERT_TRUE(model.apply(presentFrame(nullptr, next, terminal(25, 80, true)))) << model.error();
    EXPECT_EQ(model.differenceFrom(next), "");

    const std::string ascii = presentFrame(nullptr, next, terminal(25, 80, false));
    for (std::size_t i = 0; i < ascii.size(); ++i) {
        // Where char is signed, a byte above 0x7F would be negative and pass the comparison with
        // 0x80, hence the cast.
        const auto b = static_cast<unsigned char>(ascii[i]);
        EXPECT_LT(b, 0x80) << "at " << i;
        // An ESC counts as the presenter's own only with "[" right behind it; one that came from a
        // cell would be followed by the next cell.
        EXPECT_TRUE((b >= 0x20 && b != 0x7F) || b == '\r' || b == '\n' || b == '\b' ||
                    (b == 0x1B && i + 1 < ascii.size() && ascii[i + 1] == '['))
            << "byte " << int(b) << " at " << i;
    }
}

}  // namespace
