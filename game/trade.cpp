// The buying and selling screens: one item bought or sold per visit at a fixed
// price, unless a rule of the circus or the money forbids it. Neither is a turn.
#include "game/trade.h"

#include <string>
#include <string_view>
#include <vector>

#include "game/actions.h"
#include "game/menu_screen.h"
#include "state/field_arithmetic.h"

namespace game {

namespace {

using state::kCountLeast;
using state::kCountMost;
using state::lacksMoney;
using state::plus;

// The rules in this group return at the first failed check, before any field is written, so a
// refused purchase leaves the state as it was. Here a ring already owned is reported ahead of
// missing money.
std::string_view buyRing(state::GameState& s, int price) {
    if (s.rings > 0) return " Nemůžete mít 2 manéže!"_cp;
    if (lacksMoney(s, price)) return kNotEnoughMoney;
    s.rings = plus(s.rings, 1);
    s.capital = plus(s.capital, -price);
    return " Právě jste koupil manéž."_cp;
}

// A tent needs a ring first; sellRing guards the same bond from the other side by refusing while a
// tent is owned.
std::string_view buyTent(state::GameState& s, int price) {
    if (s.rings == 0) return " Nemůžete mít stan bez manéže!"_cp;
    if (s.tents > 0) return " Nemůžete mít 2 stany!"_cp;
    if (lacksMoney(s, price)) return kNotEnoughMoney;
    s.tents = plus(s.tents, 1);
    s.capital = plus(s.capital, -price);
    return " Právě jste koupil stan."_cp;
}

std::string_view buyCaravan(state::GameState& s, int price) {
    if (lacksMoney(s, price)) return "Nemáte dost peněz!"_cp;
    // Caravans are stored as sleeping places, four to each: buying one with 8 places gives 12,
    // which the status report shows as 3.
    s.caravanPlaces = plus(s.caravanPlaces, 4);
    s.capital = plus(s.capital, -price);
    return " Právě jste koupil maringotku."_cp;
}

std::string_view buyTrainedHorse(state::GameState& s, int price) {
    if (lacksMoney(s, price)) return kNotEnoughMoney;
    s.trainedHorses = plus(s.trainedHorses, 1);
    s.capital = plus(s.capital, -price);
    return " Právě jste koupil cvičeného koně."_cp;
}

std::string_view buyDraftHorse(state::GameState& s, int price) {
    if (lacksMoney(s, price)) return kNotEnoughMoney;
    // The count is raised with a bare increment below, so the upper limit has to be refused here.
    // Money is checked first: a player at the limit and short of money hears only about the money.
    if (s.draftHorses == kCountMost) return " Nemůžete mít více tažných koní!"_cp;
    ++s.draftHorses;
    s.capital = plus(s.capital, -price);
    return " Právě jste koupil tažného koně."_cp;
}

constexpr std::string_view kNotOwned = " Nemůžete prodat něco, co nemáte!"_cp;

std::string_view sellRing(state::GameState& s, int price) {
    if (s.rings == 0) return kNotOwned;
    if (s.tents > 0) return " Nemůžete prodat manéž a nechat si stan!"_cp;
    s.rings = plus(s.rings, -1);
    s.capital = plus(s.capital, price);
    return " Právě jste prodal manéž."_cp;
}

std::string_view sellTent(state::GameState& s, int price) {
    if (s.tents == 0) return kNotOwned;
    // Travel asks for a tent only on the move into town, so this check keeps the circus from
    // losing it while it stands there.
    if (s.municipality == state::kTown) return " Nemůžete prodat stan ve městě!"_cp;
    s.tents = plus(s.tents, -1);
    s.capital = plus(s.capital, price);
    return " Právě jste prodal stan."_cp;
}

std::string_view sellCaravan(state::GameState& s, int price) {
    if (s.caravanPlaces == 0) return kNotOwned;
    // Tests the places that would be left after the sale. With 8 places and 5 staff, 4 < 5
    // refuses; with 4 staff the sale goes through and leaves no place free.
    if (state::Extended(s.caravanPlaces) - 4 < s.staffCount)
        return " Nemůžete prodat maringotku, protože vaši zaměstnanci by neměli kde bydlet!"_cp;
    s.caravanPlaces = plus(s.caravanPlaces, -4);
    s.capital = plus(s.capital, price);
    return " Právě jste prodal maringotku."_cp;
}

// Trained horses are tied to no other holding, so having none is the one ground for refusal.
std::string_view sellTrainedHorse(state::GameState& s, int price) {
    if (s.trainedHorses == 0) return kNotOwned;
    s.trainedHorses = plus(s.trainedHorses, -1);
    s.capital = plus(s.capital, price);
    return " Právě jste prodal cvičeného koně."_cp;
}

std::string_view sellDraftHorse(state::GameState& s, int price) {
    // A loaded game may bring a negative count; the lowest one stays as it is.
    if (s.draftHorses == 0 || s.draftHorses == kCountLeast) return kNotOwned;
    --s.draftHorses;
    s.capital = plus(s.capital, price);
    return " Právě jste prodal tažného koně."_cp;
}

// The price column starts behind the longest label, "Kůň cvičený", and three blanks.
constexpr std::size_t kLabelWidth = 14;

void trade(Game& game, std::string_view title, std::span<const TradeItem> menu) {
    std::vector<std::string> lines;
    for (const TradeItem& item : menu)
        lines.push_back(pricedLine(static_cast<int>(lines.size()) + 1, item.label, kLabelWidth, item.price));
    // The answer counts from 1 and the table from 0, so choice 1 takes menu[0]. The index is not
    // checked here: it relies on the answer staying within the lines passed in.
    const TradeItem& chosen = menu[static_cast<std::size_t>(askMenuChoice(game, title, {}, lines)) - 1];
    // The rule gets the price from the same row that was printed, so the amount shown and the
    // amount booked cannot differ.
    game.console.writeLine(chosen.rule(game.state, chosen.price));
    game.console.finishScreen();
}

}  // namespace

// Row order sets the number the player types. The extern declaration in the header gives this
// constexpr table external linkage, so other sources can use it.
constexpr std::array<TradeItem, 5> kBuyMenu = {{
    {"Manéž"_cp, 3000, buyRing},
    {"Stan"_cp, 5000, buyTent},
    {"Maringotka"_cp, 2000, buyCaravan},
    {"Kůň cvičený"_cp, 3000, buyTrainedHorse},
    {"Kůň tažný"_cp, 2000, buyDraftHorse},
}};

// Each price is below its counterpart in kBuyMenu, so buying and reselling always loses money: a
// ring bought for 3000 brings back 2500.
constexpr std::array<TradeItem, 5> kSellMenu = {{
    {"Manéž"_cp, 2500, sellRing},
    {"Stan"_cp, 3000, sellTent},
    {"Maringotka"_cp, 1500, sellCaravan},
    {"Kůň cvičený"_cp, 1500, sellTrainedHorse},
    {"Kůň tažný"_cp, 1000, sellDraftHorse},
}};

void buyItem(Game& game) { trade(game, " RIDIZA ESTRANZO SIMULÁTOR - menu koupit"_cp, kBuyMenu); }

void sellItem(Game& game) { trade(game, " RIDIZA ESTRANZO SIMULÁTOR - menu prodat"_cp, kSellMenu); }

}  // namespace game
