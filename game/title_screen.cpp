// The title screen: placed partly with moveCursor, drawn over the logo that
// comes first. Lines on rows 14-20 stay shorter than column 52, and a line end
// never clears the rest of its row, so the logo stays whole.
#include "game/title_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "console/console.h"

namespace game {

using console::Console;
using terminal::kBlue;
using terminal::kBrightWhite;
using terminal::kLightMagenta;

namespace {

constexpr int kLogoTop = 14;
// The drawing below has to leave room for this block: its seven rows, 18 cells wide, take rows 14
// to 20 and columns 52 to 69.
constexpr int kLogoColumn = 52;

// Two dark letters on a light field, mirrored top to bottom: a row a line, so
// the logo shows in the source.
// clang-format off
constexpr std::array<std::string_view, 7> kLogoRows = {
    "░░░░░░░░░░░░░░░░░░"_cp,
    "░░▓▓▓▓▓▓░░▓▓▓▓▓▓░░"_cp,
    "░░▓▓░░░░░░▓▓░░░░░░"_cp,
    "░░▓▓░░░░░░▓▓▓▓░░░░"_cp,
    "░░▓▓░░░░░░▓▓░░░░░░"_cp,
    "░░▓▓▓▓▓▓░░▓▓▓▓▓▓░░"_cp,
    "░░░░░░░░░░░░░░░░░░"_cp,
};
// clang-format on

constexpr std::string_view kStarRule = "     * * * * * * * * * * * * * *";

}  // namespace

// Each row is placed on its own because a line end would take the next one back to the left edge:
// index 0 goes to row 14, index 6 to row 20. The closing move to row 1 matters to showTitleScreen,
// which goes on writing from there without placing the cursor itself.
void drawLogo(Console& console) {
    console.setColors(kLightMagenta, kBlue);
    for (int i = 0; i < static_cast<int>(kLogoRows.size()); ++i) {
        console.moveCursor(kLogoTop + i, kLogoColumn);
        console.writeLine(kLogoRows[i]);
    }
    console.moveCursor(1, 1);
}

void showTitleScreen(Console& console, const std::array<TitleGuideLine, 3>& guide) {
    console.clearScreen();
    console.setColors(kLightMagenta, kBlue);
    drawLogo(console);

    console.writeLine({});
    console.writeLine(kStarRule);
    console.writeLine("     *                         *");
    console.writeLine(kStarRule);

    console.setColors(kBrightWhite, kBlue);
    console.moveCursor(3, 8);
    console.writeLine("Ridiza  E S T R A N Z O");
    console.moveCursor(3, 34);
    console.writeLine("verze 1.0");

    console.setColors(kLightMagenta, kBlue);
    console.moveCursor(6, 1);
    console.writeLine("     Textový strategický simulátor (hra)"_cp);
    console.writeLine({});
    console.writeLine("     Smyslem hry je zaujmout pozici ředitele Ridizau ESTRANZO a nezkrachovat"_cp);
    console.writeLine("     (to je jedinné nucené ukončení hry). Pokud nezkrachujete, můžete (doce-"_cp);
    console.writeLine("     la slušně!) zbohatnout..."_cp);
    console.writeLine("     -----------------------------------------------------------------------");
    console.writeLine({});
    console.writeLine("     Programoval:");

    console.setColors(kBrightWhite, kBlue);
    console.writeLine("     Tým vývojářů hry estranzo"_cp);
    console.writeLine({});

    console.setColors(kLightMagenta, kBlue);
    console.writeLine("     Kontakt:");

    console.setColors(kBrightWhite, kBlue);
    for (const TitleGuideLine& line : guide) console.writeLine("     " + std::string(line.text()));
    console.writeLine({});
    console.writeLine("     Chyby a náměty: evidence úkolů projektu."_cp);
    console.writeLine({});

    console.setColors(kBrightWhite, kBlue);
    console.writeLine("     Stiskněte nějakou klávesu..."_cp);
    console.waitForKey();
}

}  // namespace game
