/*
 * Passes bytes both ways between the page bridge and the shared front end, and looks for unsaved
 * changes in the hook before blocking. The open_ flag makes a second open() do nothing and lets
 * release() write to the page only after an open().
 */
#include "web/page_terminal.h"

#include <cstdint>
#include <span>

#include "web/page_bridge.h"

namespace web {

namespace {

// xterm.js is sized 80 x 25 and erases in the current background colour.
constexpr terminal::PresentOptions kPageDrawing{.utf8 = true, .backgroundColorErase = true};

}  // namespace

PageTerminal::PageTerminal(UnsavedChanges& changes) : FrontEnd(kPageDrawing), changes_(changes) {}

void PageTerminal::open() {
    if (open_) return;
    open_ = true;
    startShowing(terminal::kRows, terminal::kColumns);
}

void PageTerminal::release() noexcept {
    stopShowing();
    if (!open_) return;
    open_ = false;
    writeToPage("\x1b[?25l");
}

bool PageTerminal::pump(terminal::Wait wait) {
    if (wait != terminal::Wait::None && !waitForPageInput(-1)) return false;
    bool came = false;
    std::uint8_t bytes[4096];
    for (;;) {
        const PageInput input = takePageInput(bytes, sizeof bytes);
        // An empty piece that ends an event still counts, so endOfEvent() runs for it.
        if (input.length == 0 && !input.eventEnded) return came;
        came = true;
        // Ctrl+Z does nothing: a page has no job control.
        takeBytes(std::span(bytes, input.length));
        // One event ends the call; later ones are left for the next pump().
        if (input.eventEnded) {
            endOfEvent();
            return true;
        }
    }
}

void PageTerminal::send(std::string_view bytes) { writeToPage(bytes); }

void PageTerminal::beforeBlocking() { changes_.check(); }

}  // namespace web
