// Typed answers on the console over a scripted terminal: what the screen shows
// while typing, the rows of a refusal, long lines, scrolling and *Break*.
#include "console/prompts.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_terminal.h"
#include "text/cp852.h"

using console::Console;
using console::PromptForm;
using terminal::KeyCode;
using terminal::TextCursor;
using terminal::TextScreen;
using namespace testing_support;

namespace {

// The prompts are held in CP852, one byte for each screen column, so size() doubles as a width; in
// UTF-8 the accented letters would count twice. kChoice is 35 columns wide. Rows read back from
// the screen are UTF-8, so expected text passes through utf8() first.
constexpr std::string_view kChoice = " Zadejte vaši volbu číslem (1-10): "_cp;
constexpr std::string_view kPrice = " Zadejte cenu 1 vstupenky (v Kč): "_cp;
constexpr std::string_view kFile = " Zadejte jméno souboru:"_cp;

std::string utf8(std::string_view cp) { return text::cp852::toUtf8(cp); }

// One scripted run on a cleared screen. The terminal must stay declared before the console:
// members are built in that order, and the console is built on the terminal.
struct Session {
    explicit Session(Script script) : terminal(std::move(script)), console(terminal) {
        console.openConsole();
        console.setColors(terminal::kLightMagenta, terminal::kBlue);
        console.clearScreen();
    }
    const TextScreen& screen() const { return console.screen(); }

    ScriptedTerminal terminal;
    Console console;
};

void expectCursor(const TextScreen& s, int row, int column) {
    EXPECT_EQ(s.cursorRow(), row);
    EXPECT_EQ(s.cursorColumn(), column);
}

// 23 columns, which leaves 80 - 23 = 57 cells for the answer on the prompt's own row. The
// long-line tests get their lengths from this.
const int kFileLength = static_cast<int>(kFile.size());

}  // namespace

// frames holds the screen as it stood at each wait for a key, so frame 0 is the bare prompt before
// "6" and frame 1 is the wait for Enter with "6" already shown. The cursor is visible only while
// the prompt waits.
TEST(Prompt, PlainFormShowsTheAnswerAndEndsTheLine) {
    Session s(keys("6\r"));
    s.console.moveCursor(20, 1);
    EXPECT_EQ(console::promptNumber(s.console, kChoice), 6.0f);

    const auto promptEnd = static_cast<int>(kChoice.size());
    const TextScreen& waiting = s.terminal.frames.at(0);
    // Columns count from 1, so the first free cell behind a 35-column prompt is column 36.
    expectCursor(waiting, 20, promptEnd + 1);
    EXPECT_EQ(waiting.textCursor(), TextCursor::Shown);
    const TextScreen& typed = s.terminal.frames.at(1);
    EXPECT_EQ(typed.rowText(20), utf8(kChoice) + "6");
    expectCursor(typed, 20, promptEnd + 2);

    EXPECT_EQ(s.screen().rowText(20), utf8(kChoice) + "6");
    expectCursor(s.screen(), 21, 1);
    EXPECT_EQ(s.screen().textCursor(), TextCursor::Hidden);
}

TEST(Prompt, QuestionFormAddsAQuestionMarkAndABlank) {
    Session s(keys("50\r"));
    s.console.moveCursor(5, 1);
    EXPECT_EQ(console::promptNumber(s.console, kPrice, PromptForm::Question), 50.0f);
    EXPECT_EQ(s.screen().rowText(5), utf8(kPrice) + "? 50");
    // The added "? " takes two columns, so typing starts at size + 3 instead of size + 1.
    expectCursor(s.terminal.frames.at(0), 5, static_cast<int>(kPrice.size()) + 3);
}

TEST(Prompt, EmptyAnswerIsZeroWithoutAMessage) {
    Session s(keys("\r"));
    s.console.moveCursor(5, 1);
    EXPECT_EQ(console::promptNumber(s.console, kChoice), 0.0f);
    expectCursor(s.screen(), 6, 1);
    // A refusal would have asked again further down, so the cursor on row 6 and the blank row
    // there show that zero was accepted at the first Enter.
    EXPECT_EQ(s.screen().rowText(6), "");
}

