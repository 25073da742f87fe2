// What the console needs of a terminal: show a frame, hand over key presses,
// beep. The front ends (a POSIX tty, a Windows console, a web page) implement
// it through terminal::FrontEnd (terminal/front_end.h), which holds the rules
// they share; tests use a scripted one.
#pragma once

#include <deque>

#include "terminal/key.h"
#include "terminal/text_screen.h"
#include "terminal/ways_out.h"

namespace terminal {

class Terminal {
public:
    virtual ~Terminal() = default;

    // Puts the terminal into the game's mode; the screen is shown from then on.
    virtual void open() = 0;
    // Shows the final screen (what was drawn since the last wait, e.g. the typed
    // "10" or "*Break*"), leaves it on view and gives the terminal back as it was.
    virtual void close(const TextScreen& finalScreen) = 0;

    // Appends to `keys` every key that has already arrived, without waiting.
    virtual void takeWaitingKeys(std::deque<Key>& keys) = 0;
    // Shows `screen` (if anything changed) and blocks until the next key press.
    // Throws InputEnded, OutputLost or TerminatedBySignal.
    virtual Key waitForKeyPress(const TextScreen& screen) = 0;

    virtual void beep() = 0;
};

}  // namespace terminal
