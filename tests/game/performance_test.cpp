// Performances: the arithmetic with a supplied random value (the small
// circus in both places, the price thresholds, the roundings, out-of-range prices)
// and the screen over the real random sequence.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/actions.h"
#include "game/performance.h"
#include "game/turn_run.h"
#include "support/expected_screen.h"

using namespace testing_support;
using state::GameState;

namespace {

constexpr float kLargest = std::numeric_limits<float>::max();

// One performance's arithmetic as the screen does it, with r supplied.
game::PerformanceResult perform(GameState& state, float ticketPrice, float r) {
    const game::PlaceRow* row = game::placeRow(state.municipality);
    const float visitors = row ? game::countVisitors(state, *row, ticketPrice, r) : 0;
    return game::settlePerformance(state, ticketPrice, visitors);
}

GameState smallCircusIn(std::string_view municipality) {
    GameState state;
    setSmallCircus(state);
    state.municipality = std::string(municipality);
    return state;
}

struct ArithmeticCase {
    const char* name;
    std::string_view municipality;
    float ticketPrice;
    float r;
    float visitors;
    float takings;
    float capital;
    double total;
};

}  // namespace

TEST(PerformanceArithmetic, VisitorsAtEachPriceStepAndOddPrices) {
    const std::string_view village = state::kVillage, town = state::kTown;
    const ArithmeticCase cases[] = {
        // The small circus at r = 0.75: 24 drawn in the village, 49 in the town.
        {"village 40", village, 40, 0.75f, 24, 960, 10630, 630},
        {"village 60", village, 60, 0.75f, 12, 720, 10390, 390},
        {"village 80", village, 80, 0.75f, 3, 240, 9910, -90},
        {"village 100", village, 100, 0.75f, 0, 0, 9670, -330},
        {"town 80", town, 80, 0.75f, 49, 3920, 13590, 3590},
        {"town 120", town, 120, 0.75f, 24, 2880, 12550, 2550},
        {"town 130", town, 130, 0.75f, 6, 780, 10450, 450},
        {"town 150", town, 150, 0.75f, 0, 0, 9670, -330},
        // Just below and exactly at each threshold.
        {"village 49.5", village, 49.5f, 0.75f, 24, 1188, 10858, 858},
        {"village 50", village, 50, 0.75f, 12, 600, 10270, 270},
        {"village 74.5", village, 74.5f, 0.75f, 12, 894, 10564, 564},
        {"village 75", village, 75, 0.75f, 3, 225, 9895, -105},
        {"village 99.5", village, 99.5f, 0.75f, 3, 298.5f, 9968.5f, -31.5},
        {"town 99.5", town, 99.5f, 0.75f, 49, 4875.5f, 14545.5f, 4545.5},
        {"town 100", town, 100, 0.75f, 24, 2400, 12070, 2070},
        {"town 124.5", town, 124.5f, 0.75f, 24, 2988, 12658, 2658},
        {"town 125", town, 125, 0.75f, 6, 750, 10420, 420},
        {"town 149.5", town, 149.5f, 0.75f, 6, 897, 10567, 567},
        // No cut below any threshold: nothing earned at 0, a loss at a negative price.
        {"village 0", village, 0, 0.75f, 24, 0, 9670, -330},
        {"village -10", village, -10, 0.75f, 24, -240, 9430, -570},
        // The single-precision product keeps digits the price as typed lacks.
        {"village 49.99", village, 49.99f, 0.65f, 21, 1049.7900390625f, 10719.7900390625f, 719.7900390625},
        // The floor of the drawn share, at both ends of r.
        {"r 0", village, 40, 0.0f, 0, 0, 9670, -330},
        {"largest r", village, 40, 16777215.0f / 16777216.0f, 32, 1280, 10950, 950},
    };
    for (const ArithmeticCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameState state = smallCircusIn(c.municipality);
        const game::PerformanceResult result = perform(state, c.ticketPrice, c.r);
        EXPECT_EQ(result.visitors, c.visitors);
        EXPECT_EQ(result.takings, c.takings);
        EXPECT_EQ(state.capital, c.capital);
        EXPECT_EQ(result.total, c.total);
    }
}