// The comma makes "1,5" two fields where one number is wanted. The text put on row 6 beforehand
// proves that the row is skipped without being erased: answer on 5, untouched 6, message on 7, new
// prompt on 8.
TEST(Prompt, FormFaultPassesOverARowAndAsksAgain) {
    Session s(keys("1,5\r7\r"));
    s.console.moveCursor(6, 1);
    s.console.writeText("old row");
    s.console.moveCursor(5, 1);
    EXPECT_EQ(console::promptNumber(s.console, kChoice), 7.0f);
    EXPECT_EQ(s.screen().rowText(5), utf8(kChoice) + "1,5");
    EXPECT_EQ(s.screen().rowText(6), "old row");
    EXPECT_EQ(s.screen().rowText(7), "Redo from start");
    EXPECT_EQ(s.screen().rowText(8), utf8(kChoice) + "7");
    expectCursor(s.screen(), 9, 1);
}

// These answers have the right form but a value that does not fit: 1e39 is above the largest
// float, about 3.4e38. The extra message takes a row of its own, so the second prompt lands on row
// 9, one lower than after a form fault.
TEST(Prompt, ValueFaultNamesItselfBeforeRedoFromStart) {
    const std::pair<const char*, const char*> cases[] = {
        {"1e39", "Overflow"},
        {"1.5%", "Type mismatch"},
        {"40000%", "Type mismatch"},
    };
    for (const auto& [answer, message] : cases) {
        SCOPED_TRACE(answer);
        Session s(keys(std::string(answer) + "\r2\r"));
        s.console.moveCursor(6, 1);
        s.console.writeText("old row");
        s.console.moveCursor(5, 1);
        EXPECT_EQ(console::promptNumber(s.console, kChoice), 2.0f);
        EXPECT_EQ(s.screen().rowText(5), utf8(kChoice) + answer);
        EXPECT_EQ(s.screen().rowText(6), "old row");
        EXPECT_EQ(s.screen().rowText(7), message);
        EXPECT_EQ(s.screen().rowText(8), "Redo from start");
        EXPECT_EQ(s.screen().rowText(9), utf8(kChoice) + "2");
        expectCursor(s.screen(), 10, 1);
    }
}

// Counted without scrolling, "abc" is on 20, its message on 22, "1e39" on 23, its two messages on
// 25 and 26, and "5" on 27. Each row checked below is that number less the four scrolls, such as
// 22 - 4 = 18.
TEST(Prompt, RefusalsPastRow24ScrollTheScreen) {
    Session s(keys("abc\r1e39\r5\r"));
    s.console.writeLine("top row");
    s.console.moveCursor(20, 1);
    EXPECT_EQ(console::promptNumber(s.console, kChoice), 5.0f);
    // Rows 20 to 27 written and the cursor on 28: four scrolls.
    EXPECT_EQ(s.screen().scrollCount(), 4u);
    // The first scroll pushed "top row" off the screen.
    EXPECT_EQ(s.screen().rowText(1), "");
    EXPECT_EQ(s.screen().rowText(16), utf8(kChoice) + "abc");
    EXPECT_EQ(s.screen().rowText(17), "");
    EXPECT_EQ(s.screen().rowText(18), "Redo from start");
    EXPECT_EQ(s.screen().rowText(19), utf8(kChoice) + "1e39");
    EXPECT_EQ(s.screen().rowText(20), "");
    EXPECT_EQ(s.screen().rowText(21), "Overflow");
    EXPECT_EQ(s.screen().rowText(22), "Redo from start");
    EXPECT_EQ(s.screen().rowText(23), utf8(kChoice) + "5");
    EXPECT_EQ(s.screen().rowText(24), "");
    expectCursor(s.screen(), 24, 1);
}

// 57 characters fit behind the prompt and 5 go to row 11, so the cursor waits at column 6 there.
// Home must find its way back over the row boundary to the first cell behind the prompt.
TEST(Prompt, LongLineContinuesOnTheNextRow) {
    const int onFirstRow = 80 - kFileLength;
    const std::string typed(onFirstRow + 5, 'x');
    Session s(keys(typed) + key(KeyCode::Home) + keys("\r"));
    s.console.moveCursor(10, 1);
    EXPECT_EQ(console::promptText(s.console, kFile), typed);

    const TextScreen& full = s.terminal.frames.at(typed.size());
    EXPECT_EQ(full.rowText(10), utf8(kFile) + std::string(onFirstRow, 'x'));
    EXPECT_EQ(full.rowText(11), "xxxxx");
    expectCursor(full, 11, 6);
    expectCursor(s.terminal.frames.at(typed.size() + 1), 10, kFileLength + 1);
    // Enter is pressed with the cursor on row 10, yet output goes on below the line's last row,
    // 11, and so does not overwrite the tail.
    expectCursor(s.screen(), 12, 1);
}

