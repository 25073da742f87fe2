// The four ways out of the game. Each is an exception that unwinds to the
// top, so every screen and prompt in between is left as it stands and every
// resource on the way gives itself back.
#pragma once

#include <stdexcept>

namespace terminal {

// The game's own end: main-menu entry 10, bankruptcy, *Break* at a prompt.
// runGame closes the console and returns 0.
struct EndOfProgram {};

// Input ended (end of file, a read error, the terminal went away): the game
// ends as its own end entry does.
struct InputEnded : std::runtime_error {
    InputEnded() : std::runtime_error("input ended") {}
};

// The terminal takes no more output (it went away, a write failed): the
// game ends as at the end of input, and nothing more is drawn.
struct OutputLost : std::runtime_error {
    OutputLost() : std::runtime_error("output lost") {}
};

// A terminating signal arrived; the front end restores the terminal and
// dies of the signal.
struct TerminatedBySignal : std::runtime_error {
    explicit TerminatedBySignal(int signo) : std::runtime_error("terminated by signal"), signal(signo) {}
    int signal;
};

}  // namespace terminal
