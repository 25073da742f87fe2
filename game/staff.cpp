// The hiring and dismissal screens: one employee hired or dismissed per visit
// for a one-off fee or severance pay. Neither is a turn, but both leave the
// wages per turn in step with the staff, on every visit.
#include "game/staff.h"

#include <algorithm>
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

// The amount column starts behind the longest label, "Cvičitel koní", and four blanks.
constexpr std::size_t kLabelWidth = 17;

// The press-key line, then the wages, then the wait: refused visits too.
void closeStaffScreen(Game& game) {
    game.console.writePressKeyLine();
    state::recomputeWages(game.state);
    game.console.waitForKey();
}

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

// " 2. Cvičitel koní      800 Kč   80  Kč / kolo": the wage left-aligned in three columns.
std::string hireLine(int choice, const Hire& h) {
    std::string wage = std::to_string(h.wage);
    wage.resize(std::max<std::size_t>(wage.size(), 3), ' ');
    std::string line = pricedLine(choice, h.label, kLabelWidth, h.fee) + "   " + wage;
    line += " Kč / kolo"_cp;
    return line;
}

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

}  // namespace

constexpr std::array<Hire, 3> kHireMenu = {{
    {"Artista"_cp, 1000, state::kArtistWage, &state::GameState::artists,
     " Nemáte místo pro nového artistu! Kupte maringotku!"_cp, " Právě jste zaměstnal artistu."_cp},
    {"Cvičitel koní"_cp, 800, state::kTrainerWage, &state::GameState::trainers,
     " Nemáte místo pro nového cvičitele! Kupte maringotku!"_cp, " Právě jste zaměstnal cvičitele."_cp},
    {"Vozka"_cp, 500, state::kDriverWage, &state::GameState::drivers,
     " Nemáte místo pro nového vozku! Kupte maringotku!"_cp, " Právě jste zaměstnal vozku."_cp},
}};

constexpr std::array<Dismissal, 3> kDismissalMenu = {{
    {"Artista"_cp, 1500, &state::GameState::artists, " Nemáte žádného artistu!"_cp,
     " Nemáte dost peněz na propuštění artisty!"_cp, " Právě jste propustil artistu."_cp},
    {"Cvičitel koní"_cp, 1000, &state::GameState::trainers, " Nemáte žádného cvičitele!"_cp,
     " Nemáte dost peněz na propuštění cvičitele!"_cp, " Právě jste propustil cvičitele."_cp},
    {"Vozka"_cp, 700, &state::GameState::drivers, " Nemáte žádného vozku!"_cp,
     " Nemáte dost peněz na propuštění vozky!"_cp, " Právě jste propustil vozku."_cp},
}};

void hireEmployee(Game& game) {
    std::vector<std::string> lines;
    for (const Hire& h : kHireMenu) lines.push_back(hireLine(static_cast<int>(lines.size()) + 1, h));
    const int choice =
        askMenuChoice(game, " RIDIZA ESTRANZO SIMULÁTOR - menu zaměstnat"_cp,
                      {"    Povolání         Nástupné   Plat"_cp, "    -----------------------------------------"_cp},
                      lines);
    game.console.writeLine(hire(game.state, kHireMenu[static_cast<std::size_t>(choice) - 1]));
    closeStaffScreen(game);
}

void dismissEmployee(Game& game) {
    std::vector<std::string> lines;
    for (const Dismissal& d : kDismissalMenu)
        lines.push_back(pricedLine(static_cast<int>(lines.size()) + 1, d.label, kLabelWidth, d.severance));
    const int choice = askMenuChoice(game, " RIDIZA ESTRANZO SIMULÁTOR - menu výpověď"_cp,
                                     {"    Povolání         Odstupné"_cp, "    -------------------------"_cp}, lines);
    game.console.writeLine(dismiss(game.state, kDismissalMenu[static_cast<std::size_t>(choice) - 1]));
    closeStaffScreen(game);
}

}  // namespace game
