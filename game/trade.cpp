// The buying and selling screens: one item bought or sold per visit at a fixed
// price, unless a rule of the circus or the money forbids it. Neither is a turn.
#include <iterator>
#include <string_view>

#include "game/actions.h"
#include "game/menu_screen.h"
#include "state/field_arithmetic.h"

namespace game {

namespace {

using state::kCountLeast;
using state::kCountMost;
using state::lacksMoney;
using state::plus;

// The range in this text is fixed, while askMenuChoice takes its real limit from the number of
// menu lines. A sixth item in either menu needs a new prompt too.
constexpr std::string_view kChoicePrompt = " Zadejte vaši volbu číslem (1-5): "_cp;

// Each rule checks in its order and changes the state only when all pass;
// it returns the one outcome line.
using Rule = std::string_view (*)(state::GameState&);

// The prices shown here are plain text; the amounts charged stand as numbers in the rules below.
// Nothing ties the two together, so a price has to be changed in both places.
constexpr std::string_view kBuyLines[] = {
    " 1. Manéž         3 000 Kč"_cp,
    " 2. Stan          5 000 Kč"_cp,
    " 3. Maringotka    2 000 Kč"_cp,
    " 4. Kůň cvičený   3 000 Kč"_cp,
    " 5. Kůň tažný     2 000 Kč"_cp,
};

std::string_view buyRing(state::GameState& s) {
    if (s.rings > 0) return " Nemůžete mít 2 manéže!"_cp;
    if (lacksMoney(s, 3000)) return kNotEnoughMoney;
    s.rings = plus(s.rings, 1);
    s.capital = plus(s.capital, -3000);
    return " Právě jste koupil manéž."_cp;
}

// The ring is asked for first, then a second tent is refused, and money comes last: a player with
// neither ring nor money hears about the ring. Together with the refusal in sellRing this keeps a
// tent from standing without a ring.
std::string_view buyTent(state::GameState& s) {
    if (s.rings == 0) return " Nemůžete mít stan bez manéže!"_cp;
    if (s.tents > 0) return " Nemůžete mít 2 stany!"_cp;
    if (lacksMoney(s, 5000)) return kNotEnoughMoney;
    s.tents = plus(s.tents, 1);
    s.capital = plus(s.capital, -5000);
    return " Právě jste koupil stan."_cp;
}

std::string_view buyCaravan(state::GameState& s) {
    if (lacksMoney(s, 2000)) return "Nemáte dost peněz!"_cp;
    // The field counts places, not caravans, so one purchase adds four. With 4 places and 4
    // employees hiring is refused for want of room; after this step there are 8, and four more can
    // be hired.
    s.caravanPlaces = plus(s.caravanPlaces, 4);
    s.capital = plus(s.capital, -2000);
    return " Právě jste koupil maringotku."_cp;
}

std::string_view buyTrainedHorse(state::GameState& s) {
    if (lacksMoney(s, 3000)) return kNotEnoughMoney;
    s.trainedHorses = plus(s.trainedHorses, 1);
    s.capital = plus(s.capital, -3000);
    return " Právě jste koupil cvičeného koně."_cp;
}

std::string_view buyDraftHorse(state::GameState& s) {
    if (lacksMoney(s, 2000)) return kNotEnoughMoney;
    // This count is stepped with ++ instead of plus, so its highest value must be refused before
    // the step. Money is checked earlier, and a player short of it at the limit gets the money
    // line.
    if (s.draftHorses == kCountMost) return " Nemůžete mít více tažných koní!"_cp;
    ++s.draftHorses;
    s.capital = plus(s.capital, -2000);
    return " Právě jste koupil tažného koně."_cp;
}

// The order must follow kBuyLines, because the number typed picks the rule by position.
constexpr Rule kBuyRules[] = {buyRing, buyTent, buyCaravan, buyTrainedHorse, buyDraftHorse};

// Every item sells for less than it costs, so buying and selling back loses money: 500 on a ring
// or a caravan, 2 000 on a tent, 1 500 on a trained horse, 1 000 on a draft horse.
constexpr std::string_view kSellLines[] = {
    " 1. Manéž         2 500 Kč"_cp,
    " 2. Stan          3 000 Kč"_cp,
    " 3. Maringotka    1 500 Kč"_cp,
    " 4. Kůň cvičený   1 500 Kč"_cp,
    " 5. Kůň tažný     1 000 Kč"_cp,
};

constexpr std::string_view kNotOwned = " Nemůžete prodat něco, co nemáte!"_cp;

std::string_view sellRing(state::GameState& s) {
    if (s.rings == 0) return kNotOwned;
    // The tent has to be sold before the ring, the reverse of the order in which they are bought.
    if (s.tents > 0) return " Nemůžete prodat manéž a nechat si stan!"_cp;
    s.rings = plus(s.rings, -1);
    s.capital = plus(s.capital, 2500);
    return " Právě jste prodal manéž."_cp;
}

std::string_view sellTent(state::GameState& s) {
    if (s.tents == 0) return kNotOwned;
    // A move to the town requires a tent, and this check keeps it there for the whole stay. The
    // circus must move to the village before the tent can be sold.
    if (s.municipality == state::kTown) return " Nemůžete prodat stan ve městě!"_cp;
    s.tents = plus(s.tents, -1);
    s.capital = plus(s.capital, 3000);
    return " Právě jste prodal stan."_cp;
}

std::string_view sellCaravan(state::GameState& s) {
    if (s.caravanPlaces == 0) return kNotOwned;
    // The places left after the sale must still hold the whole staff. With 8 places and 5
    // employees, 4 is less than 5 and the sale is refused; with 4 employees it goes through.
    if (state::Extended(s.caravanPlaces) - 4 < s.staffCount)
        return " Nemůžete prodat maringotku, protože vaši zaměstnanci by neměli kde bydlet!"_cp;
    s.caravanPlaces = plus(s.caravanPlaces, -4);
    s.capital = plus(s.capital, 1500);
    return " Právě jste prodal maringotku."_cp;
}

std::string_view sellTrainedHorse(state::GameState& s) {
    if (s.trainedHorses == 0) return kNotOwned;
    s.trainedHorses = plus(s.trainedHorses, -1);
    s.capital = plus(s.capital, 1500);
    return " Právě jste prodal cvičeného koně."_cp;
}

std::string_view sellDraftHorse(state::GameState& s) {
    // A loaded game may bring a negative count; the lowest one stays as it is.
    if (s.draftHorses == 0 || s.draftHorses == kCountLeast) return kNotOwned;
    --s.draftHorses;
    s.capital = plus(s.capital, 1000);
    return " Právě jste prodal tažného koně."_cp;
}

constexpr Rule kSellRules[] = {sellRing, sellTent, sellCaravan, sellTrainedHorse, sellDraftHorse};

// Only the lengths are compared here; a rule in the wrong position would still compile.
static_assert(std::size(kBuyLines) == std::size(kBuyRules) && std::size(kSellLines) == std::size(kSellRules));

// The rules come as a bare pointer without a length, so they must match the lines passed with
// them. Choice 1 runs rules[0], which has already changed the state, or refused, by the time its
// line is written. A refusal ends the visit just as a purchase or sale does, with no second
// question.
void trade(Game& game, std::string_view title, std::span<const std::string_view> lines, const Rule* rules) {
    const int choice = askMenuChoice(game, title, {}, lines, kChoicePrompt);
    game.console.writeLine(rules[choice - 1](game.state));
    game.console.finishScreen();
}

}  // namespace

void buyItem(Game& game) { trade(game, " RIDIZA ESTRANZO SIMULÁTOR - menu koupit"_cp, kBuyLines, kBuyRules); }

void sellItem(Game& game) { trade(game, " RIDIZA ESTRANZO SIMULÁTOR - menu prodat"_cp, kSellLines, kSellRules); }

}  // namespace game
