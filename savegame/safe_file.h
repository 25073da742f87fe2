// The two file operations of the saved games, made safe for the player's data:
// a replace that keeps the old content until the new one can be had whole, and
// a reader that opens only regular files and never blocks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "savegame/byte_source.h"
#include "savegame/unique_fd.h"

namespace savegame {

// Puts `bytes` into the file at the real target of `path` (symbolic links
// followed where the kernel would follow them). As a rule a new file is
// written beside it, synced and renamed over it; where that would not keep the
// file what it was (it has other names, its owner or its extended attributes
// cannot be given to a new file) or the folder may not be written, the old
// file is rewritten in place under a lock (savegame/in_place_write.h). A new
// file gets 0666 less the umask, an existing one keeps its mode, owner and
// extended attributes (ACLs included). A failed save leaves the old file as it
// was and no temporary file. A target that exists and is not a regular file,
// or that could not be opened for writing (read-only), fails.
bool replaceFile(const std::string& path, std::string_view bytes);

// A regular file open for reading. Anything else (a folder, a pipe, a device)
// is refused before it is read from, so opening never blocks.
class InputFile : public ByteSource {
public:
    static std::optional<InputFile> open(const std::string& path);
    std::optional<std::size_t> read(std::span<char> buffer) override;

private:
    explicit InputFile(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_;
};

}  // namespace savegame
