// The same frame sequence drawn by ncurses (wide-character build) for
// xterm-256color at 80 x 25 into a pipe, to count the bytes it sends.
#pragma once

#include <cstddef>
#include <vector>

#include "terminal/text_screen.h"

namespace bench {

struct CursesBytes {
    std::size_t setup = 0;                // newterm and colour set-up, before the first frame
    std::vector<std::size_t> perFrame;    // each frame's refresh
    std::size_t teardown = 0;             // endwin
    std::size_t total() const;
};

// `lineEditing` lets ncurses scroll and insert or delete lines (idlok), its
// best effort; off is its default.
CursesBytes ncursesBytes(const std::vector<console::TextScreen>& frames, bool lineEditing);

}  // namespace bench
