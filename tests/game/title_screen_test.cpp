/*
 * Runs the title screen over a scripted terminal and compares the text and colours it draws with
 * an expected screen built by hand. expectedTitleScreen holds the picture with the manual page's
 * guide, and the test of the other guides overwrites its three contact rows. Further tests look at
 * the drawn bytes column by column, to keep text and logo apart, and at the console's type-ahead,
 * where the keys typed here must still be waiting afterwards. Each test opens the console before
 * it shows the screen and scripts a key that ends the wait.
 */
#include "game/title_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "support/expected_screen.h"
#include "support/game_harness.h"

namespace {

using terminal::kBlue;
using terminal::kBrightWhite;
using terminal::kLightMagenta;
using testing_support::ExpectedScreen;

// The shades are raw bytes of the screen's character set, one to a column, so the expected logo
// goes in through putBytes and not as text through put.
constexpr std::uint8_t kLightShade = 0xB0;
constexpr std::uint8_t kDarkShade = 0xB2;

// The logo as a picture: '#' dark shade, '.' light shade.
constexpr const char* kLogo[] = {
    "..................", "..######..######..", "..##......##......", "..##......####....",
    "..##......##......", "..######..######..", "..................",
};

using Guide = std::array<game::TitleGuideLine, 3>;

// The front ends' guides as app/, winapp/ and web/ give them (the end-to-end
// and browser tests see the programs draw them): the manual page, the README
// beside estranzo.exe, the web page's help panel.
const Guide kManualPage = {"Návod a popis hry: příkaz man estranzo"_cp, "(ve složce zdrojových kódů hry:"_cp,
                           "man -l docs/estranzo.6)."_cp};
const Guide kReadmeFile = {"Návod a popis hry: soubor README.txt"_cp, "vedle estranzo.exe (ve složce zdrojových"_cp,
                           "kódů hry: README.md)."_cp};
const Guide kHelpPanel = {"Návod a popis hry: tlačítko Nápověda"_cp, "na této stránce (vedle hry, na telefonu"_cp,
                          "pod ní)."_cp};

struct TitleScreenFixture : ::testing::Test {
    // As the start-up calls it: console open, colours 15 on 1.
    void show() {
        run.open(kBrightWhite);
        game::showTitleScreen(run.console, kManualPage);
    }