TEST(PerformanceArithmetic, PlaceRowByExactText) {
    ASSERT_NE(game::placeRow(state::kVillage), nullptr);
    ASSERT_NE(game::placeRow(state::kTown), nullptr);
    EXPECT_EQ(game::placeRow(state::kVillage)->horseWeight, 5);
    EXPECT_EQ(game::placeRow(state::kTown)->horseWeight, 10);
    for (std::string_view other :
         {"Vesnice"_cp, "vesnice "_cp, "vesnic"_cp, "mesto"_cp, "MĚSTO"_cp, std::string_view{}})
        EXPECT_EQ(game::placeRow(other), nullptr) << text::cp852::toUtf8(other);
}

TEST(PerformanceArithmetic, AnUnknownPlaceEarnsNothingButStillPaysTheWages) {
    GameState state = smallCircusIn("Vesnice"_cp);
    const game::PerformanceResult result = perform(state, 40, 0.75f);
    EXPECT_EQ(result.visitors, 0);
    EXPECT_EQ(result.takings, 0);
    EXPECT_EQ(state.capital, 9670);
    EXPECT_EQ(result.total, -330);
}

TEST(PerformanceArithmetic, NobodyComesWithoutHorsesArtistsOrTrainers) {
    for (float GameState::*missing : {&GameState::trainedHorses, &GameState::artists, &GameState::trainers}) {
        for (float price : {40.0f, -10.0f}) {
            GameState state = smallCircusIn(state::kVillage);
            state.*missing = 0;
            const game::PerformanceResult result = perform(state, price, 0.75f);
            EXPECT_EQ(result.visitors, 0);
            EXPECT_EQ(result.takings, 0);
            EXPECT_EQ(state.capital, 9670);
        }
    }
}

TEST(PerformanceArithmetic, TakingsAndWagesAreTwoSeparateRoundings) {
    // At 2^24 the single-precision step is 2: adding 1 rounds back down, so
    // charging the wage of 1 afterwards lands one below. One rounding of the
    // whole change would have left 2^24.
    GameState state = smallCircusIn(state::kVillage);
    state.capital = 16777216;
    state.wagesPerTurn = 1;
    const game::PerformanceResult result = perform(state, 1, 0.05f);  // floor(1.65) = 1 visitor
    EXPECT_EQ(result.takings, 1);
    EXPECT_EQ(state.capital, 16777215);
    EXPECT_EQ(result.total, 0);
}

TEST(PerformanceArithmetic, TotalIsWorkedOutAtDoublePrecision) {
    GameState state = smallCircusIn(state::kVillage);
    state.wagesPerTurn = 330.1;
    const game::PerformanceResult result = perform(state, 40, 0.75f);
    EXPECT_EQ(result.total, 960 - 330.1);  // not the single-precision 629.9000244
    EXPECT_EQ(state.capital, 10629.9f);
}

TEST(PerformanceArithmetic, ResultsBeyondTheSingleRangeStayFinite) {
    // An enormous negative price: the takings and the capital stop at the most
    // negative finite single value, which then ends the game.
    GameState state = smallCircusIn(state::kVillage);
    game::PerformanceResult result = perform(state, -3e38f, 0.75f);
    EXPECT_EQ(result.visitors, 24);
    EXPECT_EQ(result.takings, -kLargest);
    EXPECT_EQ(state.capital, -kLargest);
    EXPECT_TRUE(std::isfinite(result.total));
    EXPECT_LT(result.total, -3e38);

    // Performers beyond the range (a loaded game): the attraction stops at the
    // largest value, so r = 0 still gives 0 visitors and not "not a number".
    state = smallCircusIn(state::kVillage);
    state.trainedHorses = kLargest;
    result = perform(state, 40, 0.0f);
    EXPECT_EQ(result.visitors, 0);
    EXPECT_EQ(state.capital, 9670);
    result = perform(state, 40, 0.75f);
    EXPECT_EQ(result.takings, kLargest);
    EXPECT_EQ(state.capital, kLargest);
}

namespace {

// The performance screen over the real sequence; the key after the price ends the wait.
void stage(TurnRun& run) { game::stagePerformance(run.game); }

std::string visitorsLine(int visitors) {
    return " Na představení přišlo " + std::to_string(visitors) + " návštěvníků.";
}

}  // namespace

