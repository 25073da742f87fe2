// The JavaScript side of each call is one line into the page script, which
// owns the terminal, the input queue and the storage.
#include "web/page_bridge.h"

#include <emscripten.h>

#include <string>

namespace {

// The bodies below are JavaScript, which the C++ formatter would break.
// clang-format off
// A copy: xterm.js parses written data later, when the wasm memory may have changed.
EM_JS(void, jsWrite, (const char* bytes, std::size_t length), {
    Module.page.write(HEAPU8.slice(bytes, bytes + length));
});

// The length, with bit 31 set when the event's bytes end there.
EM_JS(std::uint32_t, jsTakeInput, (std::uint8_t* buffer, std::size_t capacity), {
    const input = Module.page.takeInput(capacity);
    HEAPU8.set(input.bytes, buffer);
    return (input.bytes.length | (input.ended ? 0x80000000 : 0)) >>> 0;
});

EM_ASYNC_JS(int, jsWaitForInput, (int timeoutMs), {
    return (await Module.page.waitForInput(timeoutMs)) ? 1 : 0;
});

EM_JS(void, jsOpenSavedGames, (const char* folder), {
    Module.page.openSavedGames(UTF8ToString(folder));
});

// -1 when there is none.
EM_JS(int, jsStoredGameLength, (), {
    return Module.page.storedGameLength();
});

EM_JS(void, jsTakeStoredGame, (char* buffer), {
    HEAPU8.set(Module.page.takeStoredGame(), buffer);
});

EM_JS(void, jsShowUnsavedChanges, (int changed), {
    Module.page.showUnsavedChanges(changed !== 0);
});

EM_ASYNC_JS(void, jsWaitForNewGame, (), {
    await Module.page.waitForNewGame();
});
// clang-format on

}  // namespace

namespace web {

void writeToPage(std::string_view bytes) {
    if (!bytes.empty()) jsWrite(bytes.data(), bytes.size());
}

PageInput takePageInput(std::uint8_t* buffer, std::size_t capacity) {
    constexpr std::uint32_t kEnded = 0x80000000u;
    const std::uint32_t taken = jsTakeInput(buffer, capacity);
    return {.length = taken & ~kEnded, .eventEnded = (taken & kEnded) != 0};
}

bool waitForPageInput(int timeoutMs) { return jsWaitForInput(timeoutMs) != 0; }

void openSavedGames(const char* folder) { jsOpenSavedGames(folder); }

std::optional<std::string> takeStoredGame() {
    const int length = jsStoredGameLength();
    if (length < 0) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    jsTakeStoredGame(bytes.data());
    return bytes;
}

void showUnsavedChanges(bool changed) { jsShowUnsavedChanges(changed ? 1 : 0); }

void waitForNewGame() { jsWaitForNewGame(); }

}  // namespace web
