// The start-up, the main menu and askChoice: the spine every screen returns to.
#include <cmath>

#include "console/prompts.h"
#include "game/actions.h"
#include "game/game.h"
#include "game/title_screen.h"

namespace game {

using terminal::kBlue;
using terminal::kBrightWhite;
using terminal::kLightMagenta;

namespace {

void runEntry(Game& game, int entry) {
    switch (entry) {
        case 1: buyItem(game); break;
        case 2: sellItem(game); break;
        case 3: hireEmployee(game); break;
        case 4: dismissEmployee(game); break;
        case 5: showStatus(game); break;
        case 6: stagePerformance(game); break;
        case 7: moveCircus(game); break;
        case 8: saveGame(game); break;
        case 9: loadGame(game); break;
        default:  // 10, the end: at once, nothing saved, nothing asked
            throw terminal::EndOfProgram{};
    }
}

}  // namespace

void askChoice(Game& game, int highest, std::string_view prompt, const FixedPosition* position) {
    for (;;) {
        if (position) game.console.moveCursor(position->row, position->column);
        // The answer goes straight into the state, so even a refused one replaces the previous
        // menuChoice.
        game.state.menuChoice = console::promptNumber(game.console, prompt);
        // Rounding down comes before the range test: with highest 10, 10.9 becomes 10 and passes,
        // while 0.5 becomes 0 and is asked again.
        game.state.menuChoice = std::floor(game.state.menuChoice);
        if (game.state.menuChoice >= 1 && game.state.menuChoice <= static_cast<float>(highest)) return;
    }
}

void mainMenu(Game& game) {
    console::Console& c = game.console;
    // showScreenTitle clears the screen, here in 15 on 1 whatever the last screen left.
    c.setColors(kBrightWhite, kBlue);
    c.showScreenTitle(" RIDIZA ESTRANZO SIMULÁTOR - hlavní menu"_cp, {" Základní volby:"_cp});
    c.writeLine(" 1. Koupit"_cp);
    c.writeLine(" 2. Prodat"_cp);
    c.writeLine(" 3. Zaměstnat"_cp);
    c.writeLine(" 4. Dát výpověď"_cp);
    c.writeLine(" 5. Stav"_cp);
    c.writeLine({});
    c.setColors(kBrightWhite, kBlue);
    c.writeLine(" Následujícími volbami vstoupíte do dalšího kola:"_cp);
    c.setColors(kLightMagenta, kBlue);
    c.writeLine(" 6. Představení"_cp);
    c.writeLine(" 7. Jet jinam"_cp);
    c.writeLine({});
    c.setColors(kBrightWhite, kBlue);
    c.writeLine(" Systémové funkce:"_cp);
    c.setColors(kLightMagenta, kBlue);
    c.writeLine(" 8. Uložit hru"_cp);
    c.writeLine(" 9. Otevřít hru"_cp);
    c.writeLine(" 10. Ukončení simulátoru"_cp);
    const FixedPosition row20{20, 1};
    askChoice(game, 10, " Zadejte vaši volbu číslem (1-10): "_cp, &row20);
    // The choice is a whole number from 1 to 10 by now, so the cast drops nothing.
    runEntry(game, static_cast<int>(game.state.menuChoice));
}

namespace {

// Tells the watch where the state is for as long as the run lasts.
class WatchedState {
public:
    WatchedState(const StateWatch& watch, const state::GameState& state) : watch_(watch) {
        if (watch_) watch_(&state);
    }
    // A copy's destructor would send the watch nullptr while the run still goes on.
    WatchedState(const WatchedState&) = delete;
    WatchedState& operator=(const WatchedState&) = delete;
    ~WatchedState() {
        if (watch_) watch_(nullptr);
    }

private:
    // Held by reference, so the caller's StateWatch must outlive this object.
    const StateWatch& watch_;
};

}  // namespace

int runGame(terminal::Terminal& terminal, const FrontEndFacts& facts) {
    console::Console c(terminal);
    Game game(c);
    state::setStartValues(game.state);
    const WatchedState watched(facts.watch, game.state);
    try {
        c.openConsole();
        c.setColors(kBrightWhite, kBlue);
        game::showTitleScreen(c, facts.titleGuide);
        for (;;) mainMenu(game);
    } catch (const terminal::EndOfProgram&) {
    } catch (const terminal::InputEnded&) {
    } catch (const terminal::OutputLost&) {
    } catch (...) {
        c.closeConsole();
        throw;
    }
    c.closeConsole();
    return 0;
}

}  // namespace game
