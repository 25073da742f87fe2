// The presenter's bytes, checked byte for byte.
#include "terminal/presenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "terminal/cp852.h"

namespace {

using console::PresentOptions;
using console::TextCursor;
using console::TextScreen;

const std::string kRedrawPrefix = "\x1b[?25l\x1b[0m\x1b[H\x1b[2J";

PresentOptions terminal(int rows, int columns, bool utf8 = true) {
    PresentOptions options;
    options.utf8 = utf8;
    options.terminalRows = rows;
    options.terminalColumns = columns;
    return options;
}

// A menu-like screen: magenta on blue, cursor hidden.
TextScreen menuScreen() {
    TextScreen screen;
    screen.setColors(13, 1);
    screen.clearScreen();
    screen.moveCursor(5, 10);
    screen.writeText("Menu");
    return screen;
}

TEST(PresenterFullRedraw, DrawsEveryCellOfTheTerminalAndEndsInTheCurrentColours) {
    TextScreen next;
    next.setColors(15, 1);
    next.clearScreen();
    next.moveCursor(2, 3);
    next.writeText("Ahoj");
    next.setColors(13, 1);

    EXPECT_EQ(presentFrame(nullptr, next, terminal(3, 10)),
              kRedrawPrefix + "\x1b[97;44m          \x1b[2;1H  Ahoj    \x1b[3;1H          \x1b[95m");
}

// Only the rows the terminal has are drawn: an 80 x 24 terminal never sees row 25.
TEST(PresenterFullRedraw, ClipsToTheTerminalRows) {
    TextScreen next;
    next.setColors(15, 1);
    next.clearScreen();
    for (int rows : {25, 24}) {
        std::string expected = kRedrawPrefix + "\x1b[97;44m" + std::string(80, ' ');
        for (int row = 2; row <= rows; ++row) expected += "\x1b[" + std::to_string(row) + ";1H" + std::string(80, ' ');
        EXPECT_EQ(presentFrame(nullptr, next, terminal(rows, 80)), expected) << rows << " rows";
    }

    // Changes on row 25 are not drawn on a 24-row terminal either.
    TextScreen grey;
    EXPECT_EQ(presentFrame(&grey, next, terminal(24, 80)).find("\x1b[25;"), std::string::npos);
}

TEST(PresenterFullRedraw, ShowsATypingCursorWithItsShape) {
    TextScreen next;
    next.setColors(13, 1);
    next.clearScreen();
    next.setTextCursor(TextCursor::Shown);
    EXPECT_EQ(presentFrame(nullptr, next, terminal(1, 1)), kRedrawPrefix + "\x1b[95;44m \x1b[1;1H\x1b[4 q\x1b[?25h");
    next.setTextCursor(TextCursor::Tall);
    EXPECT_EQ(presentFrame(nullptr, next, terminal(1, 1)), kRedrawPrefix + "\x1b[95;44m \x1b[1;1H\x1b[2 q\x1b[?25h");
}

TEST(PresenterColours, MapsThePcPaletteToAnsi) {
    const char* foreground[16] = {"30", "34", "32", "36", "31", "35", "33", "37",
                                  "90", "94", "92", "96", "91", "95", "93", "97"};
    const char* background[8] = {"40", "44", "42", "46", "41", "45", "43", "47"};
    for (int pc = 0; pc < 16; ++pc) {
        TextScreen next;
        next.setColors(static_cast<std::uint8_t>(pc), static_cast<std::uint8_t>(pc & 7));
        next.clearScreen();
        EXPECT_EQ(presentFrame(nullptr, next, terminal(1, 1)),
                  kRedrawPrefix + "\x1b[" + foreground[pc] + ";" + background[pc & 7] + "m ")
            << "PC colour " << pc;
    }
}

struct ChangeCase {
    const char* name;
    std::function<void(TextScreen&)> change;
    std::string expected;
};

TEST(PresenterChanges, SendsOnlyWhatChanged) {
    const ChangeCase cases[] = {
        {"unchanged frame", [](TextScreen&) {}, ""},
        {"single cell, same colours", [](TextScreen& s) { s.moveCursor(3, 7); s.writeText("x"); }, "\x1b[3;7Hx"},
        {"single cell, new colour",
         [](TextScreen& s) { s.setColors(15, 1); s.moveCursor(3, 7); s.writeText("x"); },
         "\x1b[3;7H\x1b[97mx"},
        {"adjacent cells need one move", [](TextScreen& s) { s.moveCursor(3, 7); s.writeText("xy"); }, "\x1b[3;7Hxy"},
        {"colour change inside a run",
         [](TextScreen& s) {
             s.moveCursor(3, 1);
             s.writeText("ab");
             s.setColors(14, 4);
             s.writeText("cd");
         },
         "\x1b[3;1Hab\x1b[93;41mcd"},
        {"short unchanged gap is rewritten", [](TextScreen& s) { s.moveCursor(5, 10); s.writeText("Nemu"); },
         "\x1b[5;10HNem"},
        {"long gap is skipped",
         [](TextScreen& s) {
             s.moveCursor(7, 1);
             s.writeText("a");
             s.moveCursor(7, 20);
             s.writeText("b");
         },
         "\x1b[7;1Ha\x1b[18Cb"},
        {"gap in another colour is skipped",
         [](TextScreen& s) {
             s.setColors(15, 1);
             s.moveCursor(5, 9);
             s.writeText("A");
             s.moveCursor(5, 11);
             s.writeText("B");
             s.setColors(13, 1);
         },
         "\x1b[5;9H\x1b[97mA\x1b[1CB\x1b[95m"},
        {"backwards or to another row moves absolutely",
         [](TextScreen& s) {
             s.moveCursor(8, 5);
             s.writeText("a");
             s.moveCursor(9, 2);
             s.writeText("b");
         },
         "\x1b[8;5Ha\x1b[9;2Hb"},
        {"no trust in the position after column 80", [](TextScreen& s) {
             s.moveCursor(2, 80);
             s.writeText("x");
             s.writeText("y");
         },
         "\x1b[2;80Hx\x1b[3;1Hy"},
        {"only the current colours changed", [](TextScreen& s) { s.setColors(15, 1); }, "\x1b[97m"},
        {"blanks cleared in another foreground look the same",
         [](TextScreen& s) {
             s.setColors(15, 1);
             s.clearScreen();
             s.moveCursor(5, 10);
             s.writeText("Menu");
         },
         "\x1b[5;10H\x1b[97mMenu"},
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
         "\x1b[5;16HX"},
        {"a blank on another background is sent",
         [](TextScreen& s) {
             s.setColors(13, 4);
             s.moveCursor(6, 3);
             s.writeText(" ");
             s.setColors(13, 1);
         },
         "\x1b[6;3H\x1b[41m \x1b[44m"},
    };
    const TextScreen last = menuScreen();
    for (const ChangeCase& c : cases) {
        TextScreen next = last;
        c.change(next);
        EXPECT_EQ(presentFrame(&last, next, PresentOptions{}), c.expected) << c.name;
    }
}

