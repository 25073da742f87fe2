// The game on the web page: the folder of the saved games, then one game after
// another, each started when the page's offer of a new game is taken.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <exception>
#include <string>

#include "game/game.h"
#include "web/page_bridge.h"
#include "web/page_terminal.h"
#include "web/unsaved_changes.h"

namespace {

// Typed names are relative to this folder, as they are to the start folder in the terminal.
constexpr const char* kSavedGamesFolder = "/saves";

// The page sends its player to its help panel.
constexpr std::array<game::TitleGuideLine, 3> kTitleGuide = {"Návod a popis hry: tlačítko Nápověda"_cp,
                                                             "na této stránce (vedle hry, na telefonu"_cp,
                                                             "pod ní)."_cp};

// A failure the game did not expect ends that game, not the page: the line
// goes below the last screen, where the terminal version writes it too.
void reportFailure(const char* what) {
    web::writeToPage(std::string("\x1b[0m\x1b[25;1H\x1b[2Kestranzo: nečekaná chyba: ") + what);
}

}  // namespace

int main() {
    // This Emscripten starts with a umask of 0777, under which a new saved game
    // could not be read back; 022 is what a shell would have given.
    umask(022);
    web::openSavedGames(kSavedGamesFolder);
    if (chdir(kSavedGamesFolder) != 0) reportFailure("saved games folder");
    for (;;) {
        web::UnsavedChanges changes;
        try {
            web::PageTerminal terminal(changes);
            game::runGame(terminal, {.titleGuide = kTitleGuide,
                                     .watch = [&changes](const state::GameState* state) { changes.watch(state); }});
        } catch (const std::exception& e) {
            reportFailure(e.what());
        } catch (...) {
            reportFailure("?");
        }
        web::waitForNewGame();
    }
}
