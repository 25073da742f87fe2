// The calls between the game's wasm module and the page script (`Module.page`
// in web/site/page.js). The waits suspend the game through Asyncify and let
// the browser run until the page resolves them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace web {

// Hands terminal bytes (UTF-8 and escape sequences) to xterm.js.
void writeToPage(std::string_view bytes);
// Input comes as xterm.js gives it: the bytes of one key event, or of one
// paste, at a time.
struct PageInput {
    std::size_t length = 0;
    bool eventEnded = false;  // the last of one event's bytes
};
// Moves up to `capacity` of the bytes of the oldest event not yet taken into
// `buffer`; never waits.
PageInput takePageInput(std::uint8_t* buffer, std::size_t capacity);
// Waits until input is there (at once if it already is) or `timeoutMs` has
// passed (-1: no limit). True when there is input.
bool waitForPageInput(int timeoutMs);
// Makes the folder of the saved games. It holds only what the game is working
// on: a file in it is read fresh from the browser's storage when the game
// looks it up, and stored, in one transaction, when a save renames its new
// file onto it (web/saved_games_hooks.js).
void openSavedGames(const char* folder);
// The bytes of the next saved game this page's game stored or read since it
// last asked; nothing when there are no more.
std::optional<std::string> takeStoredGame();
// Tells the page whether closing it would lose changes to the game.
void showUnsavedChanges(bool changed);
// The game is over: the page offers a new one; returns when it is asked for.
void waitForNewGame();

}  // namespace web
