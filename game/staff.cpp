// The hiring and dismissal screens: one employee hired or dismissed per visit
// for a one-off fee or severance pay. Neither is a turn, but both leave the
// wages per turn in step with the staff, on every visit.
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

constexpr std::string_view kChoicePrompt = " Zadejte vaši volbu číslem (1-3): "_cp;

// The press-key line, then the wages, then the wait: refused visits too.
void closeStaffScreen(Game& game) {
    game.console.writePressKeyLine();
    state::recomputeWages(game.state);
    game.console.waitForKey();
}

struct Hire {
    int fee;
    float state::GameState::*count;
    std::string_view noRoom;
    std::string_view hired;
};

constexpr std::string_view kHireLines[] = {
    " 1. Artista          1 000 Kč   100 Kč / kolo"_cp,
    " 2. Cvičitel koní      800 Kč   80  Kč / kolo"_cp,
    " 3. Vozka              500 Kč   50  Kč / kolo"_cp,
};

constexpr Hire kHires[] = {
    {1000, &state::GameState::artists, " Nemáte místo pro nového artistu! Kupte maringotku!"_cp,
     " Právě jste zaměstnal artistu."_cp},
    {800, &state::GameState::trainers, " Nemáte místo pro nového cvičitele! Kupte maringotku!"_cp,
     " Právě jste zaměstnal cvičitele."_cp},
    {500, &state::GameState::drivers, " Nemáte místo pro nového vozku! Kupte maringotku!"_cp,
     " Právě jste zaměstnal vozku."_cp},
};

std::string_view hire(state::GameState& s, const Hire& h) {
    // The sum is an int, so it cannot wrap at the top of staffCount.
    if (s.staffCount + 1 > state::Extended(s.caravanPlaces)) return h.noRoom;
    if (lacksMoney(s, h.fee)) return kNotEnoughMoney;
    if (s.staffCount == kCountMost) return " Nemůžete mít více zaměstnanců!"_cp;
    s.*h.count = plus(s.*h.count, 1);
    s.capital = plus(s.capital, -h.fee);
    ++s.staffCount;
    return h.hired;
}

struct Dismissal {
    int severance;
    float state::GameState::*count;
    std::string_view none;
    std::string_view noMoney;
    std::string_view dismissed;
};

constexpr std::string_view kDismissLines[] = {
    " 1. Artista          1 500 Kč"_cp,
    " 2. Cvičitel koní    1 000 Kč"_cp,
    " 3. Vozka              700 Kč"_cp,
};

constexpr Dismissal kDismissals[] = {
    {1500, &state::GameState::artists, " Nemáte žádného artistu!"_cp, " Nemáte dost peněz na propuštění artisty!"_cp,
     " Právě jste propustil artistu."_cp},
    {1000, &state::GameState::trainers, " Nemáte žádného cvičitele!"_cp, " Nemáte dost peněz na propuštění cvičitele!"_cp,
     " Právě jste propustil cvičitele."_cp},
    {700, &state::GameState::drivers, " Nemáte žádného vozku!"_cp, " Nemáte dost peněz na propuštění vozky!"_cp,
     " Právě jste propustil vozku."_cp},
};

std::string_view dismiss(state::GameState& s, const Dismissal& d) {
    if (s.*d.count == 0) return d.none;
    if (lacksMoney(s, d.severance)) return d.noMoney;
    // A loaded game may bring a negative staffCount; the lowest one stays as it is.
    if (s.staffCount == kCountLeast) return d.none;
    s.*d.count = plus(s.*d.count, -1);
    s.capital = plus(s.capital, -d.severance);
    --s.staffCount;
    return d.dismissed;
}

static_assert(std::size(kHireLines) == std::size(kHires) && std::size(kDismissLines) == std::size(kDismissals));

}  // namespace

void hireEmployee(Game& game) {
    const int choice = askMenuChoice(game, " RIDIZA ESTRANZO SIMULÁTOR - menu zaměstnat"_cp,
                                     {"    Povolání         Nástupné   Plat"_cp,
                                      "    -----------------------------------------"_cp},
                                     kHireLines, kChoicePrompt);
    game.console.writeLine(hire(game.state, kHires[choice - 1]));
    closeStaffScreen(game);
}

void dismissEmployee(Game& game) {
    const int choice = askMenuChoice(game, " RIDIZA ESTRANZO SIMULÁTOR - menu výpověď"_cp,
                                     {"    Povolání         Odstupné"_cp, "    -------------------------"_cp},
                                     kDismissLines, kChoicePrompt);
    game.console.writeLine(dismiss(game.state, kDismissals[choice - 1]));
    closeStaffScreen(game);
}

}  // namespace game
