// The same frame sequence drawn by ncurses (wide-character build) for
// xterm-256color at 80 x 25 into a pipe, to count the bytes it sends.
#pragma once

#include <cstddef>
#include <vector>

#include "terminal/text_screen.h"

namespace bench {

struct CursesBytes {
    std::size_t setup = 0;              // newterm and colour set-up, before the first frame
    std::vector<std::size_t> perFrame;  // each frame's refresh
    std::size_t teardown = 0;           // endwin
    std::size_t total() const;
};

// `fair` gives ncurses what it needs to do its best: every blank's invisible
// foreground made equal to the colours around it, so that it neither flips
// between frames nor forces a colour change for nothing (a blank before or
// between characters takes the foreground of the character before it, or of
// the row's first; blanks behind the last character the window background's),
// the window background the game's blue under light magenta (bkgd), and
// scrolling and line insertion allowed (idlok). Without it: the frames as they
// are, no background, idlok off, as the benchmark first measured it.
CursesBytes ncursesBytes(const std::vector<terminal::TextScreen>& frames, bool fair);

}  // namespace bench
