// The process around the game on the real terminal.
#pragma once

#include <functional>

#include "terminal/terminal.h"

namespace tty {

// The program on the real terminal: refuses (one line on stderr, status 1)
// where there is none or it cannot be put into raw mode, runs `run` on it,
// and gives the terminal back on every way out. After a terminating signal
// the process dies of that signal.
int runOnPosixTerminal(const std::function<int(terminal::Terminal&)>& run);

}  // namespace tty
