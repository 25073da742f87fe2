// The hiring and dismissal screens: each rule with its checks in order, the
// equality edges of the housing and money checks, the wages recomputed on every
// visit before the closing wait, the layout and the colours.
#include <gtest/gtest.h>

#include "game/actions.h"
#include "game/screen_fixture.h"

namespace {

using state::GameState;
using testing_support::expectCases;
using testing_support::expectScreen;
using testing_support::run;
using testing_support::startState;

// The row holds only while the first answer is accepted, since a repeated prompt pushes everything
// one row down. The table cases therefore answer 1, 2 or 3. expectCases then wants row 12 empty
// and the press-key line on row 13.
constexpr int kOutcomeRow = 11;  // below the prompt on row 10

// Shared by all three hiring answers, unlike the dismissal refusals, which name the occupation.
// The leading blank is part of the text on the screen.
const char* const kNoMoney = " Nemáte dost peněz!";
const char* const kNoRoomForArtist = " Nemáte místo pro nového artistu! Kupte maringotku!";

// Each case starts from a fresh start state, and `change` is applied to a copy of the edited
// state, so it lists only what differs; nullptr demands that nothing but the menu choice moves.
// Together the cases fix the order housing, money, top of the count. With 3 staff in 4 places an
// artist still fits: capital 50000 - 1000 = 49000, wages 3 x 50 + 100 = 250. At 32767 places and
// 32767 staff, a 16-bit staffCount + 1 would turn negative and seem to fit. The last case
// recomputes 2 x 100 + 80 + 3 x 50 = 430 although the hire is refused.
TEST(HireScreen, RulesInTheirOrder) {
    // The cases stand one to a line or two, as a table.
    // clang-format off
    expectCases(game::hireEmployee, kOutcomeRow, {
        {"artist without a caravan", nullptr, "1", kNoRoomForArtist, nullptr},
        {"trainer without a caravan", nullptr, "2", " Nemáte místo pro nového cvičitele! Kupte maringotku!", nullptr},
        {"driver without a caravan", nullptr, "3", " Nemáte místo pro nového vozku! Kupte maringotku!", nullptr},
        {"housing comes before money", [](GameState& s) { s.capital = 0; }, "1", kNoRoomForArtist, nullptr},

        {"the last free place",
         [](GameState& s) { s.caravanPlaces = 4; s.drivers = 3; s.staffCount = 3; s.wagesPerTurn = 150; }, "1",
         " Právě jste zaměstnal artistu.",
         [](GameState& s) { s.artists = 1; s.staffCount = 4; s.capital = 49000; s.wagesPerTurn = 250; }},
        {"no place left",
         [](GameState& s) { s.caravanPlaces = 4; s.drivers = 4; s.staffCount = 4; s.wagesPerTurn = 200; }, "1",
         kNoRoomForArtist, nullptr},

        {"artist one crown short", [](GameState& s) { s.caravanPlaces = 4; s.capital = 999; }, "1", kNoMoney,
         nullptr},
        {"the first artist at exactly the fee", [](GameState& s) { s.caravanPlaces = 4; s.capital = 1000; }, "1",
         " Právě jste zaměstnal artistu.",
         [](GameState& s) { s.artists = 1; s.staffCount = 1; s.capital = 0; s.wagesPerTurn = 100; }},
        {"trainer one crown short", [](GameState& s) { s.caravanPlaces = 4; s.capital = 799; }, "2", kNoMoney,
         nullptr},
        {"trainer at exactly the fee", [](GameState& s) { s.caravanPlaces = 4; s.capital = 800; }, "2",
         " Právě jste zaměstnal cvičitele.",
         [](GameState& s) { s.trainers = 1; s.staffCount = 1; s.capital = 0; s.wagesPerTurn = 80; }},
        {"driver one crown short", [](GameState& s) { s.caravanPlaces = 4; s.capital = 499; }, "3", kNoMoney,
         nullptr},
        {"driver at exactly the fee", [](GameState& s) { s.caravanPlaces = 4; s.capital = 500; }, "3",
         " Právě jste zaměstnal vozku.",
         [](GameState& s) { s.drivers = 1; s.staffCount = 1; s.capital = 0; s.wagesPerTurn = 50; }},

        // Counts out of step with staffCount, as a loaded game may bring them.
        {"the last hire that fits the count", [](GameState& s) { s.caravanPlaces = 32767; s.staffCount = 32766; },
         "3", " Právě jste zaměstnal vozku.",
         [](GameState& s) { s.drivers = 1; s.staffCount = 32767; s.capital = 49500; s.wagesPerTurn = 50; }},
        {"housing at the count's top does not wrap",
         [](GameState& s) { s.caravanPlaces = 32767; s.staffCount = 32767; }, "1", kNoRoomForArtist, nullptr},
        {"a hire past the count's top", [](GameState& s) { s.caravanPlaces = 40000; s.staffCount = 32767; }, "1",
         " Nemůžete mít více zaměstnanců!", nullptr},
        {"at the count's top the money comes first",
         [](GameState& s) { s.caravanPlaces = 40000; s.staffCount = 32767; s.capital = 499; }, "3", kNoMoney,
         nullptr},

        {"a refusal still puts the wages in step",
         [](GameState& s) { s.artists = 2; s.trainers = 1; s.drivers = 3; s.staffCount = 6; s.wagesPerTurn = 999; },
         "1", kNoRoomForArtist, [](GameState& s) { s.wagesPerTurn = 430; }},
    });
    // clang-format on
}

// Having somebody to dismiss is checked before the money: with no trainer and no capital the
// answer is still that there is no trainer. Severance may use up the capital exactly, so 1500
// passes for an artist and 1499 does not. A refusal recomputes the wages too, hence 100 for the
// artist who stays. Where the wages already match the people before and after, `change` leaves
// them out. With staffCount at -32768 one more dismissal would leave the 16-bit range, so it is
// refused with the text for no driver, and the driver and the capital stay.
TEST(DismissScreen, RulesInTheirOrder) {
    // clang-format off
    expectCases(game::dismissEmployee, kOutcomeRow, {
        {"no artist", nullptr, "1", " Nemáte žádného artistu!", nullptr},
        {"no trainer, and no money either", [](GameState& s) { s.capital = 0; }, "2", " Nemáte žádného cvičitele!",
         nullptr},
        {"no driver", nullptr, "3", " Nemáte žádného vozku!", nullptr},

        {"artist one crown short", [](GameState& s) { s.artists = 1; s.staffCount = 1; s.capital = 1499; }, "1",
         " Nemáte dost peněz na propuštění artisty!", [](GameState& s) { s.wagesPerTurn = 100; }},
        {"artist at exactly the severance", [](GameState& s) { s.artists = 1; s.staffCount = 1; s.capital = 1500; },
         "1", " Právě jste propustil artistu.", [](GameState& s) { s.artists = 0; s.staffCount = 0; s.capital = 0; }},
        {"trainer one crown short", [](GameState& s) { s.trainers = 1; s.staffCount = 1; s.capital = 999; }, "2",
         " Nemáte dost peněz na propuštění cvičitele!", [](GameState& s) { s.wagesPerTurn = 80; }},
        {"trainer at exactly the severance",
         [](GameState& s) { s.trainers = 1; s.staffCount = 1; s.capital = 1000; }, "2",
         " Právě jste propustil cvičitele.",
         [](GameState& s) { s.trainers = 0; s.staffCount = 0; s.capital = 0; }},
        {"driver one crown short",
         [](GameState& s) { s.drivers = 1; s.staffCount = 1; s.capital = 699; s.wagesPerTurn = 50; }, "3",
         " Nemáte dost peněz na propuštění vozky!", nullptr},
        {"driver at exactly the severance",
         [](GameState& s) { s.drivers = 1; s.staffCount = 1; s.capital = 700; s.wagesPerTurn = 50; }, "3",
         " Právě jste propustil vozku.",
         [](GameState& s) { s.drivers = 0; s.staffCount = 0; s.capital = 0; s.wagesPerTurn = 0; }},

        {"the artist's wage leaves the wages",
         [](GameState& s) { s.artists = 1; s.drivers = 1; s.staffCount = 2; s.wagesPerTurn = 150; }, "1",
         " Právě jste propustil artistu.",
         [](GameState& s) { s.artists = 0; s.staffCount = 1; s.capital = 48500; s.wagesPerTurn = 50; }},

        // Counts out of step with staffCount, as a loaded game may bring them.
        {"staffCount may go below zero", [](GameState& s) { s.drivers = 1; }, "3", " Právě jste propustil vozku.",
         [](GameState& s) { s.drivers = 0; s.staffCount = -1; s.capital = 49300; }},
        {"the count's bottom stays", [](GameState& s) { s.drivers = 1; s.staffCount = -32768; }, "3",
         " Nemáte žádného vozku!", [](GameState& s) { s.wagesPerTurn = 50; }},
    });
    // clang-format on
}

// The script ends at the closing wait, so the visit stops there: the wages
// must be in step already, and the press-key line on the screen.
TEST(HireAndDismissScreens, WagesAreRecomputedBeforeTheWait) {
    // Two artists make 2 x 100 = 200 a turn. The 7 is a stale total that no whole number of
    // employees at 100, 80 and 50 can give, so wages left alone would show up at once.
    GameState before = startState();
    before.artists = 2;
    before.wagesPerTurn = 7;
    // Answer 2 is refused on both screens, as the start state has neither a caravan for a new
    // trainer nor a trainer to dismiss. The head count stays as it was, so one expected total
    // serves both actions.
    for (auto action : {game::hireEmployee, game::dismissEmployee}) {
        // The keys cover the answer only. The closing wait finds the script empty, and run()
        // catches the InputEnded thrown there and still copies the state and the frames, which
        // shows the game as it stood during the wait.
        const auto visit = run(action, before, testing_support::keys("2\r"));
        ASSERT_TRUE(visit.inputEnded);
        // Prompt on row 10, outcome on 11, an empty row 12, then this line.
        EXPECT_EQ(visit.row(13), " Stiskněte nějakou klávesu...");
        EXPECT_EQ(visit.state.wagesPerTurn, 200);
    }
}

// The table cases look at the outcome row and the closing only; this one pins the whole screen.
// The refused 4 stays visible on row 10, so the second prompt, the outcome and the closing each
// stand one row lower than in the tables: 11, 12 and 14.
TEST(HireScreen, LayoutAndColoursAfterAnAnswerOutOfRange) {
    // 4 is asked again on the next row.
    const auto visit = run(game::hireEmployee, startState(), testing_support::answerThenClose("4\r3\r"));
    // Checked first, because with keys left over the last frame could belong to an earlier wait
    // and the row comparison below would only mislead.
    ASSERT_TRUE(visit.scriptDone);
    // Rows missing from the list, such as 1, 9 and 13, must be empty, so a stray line fails as
    // well as a wrong one. The cursor belongs at the start of row 15, just below the press-key
    // line.
    expectScreen(visit,
                 {
                     {2, " RIDIZA ESTRANZO SIMULÁTOR - menu zaměstnat", "15 on 1"},
                     {4, "    Povolání         Nástupné   Plat", "15 on 1"},
                     {5, "    -----------------------------------------", "15 on 1"},
                     {6, " 1. Artista          1 000 Kč   100 Kč / kolo", "13 on 1"},
                     {7, " 2. Cvičitel koní      800 Kč   80  Kč / kolo", "13 on 1"},
                     {8, " 3. Vozka              500 Kč   50  Kč / kolo", "13 on 1"},
                     {10, " Zadejte vaši volbu číslem (1-3): 4", "13 on 1"},
                     {11, " Zadejte vaši volbu číslem (1-3): 3", "13 on 1"},
                     {12, " Nemáte místo pro nového vozku! Kupte maringotku!", "13 on 1"},
                     {14, " Stiskněte nějakou klávesu...", "15 on 1"},
                 },
                 15);
}

TEST(DismissScreen, LayoutAndColours) {
    // The start state has no trainer, so answer 2 gives a refusal that depends on neither capital
    // nor severance.
    const auto visit = run(game::dismissEmployee, startState(), testing_support::answerThenClose("2\r"));
    ASSERT_TRUE(visit.scriptDone);
    // One accepted answer means one prompt row, so the outcome is on row 11, the closing on 13 and
    // the cursor on 14, the same spacing expectCases relies on.
    expectScreen(visit,
                 {
                     {2, " RIDIZA ESTRANZO SIMULÁTOR - menu výpověď", "15 on 1"},
                     {4, "    Povolání         Odstupné", "15 on 1"},
                     {5, "    -------------------------", "15 on 1"},
                     {6, " 1. Artista          1 500 Kč", "13 on 1"},
                     {7, " 2. Cvičitel koní    1 000 Kč", "13 on 1"},
                     {8, " 3. Vozka              700 Kč", "13 on 1"},
                     {10, " Zadejte vaši volbu číslem (1-3): 2", "13 on 1"},
                     {11, " Nemáte žádného cvičitele!", "13 on 1"},
                     {13, " Stiskněte nějakou klávesu...", "15 on 1"},
                 },
                 14);
}

}  // namespace
