// The buying and selling screens: each rule with its checks in order, the
// equality edges of the money and housing checks, the layout and the colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actions.h"
#include "game/screen_fixture.h"

namespace {

using state::GameState;
using testing_support::expectCases;
using testing_support::expectScreen;
using testing_support::run;
using testing_support::startState;

// Holds for a visit whose first answer is accepted. Each refused answer takes another prompt row
// and pushes the outcome down by one, as the layout test of the buying screen shows with its
// outcome on row 12.
constexpr int kOutcomeRow = 11;  // below the prompt on row 10

// Begins with a blank, as the other outcome lines do. The caravan's refusal for lack of money has
// no such blank, so that case spells its text out and must not be changed to use this constant.
const char* const kNoMoney = " Nemáte dost peněz!";
// Shared by the five goods: the selling screen checks ownership before its other rules, so this
// line wins even where a second rule would refuse the sale too.
const char* const kNotOwned = " Nemůžete prodat něco, co nemáte!";

// A case gives its name, the change to the starting state, the answer typed, the outcome line and
// the change expected; nullptr in either change means none. The start capital is 50000, so a ring
// at 3000 leaves 47000. For the ring, owning one is checked before the money. For the tent, the
// missing ring comes first, then the second tent, then the money. The draft horse turns this
// round: at 32767, the top of a 16-bit count, 1999 crowns give the money refusal. A price equal to
// the capital is accepted and leaves 0.
TEST(BuyScreen, RulesInTheirOrder) {
    // The cases stand one to a line or two, as a table.
    // clang-format off
    expectCases(game::buyItem, kOutcomeRow, {
        {"ring", nullptr, "1", " Právě jste koupil manéž.",
         [](GameState& s) { s.rings = 1; s.capital = 47000; }},
        {"second ring, even without the money",
         [](GameState& s) { s.rings = 1; s.capital = 100; }, "1", " Nemůžete mít 2 manéže!", nullptr},
        {"part of a ring counts as owned", [](GameState& s) { s.rings = 0.5f; }, "1", " Nemůžete mít 2 manéže!",
         nullptr},
        {"ring one crown short", [](GameState& s) { s.capital = 2999; }, "1", kNoMoney, nullptr},
        {"ring at exactly its price", [](GameState& s) { s.capital = 3000; }, "1", " Právě jste koupil manéž.",
         [](GameState& s) { s.rings = 1; s.capital = 0; }},

        {"tent without a ring, even without the money", [](GameState& s) { s.capital = 100; }, "2",
         " Nemůžete mít stan bez manéže!", nullptr},
        {"second tent, even without the money",
         [](GameState& s) { s.rings = 1; s.tents = 1; s.capital = 100; }, "2", " Nemůžete mít 2 stany!", nullptr},
        {"tent one crown short", [](GameState& s) { s.rings = 1; s.capital = 4999; }, "2", kNoMoney, nullptr},
        {"tent at exactly its price", [](GameState& s) { s.rings = 1; s.capital = 5000; }, "2",
         " Právě jste koupil stan.", [](GameState& s) { s.tents = 1; s.capital = 0; }},
        {"tent beside part of a ring", [](GameState& s) { s.rings = 0.5f; }, "2", " Právě jste koupil stan.",
         [](GameState& s) { s.tents = 1; s.capital = 45000; }},

        {"caravan one crown short: no leading blank", [](GameState& s) { s.capital = 1999; }, "3",
         "Nemáte dost peněz!", nullptr},
        {"caravan at exactly its price", [](GameState& s) { s.capital = 2000; s.caravanPlaces = 4; }, "3",
         " Právě jste koupil maringotku.", [](GameState& s) { s.caravanPlaces = 8; s.capital = 0; }},

        {"trained horse one crown short", [](GameState& s) { s.capital = 2999; }, "4", kNoMoney, nullptr},
        {"trained horse at exactly its price", [](GameState& s) { s.capital = 3000; }, "4",
         " Právě jste koupil cvičeného koně.", [](GameState& s) { s.trainedHorses = 1; s.capital = 0; }},

        {"draft horse one crown short", [](GameState& s) { s.capital = 1999; }, "5", kNoMoney, nullptr},
        {"draft horse at exactly its price", [](GameState& s) { s.capital = 2000; }, "5",
         " Právě jste koupil tažného koně.", [](GameState& s) { s.draftHorses = 1; s.capital = 0; }},
        {"the last draft horse that fits the count", [](GameState& s) { s.draftHorses = 32766; }, "5",
         " Právě jste koupil tažného koně.", [](GameState& s) { s.draftHorses = 32767; s.capital = 48000; }},
        {"a draft horse past the count's top", [](GameState& s) { s.draftHorses = 32767; }, "5",
         " Nemůžete mít více tažných koní!", nullptr},
        {"at the count's top the money comes first",
         [](GameState& s) { s.draftHorses = 32767; s.capital = 1999; }, "5", kNoMoney, nullptr},
    });
    // clang-format on
}

// Selling a caravan takes four places, and what remains must cover the staff: 8 places with 5
// employed would leave 4 and is refused, with 4 employed it passes. With 2 places the rest would
// be -2, refused even with nobody employed. The town rule compares the whole name, so a trailing
// blank makes it another place. A negative count of draft horses still sells, -3 becoming -4, but
// -32768 is refused because a 16-bit count cannot go lower. Money is no condition: a ring sold at
// capital 0 leaves 2500.
TEST(SellScreen, RulesInTheirOrder) {
    // clang-format off
    expectCases(game::sellItem, kOutcomeRow, {
        {"ring not owned", nullptr, "1", kNotOwned, nullptr},
        {"tent not owned", nullptr, "2", kNotOwned, nullptr},
        {"caravan not owned", nullptr, "3", kNotOwned, nullptr},
        {"trained horse not owned", nullptr, "4", kNotOwned, nullptr},
        {"draft horse not owned", nullptr, "5", kNotOwned, nullptr},

        {"ring while keeping the tent", [](GameState& s) { s.rings = 1; s.tents = 1; }, "1",
         " Nemůžete prodat manéž a nechat si stan!", nullptr},
        {"ring with no money at all", [](GameState& s) { s.rings = 1; s.capital = 0; }, "1",
         " Právě jste prodal manéž.", [](GameState& s) { s.rings = 0; s.capital = 2500; }},

        {"tent in the town", [](GameState& s) { s.rings = 1; s.tents = 1; s.municipality = state::kTown; }, "2",
         " Nemůžete prodat stan ve městě!", nullptr},
        {"no tent in the town: the ownership comes first", [](GameState& s) { s.municipality = state::kTown; }, "2",
         kNotOwned, nullptr},
        {"tent in the village", [](GameState& s) { s.rings = 1; s.tents = 1; }, "2", " Právě jste prodal stan.",
         [](GameState& s) { s.tents = 0; s.capital = 53000; }},
        {"tent where the place is not exactly the town",
         [](GameState& s) { s.tents = 1; s.municipality = std::string(state::kTown) + " "; }, "2",
         " Právě jste prodal stan.", [](GameState& s) { s.tents = 0; s.capital = 53000; }},

        {"caravan that would leave one employee without a place",
         [](GameState& s) { s.caravanPlaces = 8; s.staffCount = 5; }, "3",
         " Nemůžete prodat maringotku, protože vaši zaměstnanci by neměli kde bydlet!", nullptr},
        {"caravan leaving exactly the places needed", [](GameState& s) { s.caravanPlaces = 8; s.staffCount = 4; },
         "3", " Právě jste prodal maringotku.", [](GameState& s) { s.caravanPlaces = 4; s.capital = 51500; }},
        {"the last caravan, nobody employed", [](GameState& s) { s.caravanPlaces = 4; }, "3",
         " Právě jste prodal maringotku.", [](GameState& s) { s.caravanPlaces = 0; s.capital = 51500; }},
        {"part of a caravan cannot house anyone", [](GameState& s) { s.caravanPlaces = 2; }, "3",
         " Nemůžete prodat maringotku, protože vaši zaměstnanci by neměli kde bydlet!", nullptr},

        {"trained horse", [](GameState& s) { s.trainedHorses = 2; }, "4", " Právě jste prodal cvičeného koně.",
         [](GameState& s) { s.trainedHorses = 1; s.capital = 51500; }},
        {"the last draft horse, caravans or not", [](GameState& s) { s.draftHorses = 1; s.caravanPlaces = 4; },
         "5", " Právě jste prodal tažného koně.", [](GameState& s) { s.draftHorses = 0; s.capital = 51000; }},
        {"a loaded negative count of draft horses", [](GameState& s) { s.draftHorses = -3; }, "5",
         " Právě jste prodal tažného koně.", [](GameState& s) { s.draftHorses = -4; s.capital = 51000; }},
        {"the count's bottom stays", [](GameState& s) { s.draftHorses = -32768; }, "5", kNotOwned, nullptr},
    });
    // clang-format on
}

// Two answers in one visit show both how the menu repeats its prompt and how the rest of the
// screen moves. The refused 6 keeps row 10, the second prompt takes row 11, and the outcome and
// the closing prompt follow on rows 12 and 14.
TEST(BuyScreen, LayoutAndColoursAfterAnAnswerOutOfRange) {
    // 6 is asked again on the next row; 5.9 is floored to the draft horse.
    const auto visit = run(game::buyItem, startState(), testing_support::answerThenClose("6\r5.9\r"));
    // Checked before the layout, since a visit that has not used up its script stopped somewhere
    // else than at its end, and the rows below would then be compared with an unfinished screen.
    ASSERT_TRUE(visit.scriptDone);
    // Each entry is a row, its text and its colours as foreground on background. The title and the
    // closing prompt are 15 on 1, the lines between them 13 on 1. The number after the list is one
    // row past the closing prompt, so it has to move together with that prompt.
    expectScreen(visit,
                 {
                     {2, " RIDIZA ESTRANZO SIMULÁTOR - menu koupit", "15 on 1"},
                     {4, " 1. Manéž         3 000 Kč", "13 on 1"},
                     {5, " 2. Stan          5 000 Kč", "13 on 1"},
                     {6, " 3. Maringotka    2 000 Kč", "13 on 1"},
                     {7, " 4. Kůň cvičený   3 000 Kč", "13 on 1"},
                     {8, " 5. Kůň tažný     2 000 Kč", "13 on 1"},
                     {10, " Zadejte vaši volbu číslem (1-5): 6", "13 on 1"},
                     {11, " Zadejte vaši volbu číslem (1-5): 5.9", "13 on 1"},
                     {12, " Právě jste koupil tažného koně.", "13 on 1"},
                     {14, " Stiskněte nějakou klávesu...", "15 on 1"},
                 },
                 15);
    // Tells flooring from rounding: 5.9 floored is 5, the draft horse, while rounded to the
    // nearest it would be 6, which this menu asks again.
    EXPECT_EQ(visit.state.draftHorses, 1);
}

// The starting state owns no trained horse, so answer 4 ends in a refusal, which is drawn in the
// same colours as a successful sale. With one prompt only, the closing line stands on row 13, a
// row higher than in the buying test. The prices are the selling ones, such as 1500 for a trained
// horse that costs 3000 to buy.
TEST(SellScreen, LayoutAndColours) {
    const auto visit = run(game::sellItem, startState(), testing_support::answerThenClose("4\r"));
    ASSERT_TRUE(visit.scriptDone);
    expectScreen(visit,
                 {
                     {2, " RIDIZA ESTRANZO SIMULÁTOR - menu prodat", "15 on 1"},
                     {4, " 1. Manéž         2 500 Kč", "13 on 1"},
                     {5, " 2. Stan          3 000 Kč", "13 on 1"},
                     {6, " 3. Maringotka    1 500 Kč", "13 on 1"},
                     {7, " 4. Kůň cvičený   1 500 Kč", "13 on 1"},
                     {8, " 5. Kůň tažný     1 000 Kč", "13 on 1"},
                     {10, " Zadejte vaši volbu číslem (1-5): 4", "13 on 1"},
                     {11, " Nemůžete prodat něco, co nemáte!", "13 on 1"},
                     {13, " Stiskněte nějakou klávesu...", "15 on 1"},
                 },
                 14);
}

}  // namespace
