// The fixed bytes a front end sends around the game's frames on a terminal or
// console: taking its window, giving it back, and the notice shown instead of
// the game while the window is too small. Pure, shared by the front ends.
#pragma once

#include <string>
#include <string_view>

#include "terminal/presenter.h"

namespace terminal {

// The game needs 80 columns; 24 rows show everything it writes (row 25 never is).
inline constexpr int kNeededRows = 24;
inline constexpr int kNeededColumns = 80;

bool gameFits(int rows, int columns);

// Moves what the user had on view into the scrollback (from the last row one
// line feed per row scrolls the whole screen away), hides the cursor and sets
// normal cursor-key mode (the terminal's own default, which the user's shell
// expects back too), so that the arrows come in one form on every terminal.
std::string enterSequence(int rows);

// Gives the terminal back: default colours, the cursor on a blank line below
// the game's 24 rows, shown in the user's own shape (and colour), which
// `cursorReset` gives back (empty: a terminal that ignores shapes gets
// none). Safe to send twice.
std::string leaveSequence(std::string_view cursorReset = "\x1b[0 q");

// The notice shown instead of the game while the window is too small for it:
// two short lines, so that a narrow window does not break a word.
struct TooSmallNotice {
    std::string_view first;
    std::string_view second;
};
// UTF-8, or ASCII where the terminal's character set is not known to hold more.
TooSmallNotice tooSmallNotice(bool utf8);
// The notice's bytes for a terminal: the screen cleared, then its lines in
// the terminal's character set as the presenter writes it, so a single-byte
// codeset gets the letters it has and stand-ins only for the rest.
std::string tooSmallScreen(const PresentOptions& options);
std::string tooSmallScreen(bool utf8);

}  // namespace terminal