TEST(PresenterChanges, SendsRunsOfBlanksAsOneEraseWhereTheTerminalErasesInColour) {
    PresentOptions erasing;
    erasing.backgroundColorErase = true;
    TextScreen last = menuScreen();
    last.moveCursor(5, 1);
    last.writeText(std::string(60, 'x'));

    TextScreen next = last;
    next.moveCursor(5, 1);
    next.writeText(std::string(60, ' '));
    next.moveCursor(5, 3);
    next.writeText("ab");
    // Two blanks are cheaper sent than erased; the 56 behind "ab" are not.
    EXPECT_EQ(presentFrame(&last, next, erasing), "\x1b[5;1H  ab\x1b[76X");
    // Without the terminal's promise every blank goes out.
    EXPECT_EQ(presentFrame(&last, next, PresentOptions{}), "\x1b[5;1H  ab" + std::string(56, ' '));

    // A full redraw of a blue screen is an erase per row.
    TextScreen blank;
    blank.setColors(13, 1);
    blank.clearScreen();
    std::string expected = kRedrawPrefix + "\x1b[95;44m\x1b[80X";
    for (int row = 2; row <= 25; ++row) expected += "\x1b[" + std::to_string(row) + ";1H\x1b[80X";
    EXPECT_EQ(presentFrame(nullptr, blank, erasing), expected);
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
         "\x1b[20;5H\x1b[4 q\x1b[?25h"},
        {"appears tall", TextCursor::Hidden, [](TextScreen& s) { s.setTextCursor(TextCursor::Tall); },
         "\x1b[20;5H\x1b[2 q\x1b[?25h"},
        {"insert mode toggled", TextCursor::Shown, [](TextScreen& s) { s.setTextCursor(TextCursor::Tall); },
         "\x1b[2 q"},
        {"back to underline", TextCursor::Tall, [](TextScreen& s) { s.setTextCursor(TextCursor::Shown); },
         "\x1b[4 q"},
        {"disappears", TextCursor::Shown, [](TextScreen& s) { s.setTextCursor(TextCursor::Hidden); }, "\x1b[?25l"},
        {"unchanged", TextCursor::Tall, [](TextScreen&) {}, ""},
        {"moves without a change of cells", TextCursor::Shown, [](TextScreen& s) { s.moveCursor(20, 9); },
         "\x1b[4C"},
        {"hidden while a typed character is drawn", TextCursor::Shown, [](TextScreen& s) { s.writeText("7"); },
         "\x1b[?25l7\x1b[?25h"},
        {"hidden while the line is redrawn elsewhere", TextCursor::Shown,
         [](TextScreen& s) {
             s.moveCursor(20, 1);
             s.writeText("?");
             s.moveCursor(20, 5);
         },
         "\x1b[?25l\x1b[20;1H?   \x1b[?25h"},
        {"waiting behind column 80 shows at column 80", TextCursor::Hidden,
         [](TextScreen& s) {
             s.moveCursor(20, 79);
             s.writeText("ab");
             s.setTextCursor(TextCursor::Shown);
         },
         "\x1b[20;79Hab\x1b[20;80H\x1b[4 q\x1b[?25h"},
        {"disappears as cells change", TextCursor::Shown,
         [](TextScreen& s) {
             s.writeText("7");
             s.setTextCursor(TextCursor::Hidden);
         },
         "\x1b[?25l7"},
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

