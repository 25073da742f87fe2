// The status report: the whole state of the circus on one screen. Reads the
// state, changes nothing. Its 24 rows fill the scrolling area exactly, so the
// press-key line is written without a line end.
#include "game/actions.h"
#include "text/number_format.h"

namespace game {

using terminal::kBlue;
using terminal::kBrightWhite;
using terminal::kLightMagenta;

void showStatus(Game& game) {
    console::Console& c = game.console;
    const state::GameState& s = game.state;

    c.showScreenTitle(" RIDIZA ESTRANZO SIMULÁTOR - stav"_cp);
    c.writeText(" Statut obce, v níž jste je "_cp);
    c.writeText(s.municipality);
    c.writeLine(".");
    c.writeLine({});
    c.writeLine(" Seznam věcí, zvířat a zaměstnanců:"_cp);
    c.writeLine({});

    c.setColors(kBrightWhite, kBlue);
    c.writeLine(" Položka               počet ks"_cp);
    c.writeLine(" ------------------------------");

    // Labels are 22 wide; the number's own sign blank follows directly.
    auto countRow = [&c](std::string_view label, auto count) {
        c.writeText(label);
        console::writeNumber(c, count);
        c.writeLine({});
    };
    c.setColors(kLightMagenta, kBlue);
    countRow(" Manéž                "_cp, s.rings);
    countRow(" Stan                 "_cp, s.tents);
    // Caravans hold four places each; a loaded game may show a fraction.
    countRow(" Maringotka           "_cp, static_cast<float>(state::Extended(s.caravanPlaces) / 4));
    countRow(" Kůň cvičený          "_cp, s.trainedHorses);
    countRow(" Kůň tažný            "_cp, s.draftHorses);
    countRow(" Artista              "_cp, s.artists);
    countRow(" Cvičitel koní        "_cp, s.trainers);
    countRow(" Vozka                "_cp, s.drivers);
    c.writeLine({});

    c.setColors(kBrightWhite, kBlue);
    c.writeLine(" Finance");
    c.writeLine(" -------");

    c.setColors(kLightMagenta, kBlue);
    c.writeText(" Kapitál              "_cp);
    c.writeText(text::formatGrouped(s.capital));
    c.writeLine(" Kč"_cp);
    c.writeText(" Platy / 1 tah        "_cp);
    console::writeNumber(c, s.wagesPerTurn);
    c.writeLine("Kč"_cp);
    c.writeLine({});

    c.setColors(kBrightWhite, kBlue);
    c.writeText(console::kPressKeyLine);
    c.waitForKey();
}

}  // namespace game
