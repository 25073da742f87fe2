// The real terminal: a POSIX tty in raw mode, drawn by the presenter and read
// through the key decoder, with resize, suspend and terminating signals seen
// by the main loop through the signal relay. Waiting blocks in poll.
#pragma once

#include <termios.h>

#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "terminal/key_decoder.h"
#include "terminal/single_byte_codeset.h"
#include "terminal/terminal.h"
#include "terminal/text_screen.h"

namespace tty {

class SignalRelay;
class TerminalOutput;

// The terminal cannot be put into raw mode (or refused part of it): the game
// cannot run on it.
struct RawModeUnavailable : std::runtime_error {
    RawModeUnavailable() : std::runtime_error("raw mode unavailable") {}
};

class PosixTerminal final : public terminal::Terminal {
public:
    // `input` and `output` are the tty's descriptors; they stay the caller's.
    // `backgroundColorErase`: the terminal erases in the current background.
    // `singleByte`: the tables of a single-byte codeset, used when not `utf8`.
    PosixTerminal(int input, int output, bool utf8, bool backgroundColorErase = false,
                  std::optional<terminal::SingleByteCodeset> singleByte = std::nullopt);
    // Gives the terminal back if that has not happened yet.
    ~PosixTerminal() override;
    PosixTerminal(const PosixTerminal&) = delete;
    PosixTerminal& operator=(const PosixTerminal&) = delete;

    // Throws RawModeUnavailable where raw mode cannot be had.
    void open() override;
    void close(const terminal::TextScreen& finalScreen) override;
    void takeWaitingKeys(std::deque<terminal::Key>& keys) override;
    terminal::Key waitForKeyPress(const terminal::TextScreen& screen) override;
    void beep() override;

    // Gives the terminal back without drawing anything more. Idempotent.
    void release();
    // A terminating signal that came after the last wait, or 0.
    int lateSignal() const { return lateSignal_; }

private:
    void enterRawMode();
    void leaveRawMode();
    void readSize();
    // One poll of the input and the relay (-1 waits for ever); false when
    // nothing was ready.
    bool pump(int timeoutMs);
    void readInput();
    // Keys decoded: to the queue, or dropped while the game is not on view.
    void admit(std::deque<terminal::Key>& keys);
    // True when the terminal was left and entered again (a stop).
    bool handleSignals();
    // False where stopping is not allowed.
    bool suspend();
    // After a stop: on with the game once in the foreground.
    void resumeInForeground();
    void resume();
    [[noreturn]] void endBySignal(int signo);
    // The frame, then the bell if one is owed.
    void present(const terminal::TextScreen& screen);
    void draw(const terminal::TextScreen& screen);
    void ringOwedBell();
    // Waits while the terminal takes nothing, hearing signals meanwhile.
    void send(std::string_view bytes);

    const int input_;
    const int output_;
    const bool utf8_;
    const bool backgroundColorErase_;
    const std::optional<terminal::SingleByteCodeset> singleByte_;
    bool open_ = false;
    bool raw_ = false;
    int terminating_ = 0;           // the signal that is ending the game
    bool deferredSignals_ = false;  // seen during output, handled at the next wait
    termios saved_{};
    int rows_ = terminal::kRows;
    int columns_ = terminal::kColumns;

    terminal::KeyDecoder decoder_;
    std::deque<terminal::Key> decoded_;
    std::unique_ptr<SignalRelay> signals_;
    std::unique_ptr<TerminalOutput> writer_;
    std::optional<terminal::TextScreen> shown_;  // empty: the terminal's contents are unknown
    terminal::TextCursor shape_ = terminal::TextCursor::Hidden;  // the cursor shape last sent
    bool tooSmallShown_ = false;
    bool bellPending_ = false;
    int lateSignal_ = 0;
};

}  // namespace tty
