// Moving the circus: the destination lines, the four checks in their order,
// the charge in one step, the new place and the confirmation.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/actions.h"
#include "game/turn_run.h"
#include "support/expected_screen.h"

using namespace testing_support;
using state::GameState;

namespace {

constexpr std::string_view kVillageMove = " Právě jste se přesunul do vesnice.";
constexpr std::string_view kTownMove = " Právě jste se přesunul do města.";

// The small circus with one caravan, its two draft horses and a tent.
void setTravellingCircus(GameState& state) {
    // Goes first because it sets the start values again and would undo the three fields set below.
    setSmallCircus(state);
    state.caravanPlaces = 4;
    state.draftHorses = 2;
    state.tents = 1;
}

// The defaults make a circus that can go to either place, so a case names only the fields that
// matter to it. Designated initialisers must follow the order of declaration, which a new or moved
// field has to respect in the tables below.
struct Circus {
    float caravanPlaces = 4;
    std::int16_t draftHorses = 2;
    float drivers = 1;
    float tents = 1;
    float capital = 10000;
    // A double, unlike the capital, because one refusal depends on a ten-billionth of a crown that
    // a float would lose.
    double wagesPerTurn = 330;
    std::string_view from = state::kVillage;

    void applyTo(GameState& state) const {
        setSmallCircus(state);
        state.caravanPlaces = caravanPlaces;
        state.draftHorses = draftHorses;
        state.drivers = drivers;
        state.tents = tents;
        state.capital = capital;
        // Replaces the wages that setSmallCircus worked out from the staff. They are not
        // recomputed afterwards, so a case may pair wages with a staff that would not earn them.
        state.wagesPerTurn = wagesPerTurn;
        state.municipality = std::string(from);
    }
};

}  // namespace

TEST(TravelScreen, DestinationLinesAndAMoveToTheTown) {
    TurnRun run(answerThenClose("2\r"));
    setTravellingCircus(run.game.state);
    game::moveCircus(run.game);

    constexpr std::uint8_t W = terminal::kBrightWhite, M = terminal::kLightMagenta;
    ExpectedScreen want(W, terminal::kBlue);
    want.put(2, 1, " RIDIZA ESTRANZO SIMULÁTOR - menu jet jinam", W);
    want.put(4, 1, "    Jet do        Náklady + Mzdy zaměstnanců", W);
    want.put(5, 1, "    ----------------------------------------", W);
    want.put(6, 1, " 1. Vesnice       400 Kč     330 Kč", M);
    want.put(7, 1, " 2. Města         800 Kč     330 Kč", M);
    want.put(9, 1, " Zadejte vaši volbu číslem (1-2): 2", M);
    want.put(10, 1, kTownMove, M);
    want.put(12, 1, " Stiskněte nějakou klávesu...", W);
    ASSERT_EQ(run.terminal.frames.size(), 1u);
    want.expectMatches(run.last());
    // The fixed cost of the town and the wages go together: 10000 - 800 - 330 = 8870.
    EXPECT_EQ(run.game.state.capital, 10000 - 800 - 330);
    EXPECT_EQ(run.game.state.municipality, state::kTown);
}

TEST(TravelScreen, WagesShownInTheDoubleForm) {
    // 719.7900390625 is exact in binary, so all ten decimals must appear; a form cut to single
    // precision's usual digits would drop some. Zero must come out as a bare 0.
    for (double wages : {719.7900390625, 0.0}) {
        TurnRun run(answerThenClose("1\r"));
        setTravellingCircus(run.game.state);
        run.game.state.wagesPerTurn = wages;
        game::moveCircus(run.game);
        const std::string shown = wages == 0 ? "0" : "719.7900390625";
        EXPECT_EQ(run.last().rowText(6), " 1. Vesnice       400 Kč     " + shown + " Kč");
        EXPECT_EQ(run.last().rowText(7), " 2. Města         800 Kč     " + shown + " Kč");
    }
}