// The 57th character fills column 80 and already puts the edit position on row 11. Enter must not
// step down again, or a blank row would appear.
TEST(Prompt, LineEndingAtColumn80MovesOneRowOnly) {
    const std::string typed(80 - kFileLength, 'x');
    Session s(keys(typed + "\r"));
    s.console.moveCursor(10, 1);
    EXPECT_EQ(console::promptText(s.console, kFile), typed);
    expectCursor(s.terminal.frames.at(typed.size()), 11, 1);
    expectCursor(s.screen(), 11, 1);
}

TEST(Prompt, LineEndingAtColumn80OfRow24ScrollsOnce) {
    const std::string typed(80 - kFileLength, 'x');
    Session s(keys(typed + "\r"));
    s.console.moveCursor(24, 1);
    EXPECT_EQ(console::promptText(s.console, kFile), typed);
    // The edit position behind the line needs a row of its own at once.
    const TextScreen& full = s.terminal.frames.at(typed.size());
    EXPECT_EQ(full.rowText(23), utf8(kFile) + typed);
    expectCursor(full, 24, 1);
    // The scroll came with the last character; Enter finds the cursor on a fresh row already and
    // adds none.
    EXPECT_EQ(s.screen().scrollCount(), 1u);
    expectCursor(s.screen(), 24, 1);
}

// The overflow scrolls the screen while the line is being edited, so the remembered start of the
// line has to move from row 24 to 23 with it. Without that, Home would land on the wrong row.
// Enter then causes the second scroll.
TEST(Prompt, LongLineOnRow24FollowsTheScroll) {
    const int onFirstRow = 80 - kFileLength;
    const std::string typed(onFirstRow + 5, 'x');
    Session s(keys(typed) + key(KeyCode::Home) + keys("\r"));
    s.console.moveCursor(24, 1);
    EXPECT_EQ(console::promptText(s.console, kFile), typed);
    const TextScreen& full = s.terminal.frames.at(typed.size());
    EXPECT_EQ(full.rowText(23), utf8(kFile) + std::string(onFirstRow, 'x'));
    EXPECT_EQ(full.rowText(24), "xxxxx");
    expectCursor(full, 24, 6);
    expectCursor(s.terminal.frames.at(typed.size() + 1), 23, kFileLength + 1);
    EXPECT_EQ(s.screen().scrollCount(), 2u);
    expectCursor(s.screen(), 24, 1);
}

// An 80-column prompt leaves no cell for the answer. From row 10 the answer starts on row 11; from
// row 24 the screen scrolls, the prompt moves to 23 and the answer starts on 24. The empty answer
// then ends without a further row.
TEST(Prompt, PromptFillingItsRowStartsTheAnswerOnTheNext) {
    const std::string prompt(80, '-');
    for (int row : {10, 24}) {
        SCOPED_TRACE(row);
        Session s(keys("\r"));
        s.console.moveCursor(row, 1);
        EXPECT_EQ(console::promptText(s.console, prompt), "");
        const int promptRow = row == 24 ? 23 : row;
        EXPECT_EQ(s.screen().rowText(promptRow), prompt);
        expectCursor(s.terminal.frames.at(0), promptRow + 1, 1);
        expectCursor(s.screen(), promptRow + 1, 1);
    }
}

TEST(Prompt, ShortenedLineBlanksWhatItNoLongerUses) {
    const std::string typed(80 - kFileLength + 5, 'x');
    // Escape empties the line. Its literal is kept apart from "a\r" because a hex escape takes in
    // every hex digit that follows, and "\x1ba" would be read as one character.
    Session s(keys(typed + "\x1b" + "a\r"));
    s.console.moveCursor(10, 1);
    EXPECT_EQ(console::promptText(s.console, kFile), "a");
    EXPECT_EQ(s.screen().rowText(10), utf8(kFile) + "a");
    EXPECT_EQ(s.screen().rowText(11), "");
    // The line is back to one row, so Enter goes to row 11 although the text had reached it
    // before.
    expectCursor(s.screen(), 11, 1);
}

