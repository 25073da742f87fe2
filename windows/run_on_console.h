// The program in a Windows console: refuses (one line, status 1) where there
// is no console, runs `run` on it (drawn cell by cell where it lacks
// virtual-terminal processing), and puts the console's modes and code page
// back on every way out.
#pragma once

#include <functional>

#include "terminal/terminal.h"
#include "windows/console_terminal.h"

namespace windows {

// The status of a game the console's end (its window closed, a logoff, a
// shutdown) ended: the one Windows gives a console program it ends.
inline constexpr int kEndedWithConsoleStatus = static_cast<int>(0xC000013AU);

int runOnConsole(const std::function<int(terminal::Terminal&)>& run, SequenceRequest request = SequenceRequest::Ask);

}  // namespace windows
