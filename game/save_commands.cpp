// saveGame and loadGame: ask for a name, move the saved fields to or from the
// file, and show the success line or the command's failure lines. The file
// work is over, and its file closed, before anything is shown or awaited.
// Every failure, whatever its reason (savegame::Outcome), shows the command's
// one failure screen, the original game's fixed lines.
#include "console/prompts.h"
#include "files/file_name.h"
#include "game/actions.h"
#include "savegame/game_file.h"
#include "text/cp852.h"

namespace game {

namespace {

constexpr std::string_view kFileNamePrompt = " Zadejte jméno souboru:"_cp;

// The failure lines, an empty line and the press-key line, then the wait.
void failCommand(console::Console& c, std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) c.writeLine(line);
    c.writePressKeyLine();
    c.waitForKey();
}

savegame::Outcome badName() { return {.file = files::Failure::BadName}; }

}  // namespace

void saveGame(Game& game) {
    console::Console& c = game.console;
    c.showScreenTitle(" RIDIZA ESTRANZO SIMULÁTOR - menu uložit"_cp);
    const auto path = files::pathOfName(console::promptText(c, kFileNamePrompt));
    const savegame::Outcome saved = path ? savegame::saveToFile(*path, game.state) : badName();
    if (!saved) {
        failCommand(c, {" Chyba při ukládání! Pozice není správně uložena!"_cp,
                        " Doporučení: Zkuste znovu vyvolat příkaz 'Uložit'"_cp,
                        "             a zadejte jiný název souboru."_cp});
        return;
    }
    c.writeLine(" Vaše pozice byla úspěšně uložena."_cp);
    c.finishScreen();
}

void loadGame(Game& game) {
    console::Console& c = game.console;
    c.showScreenTitle(" RIDIZA ESTRANZO SIMULÁTOR - menu otevřít"_cp);
    const auto path = files::pathOfName(console::promptText(c, kFileNamePrompt));
    const savegame::Outcome loaded = path ? savegame::loadFromFile(*path, game.state) : badName();
    if (!loaded) {
        failCommand(c,
                    {" Chyba při otevírání! Pozice není správně otevřena!"_cp, " Doporučení: restartujte program."_cp});
        return;
    }
    c.writeLine(" Vaše pozice byla úspěšně otevřena."_cp);
    c.finishScreen();
}

}  // namespace game