// The prompt starts at row 1, column 1, where the cleared screen leaves the cursor. Frames 0 to 2
// are the waits for "a", "b" and Home, 3 is the wait for Insert, 4 for "X" and 5 for Enter, so the
// shape changes between 3 and 4.
TEST(Prompt, InsertModeShowsATallCursor) {
    Session s(keys("ab") + key(KeyCode::Home) + key(KeyCode::Insert) + keys("X\r"));
    EXPECT_EQ(console::promptText(s.console, kFile), "Xab");
    EXPECT_EQ(s.terminal.frames.at(3).textCursor(), TextCursor::Shown);
    EXPECT_EQ(s.terminal.frames.at(4).textCursor(), TextCursor::Tall);
    expectCursor(s.terminal.frames.at(5), 1, kFileLength + 2);
    EXPECT_EQ(s.screen().rowText(1), utf8(kFile) + "Xab");
}

// The limit of 255 counts the answer alone, not the prompt. The character past it is dropped, and
// Enter still accepts what was typed.
TEST(Prompt, The256thCharacterBeeps) {
    const std::string typed(256, 'a');
    Session s(keys(typed + "\r"));
    EXPECT_EQ(console::promptText(s.console, kFile), typed.substr(0, 255));
    EXPECT_EQ(s.terminal.beeps, 1);
}

// Keys that arrive together (a paste) past the full line are refused at once,
// with one beep and no frame for each; the keys behind them still edit.
TEST(Prompt, APastePastTheFullLineIsRefusedInBulk) {
    // Of 300 characters 255 are kept and 45 refused. Backspace leaves 254, which makes room for
    // the "b".
    const std::string pasted(300, 'a');
    Session s(keys(pasted, true) + key(KeyCode::Backspace, true) + keys("b\r"));
    EXPECT_EQ(console::promptText(s.console, kFile), std::string(254, 'a') + "b");
    EXPECT_EQ(s.terminal.beeps, 1);
    EXPECT_EQ(s.terminal.frames.size(), 2u);  // only the waits for "b" and Enter
}

// waitForKey leaves the key it saw in place for the prompt. Frame 0 is therefore its own wait, and
// frame 1 is already the wait for Enter with "6" on the screen.
TEST(Prompt, DigitThatEndedTheWaitStandsTyped) {
    Session s(keys("6\r"));
    s.console.waitForKey();
    s.console.moveCursor(20, 1);
    EXPECT_EQ(console::promptNumber(s.console, kChoice), 6.0f);
    ASSERT_EQ(s.terminal.frames.size(), 2u);
    EXPECT_EQ(s.terminal.frames[1].rowText(20), utf8(kChoice) + "6");
}

// The quotes keep the comma inside one field; they stay visible on the screen but are not part of
// the returned text.
TEST(Prompt, TextPromptRefusesACommaOutsideQuotes) {
    Session s(keys("a,b\r\"a,b\"\r"));
    s.console.moveCursor(5, 1);
    EXPECT_EQ(console::promptText(s.console, kFile), "a,b");
    EXPECT_EQ(s.screen().rowText(5), utf8(kFile) + "a,b");
    EXPECT_EQ(s.screen().rowText(7), "Redo from start");
    EXPECT_EQ(s.screen().rowText(8), utf8(kFile) + "\"a,b\"");
}

// Home puts the cursor on the "1", so this shows that *Break* goes behind the end of the line and
// not over the digits at the cursor.
TEST(Prompt, CtrlCWritesBreakBehindTheLineAndEndsTheProgram) {
    Session s(keys("123") + key(KeyCode::Home) + keys("\x03"));
    s.console.moveCursor(20, 1);
    EXPECT_THROW(console::promptNumber(s.console, kChoice), terminal::EndOfProgram);
    EXPECT_EQ(s.screen().rowText(20), utf8(kChoice) + "123*Break*");
    EXPECT_TRUE(s.terminal.scriptDone());
}
