// The fixed texts of the Windows console front end.
#pragma once

#include <string>
#include <string_view>

namespace windows {

// The one line (ended, UTF-8) for each reason the game cannot start, in the
// words the terminal version uses for its own.
std::string notConsoleRefusal();
std::string inputModeRefusal();
std::string failureLine(std::string_view what);

}  // namespace windows