struct GlyphCase {
    std::string_view cell;
    std::string utf8;
    std::string ascii;
};

TEST(PresenterCharacters, SendsUtf8OrAsciiStandIns) {
    const GlyphCase cases[] = {
        {"ě"_cp, "ě", "e"},
        {"░"_cp, "░", ":"},
        {"▓"_cp, "▓", "#"},
        {"\x1b", "←", "?"},  // never the control byte itself
        {"\x0a", "◙", "?"},
        {"\x7f", "⌂", "?"},
    };
    const TextScreen last = menuScreen();
    for (const GlyphCase& c : cases) {
        TextScreen next = last;
        next.moveCursor(1, 1);
        next.writeText(c.cell);
        EXPECT_EQ(presentFrame(&last, next, terminal(25, 80, true)), "\x1b[1;1H" + c.utf8) << c.utf8;
        EXPECT_EQ(presentFrame(&last, next, terminal(25, 80, false)), "\x1b[1;1H" + c.ascii) << c.utf8;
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
    EXPECT_EQ(presentFrame(&last, next, options), "\x1b[1;1H\xEC?");
}

// Whatever the cells hold, the only control byte sent is the ESC of the
// presenter's own sequences, and in ASCII mode nothing above 0x7F goes out.
TEST(PresenterCharacters, NoCellReachesTheTerminalAsAControl) {
    TextScreen next;
    for (int byte = 0; byte < 256; ++byte) {
        next.moveCursor(1 + byte / 80, 1 + byte % 80);
        next.writeText(std::string(1, static_cast<char>(byte)));
    }
    for (bool utf8 : {true, false}) {
        const std::string out = presentFrame(nullptr, next, terminal(25, 80, utf8));
        for (std::size_t i = 0; i < out.size(); ++i) {
            const auto b = static_cast<unsigned char>(out[i]);
            if (b == 0x1B) {
                ASSERT_LT(i + 1, out.size());
                EXPECT_EQ(out[i + 1], '[') << "at " << i;
            } else {
                EXPECT_TRUE(b >= 0x20 && b != 0x7F) << "byte " << int(b) << " at " << i;
                if (!utf8) {
                    EXPECT_LT(b, 0x80) << "at " << i;
                }
            }
        }
    }
}

}  // namespace

