// The saved-game file: one line of twelve comma-separated items (ten numbers,
// the place name in double quotes, the wages per turn), code page 852, CR LF.
// The format stays as it is: no item is added, removed or moved, so every
// game saved so far keeps loading.
// The writer and the reader are pure over bytes; the file layer below them
// replaces a file safely and reads one without blocking or unbounded memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "savegame/byte_source.h"
#include "state/game_state.h"

namespace savegame {

inline constexpr int kItemCount = 12;
// An item longer than this fails the read: no real game comes near it, and
// it keeps what a load holds in memory small whatever the file is.
inline constexpr std::size_t kMaxItemBytes = 32767;

// The line of the twelve saved fields of `state`, line end included.
std::string writeSavedGame(const state::GameState& state);

struct ReadResult {
    // `current` with the twelve items stored, when all twelve could be read;
    // the fields that are not saved keep their values.
    std::optional<state::GameState> state;
    int failedItem = 0;  // otherwise the item (1-12) the read failed at
};

// Reads the twelve items from the start of the bytes. Nothing is stored into
// the caller's state: it takes the result only when the whole read succeeds.
ReadResult readSavedGame(ByteSource& source, const state::GameState& current);
ReadResult readSavedGame(std::string_view bytes, const state::GameState& current);

}  // namespace savegame
