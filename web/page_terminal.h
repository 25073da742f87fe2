// The terminal on the web page: the game's presenter draws into xterm.js and
// xterm.js's input goes through the game's key decoder, so the page and the
// real terminal share every rule of drawing and of keys. The screen is
// always 80 x 25; there are no signals, no suspend and no resize.
#pragma once

#include <deque>
#include <optional>

#include "terminal/key_decoder.h"
#include "terminal/terminal.h"
#include "terminal/text_screen.h"
#include "web/unsaved_changes.h"

namespace web {

class PageTerminal final : public terminal::Terminal {
public:
    explicit PageTerminal(UnsavedChanges& changes) : changes_(changes) {}

    void open() override;
    void close(const terminal::TextScreen& finalScreen) override;
    void takeWaitingKeys(std::deque<terminal::Key>& keys) override;
    terminal::Key waitForKeyPress(const terminal::TextScreen& screen) override;
    void beep() override;

private:
    // Decodes the input that has already come; false when there was none.
    bool readInput();
    // Waits for input at most `timeoutMs` (-1: for ever); a quiet time that
    // passes ends a pending sequence (a lone Esc).
    void await(int timeoutMs);
    void present(const terminal::TextScreen& screen);

    UnsavedChanges& changes_;  // checked at every wait, when the game may have changed
    bool open_ = false;
    bool bellPending_ = false;
    terminal::KeyDecoder decoder_;
    std::deque<terminal::Key> decoded_;
    std::optional<terminal::TextScreen> shown_;  // empty: xterm.js's contents are unknown
    terminal::TextCursor shape_ = terminal::TextCursor::Hidden;  // the cursor shape last sent (Hidden: unknown)
};

}  // namespace web