namespace {

// A terminal that understands just what the presenter sends, with the
// deferred wrap of a real one. Anything else it is sent fails the test.
class MiniTerminal {
public:
    struct Shown {
        std::string glyph = " ";
        int fg = 0;  // 0: the terminal's default colour
        int bg = 0;
        bool operator==(const Shown&) const = default;
    };

    MiniTerminal(int rows, int columns) : rows_(rows), columns_(columns), cells_(rows * columns) {}

    void apply(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            if (bytes[i] == '\x1b') {
                i = control(bytes, i);
                continue;
            }
            const auto lead = static_cast<unsigned char>(bytes[i]);
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            ASSERT_GE(lead, 0x20u);
            put(bytes.substr(i, length));
            i += length;
        }
    }

    const Shown& at(int row, int column) const { return cells_[(row - 1) * columns_ + column - 1]; }
    int fg = 0, bg = 0, row = 1, column = 1;
    bool visible = true;
    std::string shape;

private:
    std::size_t control(const std::string& bytes, std::size_t i) {
        EXPECT_EQ(bytes.at(i + 1), '[');
        std::size_t end = i + 2;
        while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
        const std::string params = bytes.substr(i + 2, end - i - 2);
        const char final = bytes.at(end);
        std::vector<int> numbers;
        std::size_t start = 0;
        while (start <= params.size()) {
            const std::size_t semi = std::min(params.find(';', start), params.size());
            const std::string part = params.substr(start, semi - start);
            numbers.push_back(part.empty() || !std::isdigit(static_cast<unsigned char>(part[0])) ? 0 : std::stoi(part));
            start = semi + 1;
        }
        if (params == "?25" && (final == 'l' || final == 'h')) {
            visible = final == 'h';
        } else if (final == 'q') {
            shape = params;
        } else if (final == 'H') {
            row = std::max(numbers[0], 1);
            column = numbers.size() > 1 ? std::max(numbers[1], 1) : 1;
            wrapPending_ = false;
        } else if (final == 'C') {
            column = std::min(column + std::max(numbers[0], 1), columns_);
            wrapPending_ = false;
        } else if (final == 'X') {
            // Erases in the current colours from the cursor on, within the row; no move.
            const int count = std::max(numbers[0], 1);
            for (int c = column; c < std::min(column + count, columns_ + 1); ++c)
                cells_[(row - 1) * columns_ + c - 1] = Shown{" ", fg, bg};
            wrapPending_ = false;
        } else if (final == 'J' && numbers[0] == 2) {
            std::fill(cells_.begin(), cells_.end(), Shown{" ", fg, bg});
        } else if (final == 'm') {
            for (int n : numbers) {
                if (n == 0) fg = bg = 0;
                else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) fg = n;
                else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) bg = n;
                else ADD_FAILURE() << "SGR " << n;
            }
        } else {
            ADD_FAILURE() << "unexpected sequence " << params << final;
        }
        return end + 1;
    }

    void put(const std::string& glyph) {
        if (wrapPending_) {
            ASSERT_LT(row, rows_) << "the terminal would scroll";
            ++row;
            column = 1;
            wrapPending_ = false;
        }
        ASSERT_LE(row, rows_);
        cells_[(row - 1) * columns_ + column - 1] = Shown{glyph, fg, bg};
        if (column == columns_)
            wrapPending_ = true;
        else
            ++column;
    }

    int rows_, columns_;
    std::vector<Shown> cells_;
    bool wrapPending_ = false;
};

