// The old file rewritten where it stands, for the saves a rename would change
// (other hard links, an owner or attributes a new file cannot have, a folder
// that may not be written).
#pragma once

#include <string_view>

#include "files/failure.h"
#include "files/unique_fd.h"

namespace files {

// `file` is the old file, open for reading and writing. Under an exclusive
// lock (another game saving it meanwhile waits a moment, then fails): the
// space reserved, the new bytes written from the start, synced, the file cut
// to their length and synced. A kill at any step leaves either the old bytes
// with nothing but zero bytes or the new line's tail behind the old line end,
// or the new line with nothing but old bytes behind its line end, so the
// reader always finds one whole game. A failure (no lock: Busy; no room:
// NoSpace; a write error) puts the old bytes and length back.
Outcome writeInPlace(UniqueFd file, std::string_view bytes);

// A file longer than this is no saved game, and what a failed rewrite would
// have to put back is kept in memory: such a file is not written in place.
inline constexpr long long kMaxInPlaceBytes = 1 << 20;

}  // namespace files
