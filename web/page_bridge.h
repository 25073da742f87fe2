// The calls between the game's wasm module and the page script (`Module.page`
// in web/site/page.js). The waits suspend the game through Asyncify and let
// the browser run until the page resolves them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace web {

// Hands terminal bytes (UTF-8 and escape sequences) to xterm.js.
void writeToPage(std::string_view bytes);
// Moves up to `capacity` of the input bytes xterm.js has given into `buffer`;
// never waits. Returns how many.
std::size_t takePageInput(std::uint8_t* buffer, std::size_t capacity);
// Waits until input is there (at once if it already is) or `timeoutMs` has
// passed (-1: no limit). True when there is input.
bool waitForPageInput(int timeoutMs);
// Makes the folder of the saved games and fills it from the browser's storage.
// Where the browser keeps nothing, the folder is still there and every save
// in it fails, as on a full disk.
void openSavedGames(const char* folder);
// The game is over: the page offers a new one; returns when it is asked for.
void waitForNewGame();

}  // namespace web
