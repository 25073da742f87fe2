// Main-menu entry 6: a performance at a price the player names. Visitors come
// by a random share of the performers' attraction, cut by high prices; the
// takings go to the capital, one turn's wages leave it, and the bankruptcy
// check runs before the result is shown.
#include "game/performance.h"

#include "console/prompts.h"
#include "game/actions.h"
#include "game/game.h"
#include "state/field_arithmetic.h"
#include "text/number_format.h"

namespace game {

namespace {

constexpr PlaceRow kVillageRow{5, 10, 3, 50, 75, 100};
constexpr PlaceRow kTownRow{10, 20, 6, 100, 125, 150};

float floorStored(state::Extended value) { return state::storeSingle(floor(value)); }

}  // namespace

const PlaceRow* placeRow(std::string_view municipality) {
    if (municipality == state::kVillage) return &kVillageRow;
    if (municipality == state::kTown) return &kTownRow;
    return nullptr;
}

float countVisitors(const state::GameState& state, const PlaceRow& row, float ticketPrice, float r) {
    const float attraction = state::storeSingle(state::Extended(state.trainedHorses) * row.horseWeight +
                                                state::Extended(state.artists) * row.artistWeight +
                                                state::Extended(state.trainers) * row.trainerWeight);
    float visitors = floorStored(state::Extended(r) * attraction);
    // Separate tests: a price past the quartering threshold has halved first.
    if (ticketPrice >= row.halveAt) visitors = floorStored(state::Extended(visitors) / 2);
    if (ticketPrice >= row.quarterAt) visitors = floorStored(state::Extended(visitors) / 4);
    if (ticketPrice >= row.noVisitorsAt) visitors = 0;
    if (state.trainedHorses == 0 || state.artists == 0 || state.trainers == 0) visitors = 0;
    return visitors;
}

PerformanceResult settlePerformance(state::GameState& state, float ticketPrice, float visitors) {
    PerformanceResult result;
    result.visitors = visitors;
    result.takings = state::storeSingle(state::Extended(visitors) * ticketPrice);
    state.capital = state::storeSingle(state::Extended(state.capital) + result.takings);
    state.capital = state::storeSingle(state::Extended(state.capital) - state.wagesPerTurn);
    result.total = static_cast<double>(state::Extended(result.takings) - state.wagesPerTurn);
    return result;
}

void stagePerformance(Game& game) {
    console::Console& c = game.console;
    state::GameState& state = game.state;
    c.showScreenTitle(" RIDIZA ESTRANZO SIMULÁTOR - uspořádání představení"_cp);
    if (state.rings == 0) {
        c.writeLine(" Pro představení ve vesnici musíte mít alespoň manéž!"_cp);
        c.finishScreen();
        return;
    }
    const float ticketPrice =
        console::promptNumber(c, " Zadejte cenu 1 vstupenky (v Kč): "_cp, console::PromptForm::Question);

    // Only a known place draws from the random sequence, and then exactly once.
    float visitors = 0;
    if (const PlaceRow* row = placeRow(state.municipality))
        visitors = countVisitors(state, *row, ticketPrice, game.random.nextRandom());
    const PerformanceResult result = settlePerformance(state, ticketPrice, visitors);
    checkBankruptcy(game);

    c.setColors(terminal::kBrightWhite, terminal::kBlue);
    c.writeLine({});
    c.writeLine(" Výsledek představení:"_cp);
    c.writeLine(" ---------------------"_cp);
    c.writeLine({});
    c.setColors(terminal::kLightMagenta, terminal::kBlue);
    c.writeText(" Na představení přišlo"_cp);
    console::writeNumber(c, result.visitors);
    c.writeLine("návštěvníků."_cp);
    c.writeText(" Zaplatili"_cp);
    console::writeNumber(c, result.takings);
    c.writeLine("Kč."_cp);
    c.writeText(" Vaše náklady byly"_cp);
    console::writeNumber(c, state.wagesPerTurn);
    c.writeLine("Kč."_cp);
    c.writeLine(" ---------------------------------------"_cp);
    c.writeText(" Celkem:"_cp);
    console::writeNumber(c, result.total);
    c.writeLine("Kč"_cp);
    c.finishScreen();
}

}  // namespace game
