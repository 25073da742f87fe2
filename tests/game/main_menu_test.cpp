// The whole program in-process over a scripted terminal: the start-up, the
// main menu row by row, askChoice's flooring and range, and the way out.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/game.h"
#include "support/scripted_terminal.h"
#include "text/cp852.h"

using namespace testing_support;
using terminal::KeyCode;

namespace {

constexpr int kWhite = 15;
constexpr int kMagenta = 13;

struct GameRun {
    ScriptedTerminal terminal;
    int status;

    // The title screen is left with a key that types nothing, so the menu's
    // first answer starts empty.
    explicit GameRun(Script script)
        : terminal(key(KeyCode::Other) + std::move(script)), status(game::runGame(terminal, {})) {}
    const terminal::TextScreen& titleScreen() const { return terminal.frames.at(0); }
    // The main menu as first shown, before anything is typed.
    const terminal::TextScreen& firstMenu() const { return terminal.frames.at(1); }
    const terminal::TextScreen& last() const { return terminal.frames.back(); }
};

int menuPromptsShown(const ScriptedTerminal& terminal) {
    // Each prompt starts with an empty answer; count the frames that show one.
    int prompts = 0;
    for (const auto& frame : terminal.frames)
        if (frame.rowText(20) == " Zadejte vaši volbu číslem (1-10):" && frame.cursorColumn() == 36) ++prompts;
    return prompts;
}

}  // namespace

TEST(MainMenu, RowsAndColoursAsDrawn) {
    GameRun run(keys("10\r"));
    const auto& s = run.firstMenu();
    const std::string rows[] = {
        "",
        " RIDIZA ESTRANZO SIMULÁTOR - hlavní menu",
        "",
        " Základní volby:",
        " 1. Koupit",
        " 2. Prodat",
        " 3. Zaměstnat",
        " 4. Dát výpověď",
        " 5. Stav",
        "",
        " Následujícími volbami vstoupíte do dalšího kola:",
        " 6. Představení",
        " 7. Jet jinam",
        "",
        " Systémové funkce:",
        " 8. Uložit hru",
        " 9. Otevřít hru",
        " 10. Ukončení simulátoru",
        "",
        " Zadejte vaši volbu číslem (1-10):",
    };
    for (int row = 1; row <= 20; ++row) EXPECT_EQ(s.rowText(row), rows[row - 1]) << "row " << row;
    for (int row = 21; row <= 25; ++row) EXPECT_EQ(s.rowText(row), "") << "row " << row;

    const int white[] = {2, 4, 11, 15};
    for (int row : white) EXPECT_EQ(s.cell(row, 2).fg, kWhite) << "row " << row;
    const int magenta[] = {5, 6, 7, 8, 9, 12, 13, 16, 17, 18, 20};
    for (int row : magenta) EXPECT_EQ(s.cell(row, 2).fg, kMagenta) << "row " << row;
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) ASSERT_EQ(s.cell(row, column).bg, 1) << row << "," << column;

    // The prompt ends in a blank; the answer is typed behind it with the cursor shown.
    EXPECT_EQ(s.cursorRow(), 20);
    EXPECT_EQ(s.cursorColumn(), 36);
    EXPECT_NE(s.textCursor(), terminal::TextCursor::Hidden);
}

