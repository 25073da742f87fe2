// Main-menu entry 7: moving the circus to a village or a town. A move is a
// turn: it costs the destination's fixed cost plus one turn's wages, and needs
// the money, two draft horses and a driver per caravan, and for the town a tent.
#include "game/travel.h"

#include <optional>
#include <string>
#include <string_view>

#include "game/actions.h"
#include "game/game.h"
#include "game/menu_screen.h"
#include "state/field_arithmetic.h"
#include "text/number_format.h"

namespace game {

namespace {

// Puts the costs where the screen has always had them, ending at column 21.
constexpr std::size_t kLabelWidth = 12;

state::Extended chargeFor(const state::GameState& state, const Destination& to) {
    return state::Extended(to.fixedCost) + state.wagesPerTurn;
}

// The line of the first check that fails, in the order the player meets them.
std::optional<std::string_view> refusalOf(const state::GameState& state, const Destination& to) {
    // Compared unrounded: a fraction of a crown short is short.
    if (state::Extended(state.capital) < chargeFor(state, to)) return " Nemáte dost peněz na přesun!"_cp;
    // Fractional caravans from a loaded game count as they come; an odd horse is half a pair.
    const state::Extended caravans = state::Extended(state.caravanPlaces) / 4;
    if (caravans > state::Extended(state.draftHorses) / 2)
        return " Potřebujete více tažných koní! (1 maringotka = 2 koně)"_cp;
    if (caravans > state::Extended(state.drivers)) return " Potřebujete více vozků! (1 maringotka = 1 vozka)"_cp;
    if (to.needsTent && state.tents == 0) return " Nemůžete jet do města bez stanu!"_cp;
    return std::nullopt;
}

}  // namespace

constexpr std::array<Destination, 2> kTravelMenu = {{
    {"Vesnice"_cp, 400, state::kVillage, false, " Právě jste se přesunul do vesnice."_cp},
    {"Města"_cp, 800, state::kTown, true, " Právě jste se přesunul do města."_cp},
}};

void moveCircus(Game& game) {
    console::Console& c = game.console;
    state::GameState& state = game.state;
    c.showScreenTitle(" RIDIZA ESTRANZO SIMULÁTOR - menu jet jinam"_cp,
                      {"    Jet do        Náklady + Mzdy zaměstnanců"_cp,
                       "    ----------------------------------------"_cp});
    const int destinations = static_cast<int>(kTravelMenu.size());
    for (int choice = 1; choice <= destinations; ++choice) {
        const Destination& to = kTravelMenu[static_cast<std::size_t>(choice) - 1];
        c.writeText(pricedLine(choice, to.label, kLabelWidth, to.fixedCost) + "    ");
        console::writeNumber(c, state.wagesPerTurn);
        c.writeLine("Kč"_cp);
    }
    c.writeLine({});
    askChoice(game, destinations, choicePrompt(destinations));

    // A move to where the circus stands is made and charged like any other.
    const Destination& to = kTravelMenu[static_cast<std::size_t>(state.menuChoice) - 1];
    if (const auto refusal = refusalOf(state, to)) {
        c.writeLine(*refusal);
    } else {
        state.capital = state::storeSingle(state::Extended(state.capital) - chargeFor(state, to));
        state.municipality = std::string(to.municipality);
        // The money check leaves the capital at zero or more, so this never ends the game.
        checkBankruptcy(game);
        c.writeLine(to.confirmation);
    }
    c.finishScreen();
}

}  // namespace game
