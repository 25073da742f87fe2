// The fixed texts and byte rewrites of the Windows console front end. Pure.
#pragma once

#include <string>
#include <string_view>

namespace windows {

// The presenter's frame for a console: each line feed (which the presenter
// sends to move straight down, never on the last row) as a cursor-down, which
// means the same on every console, also on one that returns the carriage
// with a line feed.
std::string forConsole(std::string_view frame);

// The one line (ended, UTF-8) for each reason the game cannot start, in the
// words the terminal version uses for its own.
std::string notConsoleRefusal();
std::string virtualTerminalRefusal();
std::string inputModeRefusal();
std::string failureLine(std::string_view what);

}  // namespace windows