    // Must stay declared above the two references below: members are initialised in declaration
    // order, and both bind to parts of this harness. The single x is the key that ends the title
    // screen's wait.
    testing_support::GameHarness run{testing_support::keys("x")};
    testing_support::ScriptedTerminal& terminal = run.terminal;
    console::Console& console = run.console;
};

// The picture is built in layers, where a later put replaces what an earlier one left in the same
// cells. Rows 17 to 19 carry the manual page's guide; a caller testing another guide puts its own
// lines over them.
ExpectedScreen expectedTitleScreen() {
    ExpectedScreen s(kBrightWhite, kBlue);  // cleared in the start-up's colours
    for (int i = 0; i < 7; ++i) {
        std::string bytes;
        for (const char* p = kLogo[i]; *p; ++p) bytes += static_cast<char>(*p == '#' ? kDarkShade : kLightShade);
        // Seven rows of 18 bytes from row 14, column 52, so the logo fills rows 14 to 20 and
        // columns 52 to 69.
        s.putBytes(14 + i, 52, bytes, kLightMagenta);
    }
    s.put(2, 1, "     * * * * * * * * * * * * * *", kLightMagenta);
    s.put(3, 1, "     *                         *", kLightMagenta);
    s.put(4, 1, "     * * * * * * * * * * * * * *", kLightMagenta);
    // Has to follow the frame's row 3, whose blanks would otherwise wipe it out. Its 23 characters
    // take columns 8 to 30, between the frame's stars in columns 6 and 32.
    s.put(3, 8, "Ridiza  E S T R A N Z O", kBrightWhite);
    s.put(3, 34, "verze 1.0", kBrightWhite);
    s.put(6, 1, "     Textový strategický simulátor (hra)", kLightMagenta);
    s.put(8, 1, "     Smyslem hry je zaujmout pozici ředitele Ridizau ESTRANZO a nezkrachovat", kLightMagenta);
    s.put(9, 1, "     (to je jedinné nucené ukončení hry). Pokud nezkrachujete, můžete (doce-", kLightMagenta);
    s.put(10, 1, "     la slušně!) zbohatnout...", kLightMagenta);
    s.put(11, 1, "     " + std::string(71, '-'), kLightMagenta);
    s.put(13, 1, "     Programoval:", kLightMagenta);
    s.put(14, 1, "     Tým vývojářů hry estranzo", kBrightWhite);
    s.put(16, 1, "     Kontakt:", kLightMagenta);
    s.put(17, 1, "     Návod a popis hry: příkaz man estranzo", kBrightWhite);
    s.put(18, 1, "     (ve složce zdrojových kódů hry:", kBrightWhite);
    s.put(19, 1, "     man -l docs/estranzo.6).", kBrightWhite);
    s.put(21, 1, "     Chyby a náměty: evidence úkolů projektu.", kBrightWhite);
    s.put(23, 1, "     Stiskněte nějakou klávesu...", kBrightWhite);
    return s;
}

TEST_F(TitleScreenFixture, LaysOutEveryRowInItsColours) {
    show();

    ASSERT_EQ(terminal.frames.size(), 1u);
    const terminal::TextScreen& screen = terminal.frames.back();
    expectedTitleScreen().expectMatches(screen);
    EXPECT_EQ(screen.rowText(5), "");
    EXPECT_EQ(screen.rowText(24), "");
    // The closing prompt on row 23 moves the cursor on to row 24; a scroll here would have shifted
    // every row checked above.
    EXPECT_EQ(screen.scrollCount(), 0u);
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(screen.textCursor(), terminal::TextCursor::Hidden);
    EXPECT_EQ(console.screen().foreground(), kBrightWhite);
    EXPECT_EQ(console.screen().background(), kBlue);
}

// The contact lines are the front end's guide: estranzo.exe's README, the web page's help panel.
TEST(TitleScreen, TheOtherProgramsContactLinesNameTheirOwnGuide) {
    struct Case {
        const Guide& guide;
        std::string_view rows[3];
    };
    // The trailing blanks matter where a line is shorter than the manual page's: they clear its
    // tail from the expected screen. The README line on row 17 has 41 characters against 43, so
    // without the padding the final "zo" of the longer line would still be expected.
    const Case cases[] = {
        {kReadmeFile,
         {"     Návod a popis hry: soubor README.txt     ", "     vedle estranzo.exe (ve složce zdrojových",
          "     kódů hry: README.md).       "}},
        {kHelpPanel,
         {"     Návod a popis hry: tlačítko Nápověda  ", "     na této stránce (vedle hry, na telefonu",
          "     pod ní).                "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rows[0]));
        testing_support::GameHarness run{testing_support::keys("x")};
        run.open(kBrightWhite);
        game::showTitleScreen(run.console, c.guide);
        ExpectedScreen expected = expectedTitleScreen();
        for (int i = 0; i < 3; ++i) expected.put(17 + i, 1, c.rows[i], kBrightWhite);
        expected.expectMatches(run.terminal.frames.back());
    }
}

TEST(TitleScreen, CreditAndContactLinesKeepClearOfTheLogo) {
    for (const Guide* guide : {&kManualPage, &kReadmeFile, &kHelpPanel}) {
        testing_support::GameHarness run{testing_support::keys("x")};
        run.open(kBrightWhite);
        game::showTitleScreen(run.console, *guide);
        const terminal::TextScreen& screen = run.terminal.frames.back();
        for (int row = 14; row <= 21; ++row) {
            // One byte stands for one column here, so an offset is the column less one: substr(51,
            // 18) is columns 52 to 69, and substr(69) is everything to the right of the logo.
            const std::string bytes = screen.rowBytes(row);
            EXPECT_EQ(bytes.substr(0, 5), "     ") << "row " << row;
            // Columns 52-69 are the logo's on rows 14-20 and blank below it.
            EXPECT_EQ(bytes.substr(51, 18).find_first_not_of(row <= 20 ? "\xB0\xB2" : " "), std::string::npos)
                << "row " << row;
            EXPECT_EQ(bytes.substr(69).find_first_not_of(' '), std::string::npos) << "row " << row;
        }
    }
}

TEST(TitleScreen, KeyThatEndsItStaysTypedForTheMainMenu) {
    testing_support::GameHarness run(testing_support::keys("5"));
    run.console.openConsole();
    game::showTitleScreen(run.console, kManualPage);
    const auto& terminal = run.terminal;
    const auto& console = run.console;

    ASSERT_EQ(terminal.frames.size(), 1u);
    // Stops the test when nothing is queued, because front() on an empty queue is undefined.
    ASSERT_EQ(console.typeAhead().size(), 1u);
    EXPECT_EQ(console.typeAhead().front(), terminal::Key::character('5'));
}

// The 1 is already typed when the screen comes up, so only the 5 may end the wait. Both keys then
// stay queued in the order they were typed.
TEST(TitleScreen, KeysTypedBeforeItWaitsDoNotEndIt) {
    testing_support::GameHarness run(testing_support::ahead("1") + testing_support::keys("5"));
    run.console.openConsole();
    game::showTitleScreen(run.console, kManualPage);
    const auto& terminal = run.terminal;
    const auto& console = run.console;

    // Shows that the 5 was really read: had the early 1 ended the wait, the 5 would be left in the
    // script.
    EXPECT_TRUE(terminal.scriptDone());
    ASSERT_EQ(console.typeAhead().size(), 2u);
    EXPECT_EQ(console.typeAhead()[0], terminal::Key::character('1'));
    EXPECT_EQ(console.typeAhead()[1], terminal::Key::character('5'));
}

}  // namespace
