// The game's own ways out (the end entry, bankruptcy, *Break* at a prompt)
// unwind to the top with this; the console is then closed and the exit status is 0.
#pragma once

namespace console {

struct EndOfProgram {};

}  // namespace console
