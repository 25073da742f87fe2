// Every output of the presenter, played on a model terminal, must leave it
// showing exactly the frame, cell by cell with the cursor, whichever way the
// presenter chose.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "support/model_terminal.h"
#include "terminal/presenter.h"

namespace {

using terminal::PresentOptions;
using terminal::TextCursor;
using terminal::TextScreen;
using testing_support::ModelTerminal;

// Random changes of the kinds the game makes: typing at a prompt, lines that
// scroll rows 1-24, a cleared screen, colour changes, cursor moves.
class FrameMaker {
public:
    // The caller gives a fixed seed, so a failing frame number comes up again on the next run.
    explicit FrameMaker(unsigned seed) : random_(seed) {}

    // Applies one to five random operations, since pick(5) gives 0 to 4 and the loop runs down
    // through 0. Three of the nine picks fall to the default branch, so plain text is the
    // commonest change.
    void change(TextScreen& s) {
        for (int op = pick(5); op >= 0; --op) {
            switch (pick(9)) {
                case 0: {
                    static constexpr std::pair<int, int> kColours[] = {{13, 1}, {15, 1}, {7, 0}, {14, 4}, {0, 7}};
                    const auto [fg, bg] = kColours[pick(5)];
                    s.setColors(static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg));
                    break;
                }
                case 1: s.moveCursor(1 + pick(24), 1 + pick(80)); break;
                case 2: s.setTextCursor(kCursors[pick(3)]); break;
                case 3:
                    // Cleared only one time in eight, so that content builds up between clears.
                    if (pick(8) == 0) s.clearScreen();
                    break;
                case 4:  // typing, and Backspace over what was typed
                    s.setTextCursor(kCursors[1 + pick(2)]);
                    for (int n = pick(4); n >= 0; --n) {
                        // Backspace needs a cell to its left, so column 1 types a digit instead.
                        // Behind a full row the cursor column is 81, and the step back lands on
                        // 80.
                        if (pick(4) == 0 && s.cursorColumn() > 1) {
                            const int row = s.cursorRow(), column = s.cursorColumn() - 1;
                            s.moveCursor(row, column);
                            s.writeText(" ");
                            s.moveCursor(row, column);
                        } else {
                            s.writeText(std::string(1, static_cast<char>('0' + pick(10))));
                        }
                    }
                    break;
                case 5:  // a burst of lines at the bottom
                    if (pick(3) == 0) {
                        // Starts on rows 20 to 24 and writes one to six lines, so a burst often
                        // runs past row 24 and scrolls.
                        s.moveCursor(20 + pick(5), 1);
                        for (int n = 1 + pick(6); n > 0; --n) s.writeLine(text());
                    }
                    break;
                default:
                    if (pick(3) == 0)
                        s.writeLine(text());
                    else
                        s.writeText(text());
            }
        }
    }
    // Gives 0 to n - 1; n must be above zero. The remainder is taken unsigned, so the result is
    // never negative.
    int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

private:
    // One text in four may reach 89 characters, long enough to run past column 80; the others have
    // at most 7, and either kind may be empty. A third of the characters are arbitrary bytes,
    // control codes included. The rest are blanks and just three letters, so that new text often
    // matches what a cell already holds.
    std::string text() {
        std::string t(static_cast<std::size_t>(pick(pick(4) == 0 ? 90 : 8)), ' ');
        for (char& c : t) c = static_cast<char>(pick(3) == 0 ? pick(256) : pick(4) == 0 ? ' ' : 'a' + pick(3));
        return t;
    }
    // Hidden has to stay first: the typing case picks from index 1 on to get a visible cursor.
    static constexpr TextCursor kCursors[] = {TextCursor::Hidden, TextCursor::Shown, TextCursor::Tall};
    std::mt19937 random_;
};

struct TerminalCase {
    int rows, columns;
    bool erasesInBackground;
    bool exactColours = false;
    bool cursorColour = false;
};

// GoogleTest finds this by the argument's namespace and prints the text in failure messages in
// place of the raw bytes.
void PrintTo(const TerminalCase& t, std::ostream* out) {
    *out << t.rows << " x " << t.columns << (t.erasesInBackground ? ", erasing in colour" : "")
         << (t.exactColours ? ", 24-bit colour" : "") << (t.cursorColour ? ", cursor colour" : "");
}

class PresenterReplay : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(PresenterReplay, TheTerminalAlwaysShowsTheLastFrame) {
    const TerminalCase& t = GetParam();
    PresentOptions options;
    options.terminalRows = t.rows;
    options.terminalColumns = t.columns;
    options.backgroundColorErase = t.erasesInBackground;
    options.exactColours = t.exactColours;
    options.cursorColour = t.cursorColour;
    // 25 x 80 with erasing gives 25801, without it 25800. The colour options are left out, so 25 x
    // 80 erasing plays the same frames with and without them.
    FrameMaker maker(static_cast<unsigned>(t.rows * 1000 + t.columns * 10 + t.erasesInBackground));
    ModelTerminal shown(t.rows, t.columns, t.erasesInBackground, t.exactColours, t.cursorColour);
    TextScreen last;
    // Carried from call to call, as presentFrame reads and updates it to send a shape only when it
    // changes.
    TextCursor shape = TextCursor::Hidden;
    for (int frame = 0; frame < 3000; ++frame) {
        TextScreen next = last;
        maker.change(next);
        // The first frame has no predecessor on the model, so it must be a full redraw; later
        // about one in a hundred is.
        const bool redraw = frame == 0 || maker.pick(100) == 0;
        const std::string out = presentFrame(redraw ? nullptr : &last, next, options, &shape);
        // Stops at the first failure, because each later frame builds on what the model already
        // shows.
        ASSERT_TRUE(shown.apply(out)) << shown.error() << " in frame " << frame;
        ASSERT_EQ(shown.differenceFrom(next), "") << "frame " << frame;
        last = next;
    }
    // The cheap forms all had their turn.
    for (const char* used : {"CR", "LF", "BS", "C", "H"}) EXPECT_GT(shown.seen().count(used), 0u) << used;
    if (t.erasesInBackground) {
        EXPECT_GT(shown.seen().count("X"), 0u);
    }
    // Scrolling is demanded only at 80 columns with a row below the scrolled rows 1-24.
    if (t.columns == 80 && t.rows > 24) {
        EXPECT_GT(shown.seen().count("r"), 0u) << "scrolling";
        if (t.erasesInBackground) {
            EXPECT_GT(shown.seen().count("K"), 0u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, PresenterReplay,
                         ::testing::Values(TerminalCase{25, 80, true}, TerminalCase{25, 80, false},
                                           TerminalCase{24, 80, true}, TerminalCase{24, 80, false},
                                           TerminalCase{30, 100, true}, TerminalCase{26, 81, false},
                                           TerminalCase{25, 80, true, true, true}, TerminalCase{26, 81, false, true}),
                         [](const auto& info) {
                             const TerminalCase& t = info.param;
                             // Test names must be unique and hold only letters, digits and
                             // underscores: the seventh case becomes
                             // 25x80ErasingExactCursorColour.
                             return std::to_string(t.rows) + "x" + std::to_string(t.columns) +
                                    (t.erasesInBackground ? "Erasing" : "Plain") + (t.exactColours ? "Exact" : "") +
                                    (t.cursorColour ? "CursorColour" : "");
                         });

}  // namespace
