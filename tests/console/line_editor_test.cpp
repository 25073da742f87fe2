// The editing keys of a typed answer: key sequences in, line, edit position
// and insert mode out.
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_terminal.h"
#include "text/cp852.h"

using console::EditResult;
using console::LineEditor;
using terminal::KeyCode;
using testing_support::key;
using testing_support::keys;
using testing_support::Script;

namespace {

// Key presses kept as scripts, so that a table row reads as the sequence typed: + joins them in
// order, as in keys("abc") + kHome + kIns.
const Script kLeft = key(KeyCode::Left);
const Script kRight = key(KeyCode::Right);
const Script kHome = key(KeyCode::Home);
const Script kEnd = key(KeyCode::End);
const Script kCtrlLeft = key(KeyCode::CtrlLeft);
const Script kCtrlRight = key(KeyCode::CtrlRight);
const Script kCtrlEnd = key(KeyCode::CtrlEnd);
const Script kDel = key(KeyCode::Delete);
// A toggle, not a switch to on: a row with kIns twice expects overwriting again, and so does a row
// that moves the edit position after a single kIns.
const Script kIns = key(KeyCode::Insert);
// This one, Tab and Esc go in as control characters through keys(), as Enter (\r) and Ctrl+C
// (\x03) do inside the table; the keys above are named by their KeyCode.
const Script kBackspace = keys("\b");
const Script kTab = keys("\t");
const Script kEsc = keys("\x1b");

// One row of the table: the keys pressed on an empty line and the whole state expected after the
// last of them. Rows are filled by position, so one that expects a `last` other than Typing has to
// spell out `insert` too.
struct EditCase {
    const char* name;
    Script script;
    std::string line;
    // Counted from 0 in bytes of the code page 852 line: 0 is in front of the first character,
    // line.size() behind the last. A typed ě therefore moves it by 1, although it is two bytes in
    // UTF-8.
    std::size_t position;
    bool insert = false;
    EditResult last = EditResult::Typing;
};

// The longest line the table expects the editor to hold: one more character beeps and leaves line
// and position as they were, while overwriting inside the full line still works.
const std::string k255(255, 'a');

}  // namespace