int fgCode(int pc) { return (pc < 8 ? 30 : 90) + "\0\4\2\6\1\5\3\7"[pc & 7]; }
int bgCode(int pc) { return 40 + "\0\4\2\6\1\5\3\7"[pc & 7]; }

// Frames of random writes, presented one after the other (now and then from
// scratch), must leave the terminal showing exactly each frame.
TEST(PresenterReplay, TheTerminalAlwaysShowsTheLastFrame) {
    const std::pair<int, int> colours[] = {{13, 1}, {15, 1}, {7, 0}, {14, 4}, {0, 7}};
    const TextCursor cursors[] = {TextCursor::Hidden, TextCursor::Shown, TextCursor::Tall};
    for (const auto& [rows, erase] : {std::pair{25, false}, std::pair{24, false}, std::pair{25, true}}) {
        std::mt19937 random(static_cast<unsigned>(rows + erase));
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        MiniTerminal shown(rows, 80);
        TextScreen last;
        bool first = true;
        for (int frame = 0; frame < 1500; ++frame) {
            TextScreen next = last;
            for (int op = pick(6); op >= 0; --op) {
                switch (pick(6)) {
                    case 0: {
                        auto [fg, bg] = colours[pick(5)];
                        next.setColors(static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg));
                        break;
                    }
                    case 1: next.moveCursor(1 + pick(24), 1 + pick(80)); break;
                    case 2: next.setTextCursor(cursors[pick(3)]); break;
                    case 3: if (pick(10) == 0) next.clearScreen(); break;
                    default: {
                        std::string text(static_cast<std::size_t>(pick(pick(4) == 0 ? 90 : 6)), ' ');
                        for (char& c : text) c = static_cast<char>(pick(3) == 0 ? pick(256) : 'a' + pick(3));
                        if (pick(3) == 0) next.writeLine(text); else next.writeText(text);
                    }
                }
            }
            const bool redraw = first || pick(50) == 0;
            PresentOptions options = terminal(rows, 80);
            options.backgroundColorErase = erase;
            shown.apply(presentFrame(redraw ? nullptr : &last, next, options));
            first = false;

            ASSERT_EQ(shown.fg, fgCode(next.foreground())) << "frame " << frame;
            ASSERT_EQ(shown.bg, bgCode(next.background())) << "frame " << frame;
            ASSERT_EQ(shown.visible, next.textCursor() != TextCursor::Hidden) << "frame " << frame;
            if (shown.visible) {
                ASSERT_EQ(shown.row, std::min(next.cursorRow(), rows)) << "frame " << frame;
                ASSERT_EQ(shown.column, std::min(next.cursorColumn(), 80)) << "frame " << frame;
                ASSERT_EQ(shown.shape, next.textCursor() == TextCursor::Tall ? "2 " : "4 ") << "frame " << frame;
            }
            for (int row = 1; row <= rows; ++row)
                for (int column = 1; column <= 80; ++column) {
                    const console::Cell& cell = next.cell(row, column);
                    std::string glyph;
                    cp852::appendUtf8(glyph, cp852::toUnicode(cell.ch));
                    // A blank shows no foreground.
                    MiniTerminal::Shown seen = shown.at(row, column);
                    if (cell.ch == ' ') seen.fg = fgCode(cell.fg);
                    ASSERT_EQ(seen, (MiniTerminal::Shown{glyph, fgCode(cell.fg), bgCode(cell.bg)}))
                        << "frame " << frame << " row " << row << " column " << column;
                }
            last = next;
        }
    }
}

}  // namespace
