// A saved game in a file: the save and load commands' work over the file layer
// (files/safe_file.h), which replaces a file safely and reads one without
// blocking. Each says why it failed: the file layer's reason, or the format's.
#pragma once

#include <string>

#include "files/failure.h"
#include "state/game_state.h"

namespace savegame {

// Done, or why not.
struct Outcome {
    files::Failure file = files::Failure::None;  // the file layer's reason; else
    int failedItem = 0;                          // the item (1-12) the format could not read or write
    explicit operator bool() const { return file == files::Failure::None && failedItem == 0; }
};

// Puts the saved-game line of `state` at `path`. A place name the line would
// not read back as written (one holding a double quote or the end-of-file
// byte, from an odd file) fails at its item and leaves the file alone.
Outcome saveToFile(const std::string& path, const state::GameState& state);

// Reads the twelve items from the regular file at `path` into `state`, which
// changes only when all twelve were read.
Outcome loadFromFile(const std::string& path, state::GameState& state);

}  // namespace savegame