TEST(MainMenu, EndEntryEndsAtOnceLeavingTheMenuAndAnswerOnView) {
    GameRun run(keys("10\r"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.terminal.closes, 1);
    EXPECT_TRUE(run.terminal.scriptDone());
    EXPECT_EQ(run.last().rowText(20), " Zadejte vaši volbu číslem (1-10): 10");
    EXPECT_EQ(run.last().rowText(2), " RIDIZA ESTRANZO SIMULÁTOR - hlavní menu");
    EXPECT_EQ(run.last().textCursor(), terminal::TextCursor::Hidden);
}

struct ChoiceCase {
    const char* typed;
    bool ends;  // the answer floors to 10
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class MainMenuChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(MainMenuChoice, FlooredAnswerOutsideOneToTenIsAskedAgainAtRow20) {
    const ChoiceCase c = GetParam();
    GameRun run(keys(std::string(c.typed) + "\r"));
    EXPECT_EQ(run.status, 0);
    if (c.ends) {
        EXPECT_EQ(run.terminal.frames.size(), std::string(c.typed).size() + 3);
        EXPECT_EQ(menuPromptsShown(run.terminal), 1);
    } else {
        // Asked again: the script runs out at the second prompt, which stands at row 20.
        EXPECT_EQ(menuPromptsShown(run.terminal), 1);
        EXPECT_EQ(run.last().cursorRow(), 20);
        EXPECT_EQ(run.last().cursorColumn(), 36);
        // Written over the old answer without clearing it.
        EXPECT_EQ(run.last().rowText(20), std::string(" Zadejte vaši volbu číslem (1-10): ") + c.typed);
        EXPECT_EQ(run.last().rowText(21), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, MainMenuChoice,
                         ::testing::Values(ChoiceCase{"10", true}, ChoiceCase{"10.9", true}, ChoiceCase{"0", false},
                                           ChoiceCase{"11", false}, ChoiceCase{"0.99", false},
                                           ChoiceCase{"-0.5", false}, ChoiceCase{"10.99999999", false}));

TEST(MainMenu, EnterTypedAheadGivesAnEmptyAnswerAndTheMenuAsksAgain) {
    // Enter already waiting reaches the first prompt: 0, asked again at row 20.
    GameRun run(ahead("\r") + keys("10\r"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.firstMenu().rowText(20), " Zadejte vaši volbu číslem (1-10):");
    EXPECT_EQ(run.last().rowText(20), " Zadejte vaši volbu číslem (1-10): 10");
    EXPECT_EQ(run.last().rowText(21), "");
}

TEST(MainMenu, AnswerThatIsNoNumberIsRefusedBelowTheMenuPrompt) {
    GameRun run(keys("abc\r10\r"));
    const auto& s = run.last();
    EXPECT_EQ(s.rowText(20), " Zadejte vaši volbu číslem (1-10): abc");
    EXPECT_EQ(s.rowText(22), "Redo from start");
    EXPECT_EQ(s.rowText(23), " Zadejte vaši volbu číslem (1-10): 10");
}

TEST(MainMenu, StartsWithTheTitleScreenWhoseKeyStandsTypedAtTheMenu) {
    // "5" ends the title screen and stands at the menu prompt; Enter opens the status report.
    ScriptedTerminal terminal(keys("5\r") + key(KeyCode::Other) + keys("10\r"));
    EXPECT_EQ(game::runGame(terminal, {}), 0);
    ASSERT_GE(terminal.frames.size(), 3u);
    EXPECT_EQ(terminal.frames[0].rowText(3), "     * Ridiza  E S T R A N Z O * verze 1.0");
    EXPECT_EQ(terminal.frames[1].rowText(20), " Zadejte vaši volbu číslem (1-10): 5");
    EXPECT_EQ(terminal.frames[2].rowText(2), " RIDIZA ESTRANZO SIMULÁTOR - stav");
    EXPECT_EQ(terminal.frames[2].rowText(21), " Kapitál               50,000 Kč");
}

// The front end's watch is told where the live state is, and nullptr as the run ends.
TEST(MainMenu, TheFrontEndsWatchSeesTheRunsStateUntilTheEnd) {
    std::vector<const state::GameState*> told;
    float ringsAtTheEnd = -1;
    const game::FrontEndFacts facts{.watch = [&](const state::GameState* state) {
        if (!state && !told.empty() && told.back()) ringsAtTheEnd = told.back()->rings;
        told.push_back(state);
    }};
    ScriptedTerminal terminal(key(KeyCode::Other) + keys("1\r1\r") + key(KeyCode::Other) + keys("10\r"));
    EXPECT_EQ(game::runGame(terminal, facts), 0);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[0], nullptr);
    EXPECT_EQ(told[1], nullptr);
    EXPECT_EQ(ringsAtTheEnd, 1);  // the ring bought during the run
}

TEST(MainMenu, EveryEntryReturnsToAFreshlyDrawnMenu) {
    // Each screen is left with a key that types nothing; Enter stands at its prompt.
    const char* answers[] = {"1\r1\r", "2\r1\r", "3\r1\r", "4\r1\r", "5\r", "6\r", "7\r1\r", "8\r\r", "9\r\r"};
    for (const char* answer : answers) {
        GameRun run(keys(answer) + key(KeyCode::Other) + keys("10\r"));
        EXPECT_EQ(run.status, 0) << answer;
        EXPECT_TRUE(run.terminal.scriptDone()) << answer;
        const auto& s = run.last();
        EXPECT_EQ(s.rowText(2), " RIDIZA ESTRANZO SIMULÁTOR - hlavní menu") << answer;
        EXPECT_EQ(s.rowText(20), " Zadejte vaši volbu číslem (1-10): 10") << answer;
        EXPECT_EQ(s.rowText(21), "") << answer;
    }
}

TEST(MainMenu, EndOfInputEndsTheGameCleanly) {
    GameRun run(keys("1"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.terminal.closes, 1);
}

TEST(MainMenu, CtrlCAtThePromptBreaksAndEndsWithStatusZero) {
    GameRun run(keys("12") + key(KeyCode::Left) + key(KeyCode::CtrlC));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.last().rowText(20), " Zadejte vaši volbu číslem (1-10): 12*Break*");
    EXPECT_EQ(run.terminal.closes, 1);
}

TEST(MainMenu, CtrlCEndingAScreensWaitBreaksAtTheNextPrompt) {
    // Ctrl+C is a key like any other to a wait; it reaches the menu prompt, which ends the game.
    GameRun run(keys("5\r") + key(KeyCode::CtrlC));
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.terminal.scriptDone());
    EXPECT_EQ(run.last().rowText(20), " Zadejte vaši volbu číslem (1-10): *Break*");
    EXPECT_EQ(run.last().rowText(2), " RIDIZA ESTRANZO SIMULÁTOR - hlavní menu");
}

TEST(MainMenu, BankruptcyAfterATurnEndsTheProgramAfterOneKey) {
    // A small circus, then a performance at a price so negative that the takings sink it.
    Script script;
    for (const char* visit : {"1\r1\r", "1\r3\r", "1\r4\r", "3\r1\r", "3\r2\r"})
        script = script + keys(visit) + key(KeyCode::Other);
    GameRun run(script + keys("6\r-1000000\r") + key(KeyCode::Other) + keys("10\r"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.terminal.closes, 1);
    // The key after the game-over lines is the last one taken: "10" is never read.
    EXPECT_FALSE(run.terminal.scriptDone());
    const auto& s = run.last();
    EXPECT_EQ(s.rowText(4), " Zadejte cenu 1 vstupenky (v Kč): ? -1000000");
    EXPECT_EQ(s.rowText(6), " TOTO KOLO JIŽ NEMÁTE Z ČEHO ZAPLATIT PLATY ZAMĚSTNANCŮ!");
    EXPECT_EQ(s.rowText(9), " Stiskněte nějakou klávesu...");
    EXPECT_EQ(run.terminal.frames.at(run.terminal.frames.size() - 2), s);
}

TEST(GameState, StartValuesAndWages) {
    state::GameState s;
    state::setStartValues(s);
    EXPECT_EQ(s.capital, 50000.0f);
    EXPECT_EQ(s.municipality, "vesnice");
    EXPECT_EQ(s.menuChoice, 0.0f);
    EXPECT_EQ(s.staffCount, 0);
    EXPECT_EQ(s.wagesPerTurn, 0.0);
    EXPECT_EQ(s.artistWage, 100.0f);
    EXPECT_EQ(s.trainerWage, 80.0f);
    EXPECT_EQ(s.driverWage, 50);

    s.artists = 2;
    s.trainers = 1;
    s.drivers = 3;
    state::recomputeWages(s);
    EXPECT_EQ(s.wagesPerTurn, 430.0);
}
