// The JavaScript side of each call is one line into the page script, which
// owns the terminal, the input queue and the storage.
#include "web/page_bridge.h"

#include <emscripten.h>

namespace {

// A copy: xterm.js parses written data later, when the wasm memory may have changed.
EM_JS(void, jsWrite, (const char* bytes, std::size_t length), {
    Module.page.write(HEAPU8.slice(bytes, bytes + length));
});

EM_JS(std::size_t, jsTakeInput, (std::uint8_t* buffer, std::size_t capacity), {
    const input = Module.page.takeInput(capacity);
    HEAPU8.set(input, buffer);
    return input.length;
});

EM_ASYNC_JS(int, jsWaitForInput, (int timeoutMs), {
    return (await Module.page.waitForInput(timeoutMs)) ? 1 : 0;
});

EM_ASYNC_JS(void, jsOpenSavedGames, (const char* folder), {
    await Module.page.openSavedGames(UTF8ToString(folder));
});

EM_ASYNC_JS(void, jsWaitForNewGame, (), {
    await Module.page.waitForNewGame();
});

}  // namespace

namespace web {

void writeToPage(std::string_view bytes) {
    if (!bytes.empty()) jsWrite(bytes.data(), bytes.size());
}

std::size_t takePageInput(std::uint8_t* buffer, std::size_t capacity) { return jsTakeInput(buffer, capacity); }

bool waitForPageInput(int timeoutMs) { return jsWaitForInput(timeoutMs) != 0; }

void openSavedGames(const char* folder) { jsOpenSavedGames(folder); }

void waitForNewGame() { jsWaitForNewGame(); }

}  // namespace web
