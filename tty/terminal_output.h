// The game's writes to the terminal. They go through a file description of
// their own, opened again by the terminal's name in non-blocking mode, so a
// terminal that stops reading (frozen, a paused ssh session) holds the game
// only in a poll that also watches the signal relay; the description the user's
// shell shares stays as it is. Where the terminal cannot be opened again, the
// writes go to the given descriptor in small pieces, each after the terminal
// reported room.
#pragma once

#include <functional>
#include <string_view>

namespace tty {

class TerminalOutput {
public:
    explicit TerminalOutput(int fd);
    ~TerminalOutput();
    TerminalOutput(const TerminalOutput&) = delete;
    TerminalOutput& operator=(const TerminalOutput&) = delete;

    // Where the bytes go, for the restore after a crash.
    int fd() const { return fd_; }

    // Writes all of `bytes`; false when the terminal went away or refused
    // them. While it takes nothing, waits for room and for `wakeFd`, and calls
    // `onWake` whenever `wakeFd` is readable; `onWake` may throw to give up.
    bool write(std::string_view bytes, int wakeFd, const std::function<void()>& onWake);
    // Writes what the terminal takes within `timeoutMs`. Never throws.
    void writeBounded(std::string_view bytes, int timeoutMs) noexcept;

private:
    // Bytes written, 0 when the terminal had no room, -1 when it went away.
    long writeSome(std::string_view bytes) noexcept;

    int own_ = -1;
    int fd_;
};

}  // namespace tty