TEST(PerformanceScreen, ResultBlockRowByRow) {
    TurnRun run(answerThenClose("40\r"));
    setSmallCircus(run.game.state);
    stage(run);

    constexpr std::uint8_t W = terminal::kBrightWhite, M = terminal::kLightMagenta;
    ExpectedScreen want(W, terminal::kBlue);
    want.put(2, 1, " RIDIZA ESTRANZO SIMULÁTOR - uspořádání představení", W);
    want.put(4, 1, " Zadejte cenu 1 vstupenky (v Kč): ? 40", M);
    want.put(6, 1, " Výsledek představení:", W);
    want.put(7, 1, " ---------------------", W);
    want.put(9, 1, " Na představení přišlo 23 návštěvníků.", M);  // floor(.7055475 x 33)
    want.put(10, 1, " Zaplatili 920 Kč.", M);
    want.put(11, 1, " Vaše náklady byly 330 Kč.", M);
    want.put(12, 1, " ---------------------------------------", M);
    want.put(13, 1, " Celkem: 590 Kč", M);
    want.put(15, 1, " Stiskněte nějakou klávesu...", W);
    ASSERT_EQ(run.terminal.frames.size(), 1u);
    want.expectMatches(run.last());
    EXPECT_EQ(run.last().cursorRow(), 16);
    EXPECT_EQ(run.last().cursorColumn(), 1);
    EXPECT_EQ(run.game.state.capital, 10590);
}

TEST(PerformanceScreen, FirstDrawsOfTheSequenceBringTwentyThreeSeventeenNineteen) {
    TurnRun run(answerThenClose("0\r") + answerThenClose("0\r") + answerThenClose("0\r"));
    setSmallCircus(run.game.state);
    for (int visitors : {23, 17, 19}) {
        stage(run);
        EXPECT_EQ(run.last().rowText(9), visitorsLine(visitors));
    }
}

TEST(PerformanceScreen, OnlyAPerformanceWithAPlaceRowDraws) {
    TurnRun run(answerThenClose("") + answerThenClose("0\r") + answerThenClose("0\r"));
    GameState& state = run.game.state;
    setSmallCircus(state);

    // No ring: the refusal, no prompt, nothing charged.
    state.rings = 0;
    const GameState before = state;
    stage(run);
    ASSERT_EQ(run.terminal.frames.size(), 1u);
    const terminal::TextScreen& refused = run.last();
    EXPECT_EQ(refused.rowText(4), " Pro představení ve vesnici musíte mít alespoň manéž!");
    EXPECT_EQ(refused.cell(4, 2).fg, terminal::kLightMagenta);
    EXPECT_EQ(refused.rowText(5), "");
    EXPECT_EQ(refused.rowText(6), " Stiskněte nějakou klávesu...");
    EXPECT_EQ(state, before);

    // A place that is neither text: no visitors, the wages charged.
    state.rings = 1;
    state.municipality = "Vesnice"_cp;
    stage(run);
    EXPECT_EQ(run.last().rowText(9), visitorsLine(0));
    EXPECT_EQ(run.last().rowText(13), " Celkem:-330 Kč");
    EXPECT_EQ(state.capital, 9670);

    // Neither took a value: this one still gets the first.
    state.municipality = std::string(state::kVillage);
    stage(run);
    EXPECT_EQ(run.last().rowText(9), visitorsLine(23));
}

TEST(PerformanceScreen, AClearedAttendanceStillTakesItsDraw) {
    TurnRun run(answerThenClose("40\r") + answerThenClose("100\r") + answerThenClose("0\r"));
    GameState& state = run.game.state;
    setSmallCircus(state);
    state.trainers = 0;
    stage(run);
    EXPECT_EQ(run.last().rowText(9), visitorsLine(0));
    state.trainers = 1;
    stage(run);  // at the no-visitors price
    EXPECT_EQ(run.last().rowText(9), visitorsLine(0));
    stage(run);
    EXPECT_EQ(run.last().rowText(9), visitorsLine(19));  // the third value
}

TEST(PerformanceScreen, TownNeedsNoTent) {
    TurnRun run(answerThenClose("80\r"));
    setSmallCircus(run.game.state);
    run.game.state.municipality = std::string(state::kTown);
    stage(run);
    EXPECT_EQ(run.last().rowText(9), visitorsLine(46));  // floor(.7055475 x 66)
}

