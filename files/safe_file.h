// The two file operations of the saved games, made safe for the player's data:
// a replace that keeps the old content until the new one can be had whole, and
// a reader that opens only regular files and never blocks. Each platform has
// its own (files/posix_safe_file.cpp, files/windows_safe_file.cpp); each says
// why it failed.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "files/failure.h"
#include "files/unique_fd.h"

namespace files {

// Puts `bytes` into the file at the real target of `path` (symbolic links
// followed where the kernel would follow them). As a rule a new file is
// written beside it, synced and renamed over it; where that would not keep the
// file what it was (it has other names, its owner or its extended attributes
// cannot be given to a new file) or the folder may not be written, the old
// file is rewritten in place under a lock (files/posix_in_place_write.h). A new
// file gets 0666 less the umask, an existing one keeps its mode, owner and
// extended attributes (ACLs included). A failed save leaves the old file as it
// was and no temporary file; the temporary files of saves that died in the
// folder are removed first. A target that exists and is not a regular file,
// or that could not be opened for writing (read-only), fails, and so does a
// name the folder's file system would change into another (BadName).
Outcome replaceFile(const std::string& path, std::string_view bytes);

// A regular file open for reading. Anything else (a folder, a pipe, a device)
// is refused before it is read from, so opening never blocks.
class InputFile {
public:
    static Result<InputFile> open(const std::string& path);
    // Up to buffer.size() bytes; 0 at the end.
    Result<std::size_t> read(std::span<char> buffer);

private:
    explicit InputFile(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_;
};

}  // namespace files
