// estranzo.exe's work after the system has started it: the arguments, the
// console, the game and the way out. Its one caller besides wmain is the test
// program that plays it on a console taking no sequences.
#pragma once

#include <span>

#include "windows/console_terminal.h"

namespace winapp {

// `arguments` leaves out the program's name; the result is the exit status.
int runProgram(std::span<wchar_t* const> arguments, windows::SequenceRequest request);

}  // namespace winapp
