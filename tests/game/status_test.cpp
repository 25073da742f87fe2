/*
 * Runs the status report over a scripted terminal and compares the screen at its closing wait with
 * the expected text, colours and cursor. A test first edits the game state, then calls show(),
 * which opens the console, runs the report and hands back the captured frame; edits made after
 * that call have no effect on it. Two tests compare the whole screen, built from the varying
 * texts, while the parameterised one checks a single row per number form. All of them also check
 * that nothing scrolled and where the cursor rests.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "game/actions.h"
#include "support/expected_screen.h"
#include "support/game_harness.h"

namespace {

using terminal::kBlue;
using terminal::kBrightWhite;
using terminal::kLightMagenta;
using testing_support::ExpectedScreen;

struct StatusFixture : ::testing::Test {
    // Shows the report as the main menu leaves the console: colours 13 on 1.
    const terminal::TextScreen& show() {
        run.open(kLightMagenta);
        // Copied after the test's own edits, so the comparison proves that the report changes
        // nothing in the game.
        const state::GameState before = game.state;
        game::showStatus(game);
        EXPECT_EQ(game.state, before);
        EXPECT_EQ(run.terminal.frames.size(), 1u);
        // The reference points into the frames held by the fixture, so it stays valid for the rest
        // of the test.
        return run.terminal.frames.back();
    }

    // Must stay declared before `game`, which is bound to a part of it; members are initialised in
    // declaration order.
    testing_support::GameHarness run{testing_support::keys("\r")};
    game::Game& game = run.game;
};

// The texts that vary: place, the eight counts, capital and wages as shown.
struct StatusTexts {
    std::string place;
    // In the order of the table's rows, each with the blanks printed around the number: a sign
    // place in front, " 0 " or "-4 ", and one blank behind.
    std::array<std::string, 8> counts;
    std::string capital;
    std::string wages;
};

ExpectedScreen expectedStatus(const StatusTexts& t) {
    ExpectedScreen s(kLightMagenta, kBlue);
    s.put(2, 1, " RIDIZA ESTRANZO SIMULÁTOR - stav", kBrightWhite);
    s.put(4, 1, " Statut obce, v níž jste je " + t.place + ".", kLightMagenta);
    s.put(6, 1, " Seznam věcí, zvířat a zaměstnanců:", kLightMagenta);
    s.put(8, 1, " Položka               počet ks", kBrightWhite);
    s.put(9, 1, " ------------------------------", kBrightWhite);
    const std::array<const char*, 8> labels = {
        " Manéž                ", " Stan                 ", " Maringotka           ", " Kůň cvičený          ",
        " Kůň tažný            ", " Artista              ", " Cvičitel koní        ", " Vozka                ",
    };
    // Each label is 22 characters wide, counted in letters and not UTF-8 bytes, so the sign place
    // falls in column 23. Index 0 lands on row 10 and index 7 on row 17.
    for (int i = 0; i < 8; ++i) s.put(10 + i, 1, labels[i] + t.counts[i], kLightMagenta);
    s.put(19, 1, " Finance", kBrightWhite);
    s.put(20, 1, " -------", kBrightWhite);
    s.put(21, 1, " Kapitál              " + t.capital + " Kč", kLightMagenta);
    // No blank before the unit here, as the wages text brings its own trailing one; the capital
    // text has none.
    s.put(22, 1, " Platy / 1 tah        " + t.wages + "Kč", kLightMagenta);
    s.put(24, 1, " Stiskněte nějakou klávesu...", kBrightWhite);
    return s;
}

// The closing line takes 29 columns of row 24 and the cursor stays right behind it, in column 30,
// without a line break.
void expectCursorBehindTheDots(const terminal::TextScreen& screen) {
    EXPECT_EQ(screen.scrollCount(), 0u);
    EXPECT_EQ(screen.rowText(1), "");
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 30);
}

TEST_F(StatusFixture, StartOfGameFillsRowsOneToTwentyFour) {
    const terminal::TextScreen& screen = show();

    expectedStatus({"vesnice", {" 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 "}, " 50,000", " 0 "})
        .expectMatches(screen);
    expectCursorBehindTheDots(screen);
    // The key that ended the wait is left for the main menu's prompt.
    ASSERT_EQ(run.console.typeAhead().size(), 1u);
    EXPECT_EQ(run.console.typeAhead().front().code, terminal::KeyCode::Enter);
}

// Distinct values show that every row reads its own field.
TEST_F(StatusFixture, LoadedGameShowsEachFieldOnItsRow) {
    state::GameState& s = game.state;
    s.municipality = "město"_cp;
    s.rings = 1;
    s.tents = 2;
    // Shown as caravans of four places: 6 / 4 = 1.5.
    s.caravanPlaces = 6;
    s.trainedHorses = 3;
    s.draftHorses = -4;
    s.artists = 5;
    s.trainers = 0.5f;
    s.drivers = 7;
    s.capital = -12345;
    // Printed in double precision; seven digits would cut it to 719.79.
    s.wagesPerTurn = 719.7900390625;
    const terminal::TextScreen& screen = show();

    expectedStatus(
        {"město", {" 1 ", " 2 ", " 1.5 ", " 3 ", "-4 ", " 5 ", " .5 ", " 7 "}, "-12,345", " 719.7900390625 "})
        .expectMatches(screen);
    expectCursorBehindTheDots(screen);
}

// `name` becomes part of the test's name, so it must be unique and made of letters and digits.
// `text` carries no trailing blanks, since the row is read without them.
struct RowCase {
    const char* name;
    void (*set)(state::GameState&);
    int row;
    const char* text;
};

// GoogleTest finds this by argument type and prints the name instead of the struct's raw bytes.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class StatusRows : public StatusFixture, public ::testing::WithParamInterface<RowCase> {};

TEST_P(StatusRows, ShowsTheNumberInItsForm) {
    GetParam().set(game.state);
    const terminal::TextScreen& screen = show();
    EXPECT_EQ(screen.rowText(GetParam().row), GetParam().text);
    expectCursorBehindTheDots(screen);
}

// The exponent forms follow from the digits kept: 50000000 / 4 = 12500000 gives 1.25E+07, and
// 12345678 rounds to seven digits as 1.234568E+07.
INSTANTIATE_TEST_SUITE_P(
    Status, StatusRows,
    ::testing::Values(RowCase{"EightPlacesAreTwoCaravans", [](state::GameState& s) { s.caravanPlaces = 8; }, 12,
                              " Maringotka            2"},
                      RowCase{"OnePlaceIsAQuarterCaravan", [](state::GameState& s) { s.caravanPlaces = 1; }, 12,
                              " Maringotka            .25"},
                      RowCase{"ManyCaravansInExponentForm", [](state::GameState& s) { s.caravanPlaces = 50000000; }, 12,
                              " Maringotka            1.25E+07"},
                      RowCase{"CountsInSinglePrecision", [](state::GameState& s) { s.trainedHorses = 12345678; }, 13,
                              " Kůň cvičený           1.234568E+07"},
                      RowCase{"DraftHorsesAsIntegers", [](state::GameState& s) { s.draftHorses = -32768; }, 14,
                              " Kůň tažný            -32768"},
                      RowCase{"SmallNegativeCapital", [](state::GameState& s) { s.capital = -0.4f; }, 21,
                              " Kapitál                   -0 Kč"},
                      RowCase{"NegativeCapitalOverSevenPlaces", [](state::GameState& s) { s.capital = -123456; }, 21,
                              " Kapitál              %-123,456 Kč"},
                      RowCase{"MillionCapital", [](state::GameState& s) { s.capital = 1234567; }, 21,
                              " Kapitál              %1,234,567 Kč"},
                      RowCase{"CapitalInExponentForm", [](state::GameState& s) { s.capital = 1234567936; }, 21,
                              " Kapitál              % 123457E+04 Kč"},
                      RowCase{"WagesAfterHiringADriverAndAnArtist",
                              [](state::GameState& s) {
                                  s.drivers = 1;
                                  s.artists = 1;
                                  // Setting the counts alone leaves wagesPerTurn untouched; this
                                  // call makes it 50 + 100 = 150.
                                  state::recomputeWages(s);
                              },
                              22, " Platy / 1 tah         150 Kč"},
                      RowCase{"WagesWithSixteenDigits", [](state::GameState& s) { s.wagesPerTurn = 2.0 / 3; }, 22,
                              " Platy / 1 tah         .6666666666666666 Kč"}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

}  // namespace