TEST(PerformanceScreen, FractionalPriceShowsItsRoundingOnlyInTheTotal) {
    TurnRun run(answerThenClose("49.99\r"));
    GameState& state = run.game.state;
    setSmallCircus(state);
    state.trainedHorses = 1;  // attraction 5 + 20 + 6 = 31, so the first draw brings 21
    state.trainers = 2;
    state.wagesPerTurn = 330;
    stage(run);
    const terminal::TextScreen& s = run.last();
    EXPECT_EQ(s.rowText(4), " Zadejte cenu 1 vstupenky (v Kč): ? 49.99");
    EXPECT_EQ(s.rowText(9), visitorsLine(21));
    EXPECT_EQ(s.rowText(10), " Zaplatili 1049.79 Kč.");
    EXPECT_EQ(s.rowText(11), " Vaše náklady byly 330 Kč.");
    EXPECT_EQ(s.rowText(13), " Celkem: 719.7900390625 Kč");
    EXPECT_EQ(state.capital, 10719.7900390625f);
}

TEST(PerformanceScreen, CostsAndTotalInTheDoubleForm) {
    TurnRun run(answerThenClose("40\r"));
    setSmallCircus(run.game.state);
    run.game.state.capital = 50000;
    run.game.state.wagesPerTurn = 12345.125;  // eight digits: the single form would cut it
    stage(run);
    EXPECT_EQ(run.last().rowText(11), " Vaše náklady byly 12345.125 Kč.");
    EXPECT_EQ(run.last().rowText(13), " Celkem:-11425.125 Kč");
}

TEST(PerformanceScreen, NegativeNumbersStandDirectlyBehindTheirText) {
    TurnRun run(answerThenClose("-10\r"));
    setSmallCircus(run.game.state);
    stage(run);
    const terminal::TextScreen& s = run.last();
    EXPECT_EQ(s.rowText(9), visitorsLine(23));
    EXPECT_EQ(s.rowText(10), " Zaplatili-230 Kč.");
    EXPECT_EQ(s.rowText(13), " Celkem:-560 Kč");
    EXPECT_EQ(run.game.state.capital, 9440);
}

TEST(PerformanceScreen, CapitalOfExactlyZeroGoesOn) {
    TurnRun run(answerThenClose("0\r"));
    setSmallCircus(run.game.state);
    run.game.state.capital = 330;
    EXPECT_NO_THROW(stage(run));
    EXPECT_EQ(run.game.state.capital, 0);
    EXPECT_EQ(run.last().rowText(6), " Výsledek představení:");
    EXPECT_EQ(run.last().rowText(15), " Stiskněte nějakou klávesu...");
}

TEST(PerformanceScreen, BankruptcyShowsUnderThePriceLineInsteadOfTheResult) {
    struct Case {
        const char* typed;
        float capital;
    };
    // A fraction of a crown short; and a price so negative that the takings
    // leave the single range.
    for (const Case& c : {Case{"0\r", 329.99f}, Case{"-3e38\r", 10000}}) {
        SCOPED_TRACE(c.typed);
        TurnRun run(answerThenClose(c.typed) + key(terminal::KeyCode::Other));
        setSmallCircus(run.game.state);
        run.game.state.capital = c.capital;
        EXPECT_THROW(stage(run), terminal::EndOfProgram);
        ASSERT_EQ(run.terminal.frames.size(), 1u);
        const terminal::TextScreen& s = run.last();
        EXPECT_EQ(s.rowText(4).rfind(" Zadejte cenu 1 vstupenky (v Kč): ? ", 0), 0u);
        EXPECT_EQ(s.rowText(5), "");
        EXPECT_EQ(s.rowText(6), " TOTO KOLO JIŽ NEMÁTE Z ČEHO ZAPLATIT PLATY ZAMĚSTNANCŮ!");
        EXPECT_EQ(s.rowText(7), " VAŠE RIDIZAAŘENÍ JE U KONCE!");
        EXPECT_EQ(s.rowText(9), " Stiskněte nějakou klávesu...");
        EXPECT_EQ(s.dump().find("Výsledek"), std::string::npos);
        EXPECT_LT(run.game.state.capital, 0);
        EXPECT_TRUE(std::isfinite(run.game.state.capital));
    }
}
