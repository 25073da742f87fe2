// The bankruptcy check: strict below zero, the game-over lines under the turn's
// screen, one wait, and the end of the program thrown after it.
#include <gtest/gtest.h>

#include <limits>

#include "game/game.h"
#include "game/turn_run.h"

using namespace testing_support;

namespace {

// What a performance screen shows when the check runs: its title and the price line.
void drawTurnScreen(console::Console& c) {
    c.showScreenTitle(" RIDIZA ESTRANZO SIMULÁTOR - uspořádání představení"_cp);
    c.writeLine(" Zadejte cenu 1 vstupenky (v Kč): ? 0"_cp);
}

}  // namespace

TEST(Bankruptcy, ZeroOrMoreGoesOnWithoutTouchingTheScreen) {
    for (float capital : {0.0f, -0.0f, std::numeric_limits<float>::denorm_min(), 50000.0f}) {
        SCOPED_TRACE(capital);
        TurnRun run(keys(" "));
        drawTurnScreen(run.console);
        run.game.state.capital = capital;
        const terminal::TextScreen before = run.console.screen();
        EXPECT_NO_THROW(game::checkBankruptcy(run.game));
        EXPECT_TRUE(run.console.screen() == before);
        EXPECT_TRUE(run.terminal.frames.empty());
        EXPECT_EQ(run.game.state.capital, capital);
    }
}

TEST(Bankruptcy, BelowZeroByAFractionEndsAfterOneKeyWithTheLinesUnderTheScreen) {
    for (float capital : {-0.01f, -std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::max()}) {
        SCOPED_TRACE(capital);
        TurnRun run(keys("  "));
        drawTurnScreen(run.console);
        run.game.state.capital = capital;
        const state::GameState stateBefore = run.game.state;

        EXPECT_THROW(game::checkBankruptcy(run.game), terminal::EndOfProgram);
        ASSERT_EQ(run.terminal.frames.size(), 1u);
        const terminal::TextScreen& s = run.last();
        EXPECT_EQ(s.rowText(2), " RIDIZA ESTRANZO SIMULÁTOR - uspořádání představení");
        EXPECT_EQ(s.rowText(4), " Zadejte cenu 1 vstupenky (v Kč): ? 0");
        EXPECT_EQ(s.rowText(5), "");
        EXPECT_EQ(s.rowText(6), " TOTO KOLO JIŽ NEMÁTE Z ČEHO ZAPLATIT PLATY ZAMĚSTNANCŮ!");
        EXPECT_EQ(s.rowText(7), " VAŠE RIDIZAAŘENÍ JE U KONCE!");
        EXPECT_EQ(s.rowText(8), "");
        EXPECT_EQ(s.rowText(9), " Stiskněte nějakou klávesu...");
        for (int row = 10; row <= 25; ++row) EXPECT_EQ(s.rowText(row), "") << "row " << row;
        for (int row : {6, 7, 9}) {
            EXPECT_EQ(s.cell(row, 2).fg, terminal::kBrightWhite) << "row " << row;
            EXPECT_EQ(s.cell(row, 2).bg, terminal::kBlue) << "row " << row;
        }
        // The press-key line is not ended: the cursor waits behind its dots.
        EXPECT_EQ(s.cursorRow(), 9);
        EXPECT_EQ(s.cursorColumn(), 30);
        // Nothing is written after the key, and the state is left alone.
        EXPECT_TRUE(run.console.screen() == s);
        EXPECT_EQ(run.game.state, stateBefore);
        EXPECT_FALSE(run.terminal.scriptDone());
    }
}
