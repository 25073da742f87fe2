// One visit to an action screen over a scripted terminal: the state before and
// the keys in; the state after, the screens at every wait and the colours out.
#pragma once

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "game/game.h"
#include "support/game_harness.h"
#include "support/game_state_text.h"
#include "terminal/text_screen.h"

namespace testing_support {

using Action = void (*)(game::Game&);

struct Visit {
    state::GameState state;                    // as the action left it
    std::vector<terminal::TextScreen> frames;  // the screen at every wait
    bool inputEnded = false;                   // the script ran out at a wait
    bool scriptDone = false;                   // every scripted key was taken

    const terminal::TextScreen& screen() const {
        if (frames.empty()) throw std::logic_error("the action never waited");
        return frames.back();
    }
    // A row of the last screen as UTF-8, trailing blanks removed.
    std::string row(int r) const { return screen().rowText(r); }
    // The colours of a row's text up to its last non-blank, as "15 on 1";
    // "" for an empty row, "mixed" when they differ.
    std::string rowColours(int r) const {
        const terminal::TextScreen& s = screen();
        std::string bytes = s.rowBytes(r);
        const auto length = static_cast<int>(bytes.find_last_not_of(' ') + 1);  // npos + 1 is 0
        if (length == 0) return "";
        const terminal::Cell first = s.cell(r, 1);
        for (int column = 2; column <= length; ++column) {
            const terminal::Cell& c = s.cell(r, column);
            if (c.fg != first.fg || c.bg != first.bg) return "mixed";
        }
        return std::to_string(first.fg) + " on " + std::to_string(first.bg);
    }
};

// Runs the action as the main menu does, after its prompt has left 13 on 1.
// The end of the script at a wait ends the visit there.
inline Visit run(Action action, const state::GameState& before, const Script& script) {
    GameHarness run(script);
    run.game.state = before;
    run.open(terminal::kLightMagenta);
    Visit visit;
    try {
        action(run.game);
    } catch (const terminal::InputEnded&) {
        visit.inputEnded = true;
    }
    visit.state = run.game.state;
    visit.frames = run.terminal.frames;
    visit.scriptDone = run.terminal.scriptDone();
    return visit;
}

// A row of a screen's table of rules: the state before (from the start state),
// the answer typed, the one outcome line and the change it makes (none: nullptr).
struct ScreenCase {
    const char* name;
    void (*before)(state::GameState&);
    const char* answer;
    const char* outcome;  // UTF-8
    void (*change)(state::GameState&);
};

// Each case's outcome stands alone on `outcomeRow`, below the typed answer, in
// 13 on 1, followed by the closing; the state is the one before plus the change,
// with the choice left in menuChoice.
inline void expectCases(Action action, int outcomeRow, const std::vector<ScreenCase>& cases) {
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        state::GameState before = startState();
        if (c.before) c.before(before);
        state::GameState expected = before;
        if (c.change) c.change(expected);
        expected.menuChoice = std::floor(std::stof(c.answer));

        const Visit visit = run(action, before, answerThenClose(std::string(c.answer) + "\r"));
        ASSERT_TRUE(visit.scriptDone);
        ASSERT_FALSE(visit.inputEnded);
        EXPECT_EQ(visit.row(outcomeRow), c.outcome);
        EXPECT_EQ(visit.rowColours(outcomeRow), "13 on 1");
        EXPECT_EQ(visit.row(outcomeRow + 1), "");
        EXPECT_EQ(visit.row(outcomeRow + 2), " Stiskněte nějakou klávesu...");
        EXPECT_TRUE(visit.state == expected) << "left  " << describe(visit.state) << "\nwanted " << describe(expected);
    }
}

struct ScreenRow {
    int row;
    std::string text;
    std::string colours;
};

// The last screen's rows 1 to 25 as listed (unlisted rows empty), every cell
// on blue, and the cursor where the closing wait leaves it.
inline void expectScreen(const Visit& visit, const std::vector<ScreenRow>& rows, int cursorRow) {
    std::vector<ScreenRow> all;
    for (int r = 1; r <= terminal::kRows; ++r) all.push_back({r, "", ""});
    for (const ScreenRow& row : rows) all[row.row - 1] = row;
    for (const ScreenRow& row : all) {
        SCOPED_TRACE("row " + std::to_string(row.row));
        EXPECT_EQ(visit.row(row.row), row.text);
        EXPECT_EQ(visit.rowColours(row.row), row.colours);
        for (int column = 1; column <= terminal::kColumns; ++column)
            ASSERT_EQ(visit.screen().cell(row.row, column).bg, terminal::kBlue) << "column " << column;
    }
    EXPECT_EQ(visit.screen().cursorRow(), cursorRow);
    EXPECT_EQ(visit.screen().cursorColumn(), 1);
}

}  // namespace testing_support
