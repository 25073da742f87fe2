// The terminal on the web page, on the shared front-end rules
// (terminal/front_end.h): the game's presenter draws into xterm.js, and
// xterm.js's input comes one key event (or paste) at a time, each decoded
// whole, so no Esc waits for a quiet time. The screen is always 80 x 25;
// there are no signals, no suspend and no resize.
#pragma once

#include "terminal/front_end.h"
#include "terminal/text_screen.h"
#include "web/unsaved_changes.h"

namespace web {

class PageTerminal final : public terminal::FrontEnd {
public:
    explicit PageTerminal(UnsavedChanges& changes);

    void open() override;
    // The last screen stays on view, without a cursor to type at.
    void release() noexcept override;

private:
    // Takes the input that has come, waiting for some unless `wait` is None.
    bool pump(terminal::Wait wait) override;
    void send(std::string_view bytes) override;
    // The game may have changed: the page learns whether closing would lose it.
    void beforeBlocking() override;

    UnsavedChanges& changes_;
    bool open_ = false;
};

}  // namespace web