// The order is money, horses, drivers, tent, and several cases break more than one rule, so the
// line shown proves which check came first. The town costs 800 + 330 = 1130, hence 1129 is one
// crown short.
TEST(TravelScreen, RefusalsInTheirOrderChangeNothing) {
    struct Case {
        const char* name;
        Circus circus;
        const char* choice;
        std::string_view line;
    };
    constexpr std::string_view money = " Nemáte dost peněz na přesun!";
    constexpr std::string_view horses = " Potřebujete více tažných koní! (1 maringotka = 2 koně)";
    constexpr std::string_view drivers = " Potřebujete více vozků! (1 maringotka = 1 vozka)";
    constexpr std::string_view tent = " Nemůžete jet do města bez stanu!";
    // Places count in fours, and part of a caravan is not rounded down: six places are 1.5
    // caravans, which need 3 horses and more than 1 driver. Two horses therefore fail the horse
    // check, while three horses with one driver get past it and fail the next.
    const Case cases[] = {
        {"town, no tent, one crown short", {.tents = 0, .capital = 1129}, "2", money},
        // The sum is not rounded to single precision before the comparison.
        {"a ten-billionth short", {.capital = 730, .wagesPerTurn = 330.0000000001}, "1", money},
        {"capital below zero", {.caravanPlaces = 0, .capital = -1, .wagesPerTurn = 0}, "1", money},
        {"town, no tent, one horse", {.draftHorses = 1, .tents = 0}, "2", horses},
        {"two caravans, three horses", {.caravanPlaces = 8, .draftHorses = 3, .drivers = 2}, "1", horses},
        {"six places, two horses", {.caravanPlaces = 6, .draftHorses = 2, .drivers = 2}, "1", horses},
        {"town, no tent, no driver", {.drivers = 0, .tents = 0}, "2", drivers},
        {"six places, one driver", {.caravanPlaces = 6, .draftHorses = 3, .drivers = 1}, "1", drivers},
        {"town without a tent", {.tents = 0}, "2", tent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TurnRun run(answerThenClose(std::string(c.choice) + "\r"));
        c.circus.applyTo(run.game.state);
        GameState before = run.game.state;
        game::moveCircus(run.game);
        // The answer is stored even when the move is refused, so it is the one field allowed to
        // differ from the copy taken before.
        before.menuChoice = c.choice[0] == '2' ? 2 : 1;  // askChoice's, floored
        EXPECT_EQ(run.game.state, before);
        const terminal::TextScreen& s = run.last();
        EXPECT_EQ(s.rowText(10), c.line);
        EXPECT_EQ(s.cell(10, 2).fg, terminal::kLightMagenta);
        // An empty row after the refusal shows that the first failed check ends the checking, with
        // no second message below it.
        EXPECT_EQ(s.rowText(11), "");
        EXPECT_EQ(s.rowText(12), " Stiskněte nějakou klávesu...");
    }
}

TEST(TravelScreen, MovesMadeAndChargedInOneStep) {
    struct Case {
        const char* name;
        Circus circus;
        const char* choice;
        float capital;
    };
    // From 10000 the village leaves 10000 - 400 - 330 = 9270 and the town 8870. Moving to the
    // place where the circus already stands is charged like any other move, and a capital equal to
    // the charge is enough and ends at 0.
    const Case cases[] = {
        {"no caravans need no horses or drivers", {.caravanPlaces = 0, .draftHorses = 0, .drivers = 0}, "1", 9270},
        {"the village needs no tent", {.tents = 0}, "1", 9270},
        {"six places with three horses and two drivers",
         {.caravanPlaces = 6, .draftHorses = 3, .drivers = 2},
         "1",
         9270},
        {"exactly enough for the village", {.capital = 730}, "1", 0},
        {"exactly enough for the town", {.capital = 1130}, "2", 0},
        {"no staff pays the fixed cost alone", {.wagesPerTurn = 0}, "2", 9200},
        {"to the town where it stands", {.from = state::kTown}, "2", 8870},
        {"to the village from the town", {.from = state::kTown}, "1", 9270},
        {"fractional wages", {.wagesPerTurn = 719.7900390625}, "1", 8880.2099609375f},
        // At 1e9 the single step is 64: 1e9 - 432 rounds once to 999999552,
        // whereas taking 400 and then 32 would round twice to 999999616.
        {"the whole charge rounded once", {.capital = 1e9f, .wagesPerTurn = 32}, "1", 999999552},
        // 1.5 and 2.9 are floored by the menu prompt.
        {"1.5 is the village", {}, "1.5", 9270},
        {"2.9 is the town", {}, "2.9", 8870},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TurnRun run(answerThenClose(std::string(c.choice) + "\r"));
        c.circus.applyTo(run.game.state);
        GameState expected = run.game.state;
        // The first character decides, which also fits 2.9, since the prompt floors it to 2.
        const bool town = c.choice[0] == '2';
        expected.capital = c.capital;
        expected.municipality = std::string(town ? state::kTown : state::kVillage);
        EXPECT_NO_THROW(game::moveCircus(run.game));
        expected.menuChoice = town ? 2 : 1;  // askChoice's, floored
        // Compares the whole state, so a move may change the capital, the place and the stored
        // choice, and nothing else.
        EXPECT_EQ(run.game.state, expected);
        EXPECT_EQ(run.last().rowText(10), town ? kTownMove : kVillageMove);
        EXPECT_EQ(run.last().rowText(12), " Stiskněte nějakou klávesu...");
    }
}

// 0 and 3 lie just outside the range on either side. Each refusal adds a prompt row, so the
// confirmation moves from row 10 to row 12.
TEST(TravelScreen, AChoiceOutOfRangeIsAskedAgainBelow) {
    TurnRun run(answerThenClose("0\r3\r2\r"));
    setTravellingCircus(run.game.state);
    game::moveCircus(run.game);
    const terminal::TextScreen& s = run.last();
    EXPECT_EQ(s.rowText(9), " Zadejte vaši volbu číslem (1-2): 0");
    EXPECT_EQ(s.rowText(10), " Zadejte vaši volbu číslem (1-2): 3");
    EXPECT_EQ(s.rowText(11), " Zadejte vaši volbu číslem (1-2): 2");
    EXPECT_EQ(s.rowText(12), kTownMove);
    EXPECT_EQ(run.game.state.municipality, state::kTown);
}
