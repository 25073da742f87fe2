// The two file operations of the saved games, made safe for the player's data:
// a replace that keeps the old content until the new one can be had whole, and
// a reader that opens only regular files and never blocks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "savegame/byte_source.h"

namespace savegame {

// An open file descriptor, closed when it goes.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now; false when the close reported an error.
    bool reset();

private:
    int fd_ = -1;
};

// Puts `bytes` into the file at the real target of `path` (symbolic links
// followed where the kernel would follow them). As a rule a new file is
// written beside it, synced and renamed over it; where that would not keep the
// file what it was (it has other names, its owner cannot be kept) or the
// folder may not be written, the old file is rewritten in place, its space
// reserved first. A new file gets 0666 less the umask, an existing one keeps
// its mode and owner. On a failure before the rename or the first in-place
// write the old file is as it was, and no temporary file is left. A target
// that exists and is not a regular file, or that could not be opened for
// writing (read-only), fails.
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