TEST(LineEditor, KeySequences) {
    // Two rows traced: "abc", Left, Left goes from position 3 to 1, where X replaces the b and
    // leaves "aXc" at 2. A Tab at 250 aims for the next multiple of 8, 256, but the line ends at
    // 255, so five blanks go in and it beeps.
    const EditCase cases[] = {
        {"typing appends", keys("abc"), "abc", 3},
        {"overwrite by default", keys("abc") + kLeft + kLeft + keys("X"), "aXc", 2},
        {"insert mode inserts and stays on", keys("abc") + kHome + kIns + keys("XY"), "XYabc", 2, true},
        {"ins twice is off", keys("ab") + kHome + kIns + kIns + keys("X"), "Xb", 1},
        {"Cz letters typed", keys("ě"), std::string("ě"_cp), 1},

        {"backspace deletes in front", keys("abc") + kBackspace, "ab", 2},
        {"backspace mid line", keys("abc") + kLeft + kBackspace, "ac", 1},
        {"backspace at start deletes at position", keys("abc") + kHome + kBackspace, "bc", 0},
        {"backspace on empty line", kBackspace, "", 0},
        {"del at position", keys("abc") + kHome + kDel, "bc", 0},
        {"del at end does nothing", keys("abc") + kDel, "abc", 3},
        {"deleting keeps insert mode", keys("abc") + kIns + kBackspace + kDel, "ab", 2, true},

        {"left at start stays", keys("a") + kLeft + kLeft, "a", 0},
        {"right moves", keys("abc") + kHome + kRight, "abc", 1},
        {"right at end appends a blank", keys("ab") + kRight + kRight, "ab  ", 4},
        {"home and end", keys("abc") + kHome + kEnd, "abc", 3},

        {"ctrl+left to word start", keys("foo bar") + kCtrlLeft, "foo bar", 4},
        {"ctrl+left twice", keys("foo bar") + kCtrlLeft + kCtrlLeft, "foo bar", 0},
        {"ctrl+left over punctuation", keys("foo, bar.") + kCtrlLeft, "foo, bar.", 5},
        {"ctrl+left from inside a word", keys("foo bar") + kLeft + kCtrlLeft, "foo bar", 4},
        {"ctrl+left with no word", keys("  ") + kCtrlLeft, "  ", 0},
        {"ctrl+right to next word", keys("foo bar") + kHome + kCtrlRight, "foo bar", 4},
        {"ctrl+right past last word to end", keys("foo bar") + kHome + kCtrlRight + kCtrlRight, "foo bar", 7},
        {"words are ASCII letters and digits", keys("a1-b") + kHome + kCtrlRight, "a1-b", 3},
        {"a Czech letter separates words", keys("ažb") + kHome + kCtrlRight, std::string("ažb"_cp), 2},

        {"ctrl+end cuts the rest", keys("abcdef") + kHome + kRight + kRight + kCtrlEnd, "ab", 2},
        {"esc empties", keys("abc") + kEsc, "", 0},

        {"moves switch insert off: left", keys("ab") + kIns + kLeft, "ab", 1},
        {"moves switch insert off: right", keys("ab") + kIns + kRight, "ab ", 3},
        {"moves switch insert off: home", keys("ab") + kIns + kHome, "ab", 0},
        {"moves switch insert off: end", keys("ab") + kIns + kEnd, "ab", 2},
        {"moves switch insert off: ctrl+left", keys("ab") + kIns + kCtrlLeft, "ab", 0},
        {"moves switch insert off: ctrl+right", keys("ab") + kIns + kCtrlRight, "ab", 2},
        {"ctrl+end switches insert off", keys("ab") + kIns + kCtrlEnd, "ab", 2},
        {"esc switches insert off", keys("ab") + kIns + kEsc, "", 0},

        {"tab to column 8", keys("ab") + kTab, "ab      ", 8},
        {"tab from a multiple of 8 goes on to the next", kTab + kTab, std::string(16, ' '), 16},
        {"tab overwrites with insert off", keys("abcdefghij") + kHome + kTab, "        ij", 8},
        {"tab inserts with insert on", keys("abc") + kHome + kIns + kTab, "        abc", 8, true},

        {"enter finishes", keys("12\r"), "12", 2, false, EditResult::Finished},
        {"ctrl+c breaks", keys("12\x03"), "12", 2, false, EditResult::Break},
        {"unmappable beeps", keys("a") + key(KeyCode::Unmappable), "a", 1, false, EditResult::Beep},
        {"other keys do nothing", keys("ab") + kIns + key(KeyCode::Other), "ab", 2, true},

        {"256th character beeps", keys(k255 + "b"), k255, 255, false, EditResult::Beep},
        {"insert into a full line beeps", keys(k255) + kHome + kIns + keys("b"), k255, 0, true, EditResult::Beep},
        {"overwrite in a full line is fine", keys(k255) + kHome + keys("b"), "b" + k255.substr(1), 1},
        {"right at the end of a full line beeps", keys(k255) + kRight, k255, 255, false, EditResult::Beep},
        {"tab stops at 255", keys(k255.substr(0, 250)) + kTab, k255.substr(0, 250) + "     ", 255, false,
         EditResult::Beep},
        {"tab over a full line overwrites", keys(k255) + kHome + kTab, std::string(8, ' ') + k255.substr(8), 8},
    };
    for (const EditCase& c : cases) {
        // All rows share the checks below, so without the name a failure would not tell which row
        // it came from.
        SCOPED_TRACE(c.name);
        // A new editor for each row, so that no text, position or insert mode carries over from
        // the row before.
        LineEditor editor;
        EditResult last = EditResult::Typing;
        // Each press replaces the result of the one before, so only the final key's result is
        // checked: a row about a beep or a break must end with the key that causes it.
        for (const auto& k : c.script) last = editor.press(k.key);
        EXPECT_EQ(editor.line(), c.line);
        EXPECT_EQ(editor.position(), c.position);
        EXPECT_EQ(editor.insertMode(), c.insert);
        EXPECT_EQ(last, c.last);
    }
}
