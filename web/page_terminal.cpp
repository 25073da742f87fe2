// The same waiting rules as the real terminal: frames are drawn only when the
// game is about to block, and a sequence left unfinished gets the decoder's
// quiet time before it counts as a lone Esc.
#include "web/page_terminal.h"

#include <cstdint>
#include <stdexcept>

#include "terminal/presenter.h"
#include "web/page_bridge.h"

namespace web {

namespace {

constexpr int kQuietMs = 25;
constexpr std::uint8_t kSuspendByte = 0x1A;  // Ctrl+Z: a page has no job control, so it does nothing
constexpr int kWaitForEver = -1;

// xterm.js is sized 80 x 25 and erases in the current background colour.
constexpr terminal::PresentOptions kPageScreen{true, terminal::kRows, terminal::kColumns, true};

}  // namespace

void PageTerminal::open() {
    if (open_) return;
    open_ = true;
    shown_.reset();
    shape_ = terminal::TextCursor::Hidden;
}

void PageTerminal::close(const terminal::TextScreen& finalScreen) {
    if (!open_) return;
    present(finalScreen);
    writeToPage("\x1b[?25l");  // the last screen stays on view, without a cursor to type at
    open_ = false;
}

void PageTerminal::takeWaitingKeys(std::deque<terminal::Key>& keys) {
    if (open_) {
        while (readInput()) {
        }
        // A key whose bytes came before the wait (a lone Esc) is one of the waiting keys.
        while (decoder_.pending()) await(kQuietMs);
    }
    keys.insert(keys.end(), decoded_.begin(), decoded_.end());
    decoded_.clear();
}

terminal::Key PageTerminal::waitForKeyPress(const terminal::TextScreen& screen) {
    if (!open_) throw std::logic_error("terminal not open");
    for (;;) {
        if (!decoded_.empty()) {
            const terminal::Key key = decoded_.front();
            decoded_.pop_front();
            return key;
        }
        if (readInput()) continue;
        changes_.check();
        present(screen);
        await(decoder_.pending() ? kQuietMs : kWaitForEver);
    }
}

// xterm.js's bell event flashes the page: the bells rung between two frames
// (a long paste refused key by key) flash it once, with the frame.
void PageTerminal::beep() {
    if (open_) bellPending_ = true;
}

bool PageTerminal::readInput() {
    std::uint8_t bytes[4096];
    const std::size_t count = takePageInput(bytes, sizeof bytes);
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] == kSuspendByte && !decoder_.pending()) continue;
        decoder_.feed(bytes[i], decoded_);
    }
    return count > 0;
}

void PageTerminal::await(int timeoutMs) {
    if (waitForPageInput(timeoutMs)) {
        readInput();
    } else if (decoder_.pending()) {
        decoder_.timeout(decoded_);
    }
}

void PageTerminal::present(const terminal::TextScreen& screen) {
    if (bellPending_) {
        bellPending_ = false;
        writeToPage("\a");
    }
    if (shown_ && *shown_ == screen) return;
    writeToPage(terminal::presentFrame(shown_ ? &*shown_ : nullptr, screen, kPageScreen, &shape_));
    shown_ = screen;
}

}  // namespace web
