// The game's own reader, asked by the page (web/site/page.js) about a game that
// comes from outside (an upload, a backup's entry, a link) before it is stored:
// bytes it cannot read as the twelve items are a game whose load would fail,
// so the page can refuse them at the door without judging by rules of its own.
#include <emscripten.h>

#include <cstddef>
#include <string_view>

#include "savegame/saved_game.h"
#include "state/game_state.h"

// The item (1-12) at which reading the bytes fails, or 0 when all twelve read.
// It never waits, so the page may call it while the game is suspended in one
// of its waits (Asyncify), and it touches nothing of the running game.
extern "C" EMSCRIPTEN_KEEPALIVE int estranzoFailedSavedGameItem(const char* bytes, std::size_t length) {
    return savegame::readSavedGame(std::string_view(bytes, length), state::GameState{}).failedItem;
}
