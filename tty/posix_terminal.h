// The POSIX tty as the game's terminal: raw mode, its bytes given to the
// shared front-end rules (terminal/front_end.h), with resize, suspend and
// terminating signals seen by the wait through the signal relay. Waiting
// blocks in poll.
#pragma once

#include <termios.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "terminal/front_end.h"
#include "terminal/single_byte_codeset.h"
#include "terminal/text_screen.h"
#include "tty/terminal_sequences.h"

namespace tty {

class SignalRelay;
class TerminalOutput;

// The terminal cannot be put into raw mode (or refused part of it): the game
// cannot run on it.
struct RawModeUnavailable : std::runtime_error {
    RawModeUnavailable() : std::runtime_error("raw mode unavailable") {}
};

class PosixTerminal final : public terminal::FrontEnd {
public:
    // What the terminal is known to do, from the locale and TERM.
    struct Traits {
        bool utf8 = true;
        TerminalFamily family{};
        bool exactColours = false;  // draws 24-bit colour
        // The tables of a single-byte codeset, used when not `utf8`.
        std::optional<terminal::SingleByteCodeset> singleByte = std::nullopt;
    };
    // `input` and `output` are the tty's descriptors; they stay the caller's.
    PosixTerminal(int input, int output, const Traits& traits);
    // Gives the terminal back if that has not happened yet.
    ~PosixTerminal() override;
    PosixTerminal(const PosixTerminal&) = delete;
    PosixTerminal& operator=(const PosixTerminal&) = delete;

    // Throws RawModeUnavailable where raw mode cannot be had.
    void open() override;

    void release() noexcept override;
    // A terminating signal that came after the last wait, or 0.
    int lateSignal() const { return lateSignal_; }

private:
    // One poll of the input and the relay; false when nothing was ready.
    bool pump(terminal::Wait wait) override;
    // Waits while the terminal takes nothing, hearing signals meanwhile.
    void send(std::string_view bytes) override;
    bool suspendByCtrlZ() override;

    void enterRawMode();
    void leaveRawMode();
    void readSize();
    void readInput();
    // True when the terminal was left and entered again (a stop).
    bool handleSignals();
    // False where stopping is not allowed.
    bool suspend();
    // After a stop: on with the game once in the foreground.
    void resumeInForeground();
    void resume();

    const int input_;
    const int output_;
    const std::string leave_;  // the bytes that give the terminal back
    bool open_ = false;
    bool raw_ = false;
    bool deferredSignals_ = false;  // seen during output, handled at the next wait
    termios saved_{};
    int rows_ = terminal::kRows;
    int columns_ = terminal::kColumns;

    std::unique_ptr<SignalRelay> signals_;
    std::unique_ptr<TerminalOutput> writer_;
    int lateSignal_ = 0;
};

}  // namespace tty
