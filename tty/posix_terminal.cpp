// Raw mode, output and input of the real terminal. Output is not post-processed
// (OPOST off): a line feed the presenter sends moves straight down, and the
// only ones that scroll are those that push the user's screen into the scrollback.
// Frames are drawn only when the game is about to block, so keys typed ahead
// are taken without a frame for each. Mode changes never wait for the output
// to drain, so a terminal that stopped reading cannot hold the game in them.
#include "tty/posix_terminal.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <system_error>

#include "terminal/presenter.h"
#include "terminal/window_sequences.h"
#include "tty/posix_calls.h"
#include "tty/signal_relay.h"
#include "tty/terminal_output.h"
#include "tty/terminal_sequences.h"

namespace tty {

namespace {

constexpr int kQuietMs = 25;                 // tells a lone Esc from the start of a sequence
constexpr std::uint8_t kSuspendByte = 0x1A;  // Ctrl+Z, which raw mode hands over as a byte
constexpr int kLeaveMs = 200;                // for the bytes that give the terminal back

bool setModes(int fd, const termios& modes) {
    for (;;) {
        if (tcsetattr(fd, TCSANOW, &modes) == 0) return true;
        if (errno != EINTR) return false;
    }
}

// tcsetattr succeeds when any of the changes was made.
bool isRaw(int fd) {
    termios now{};
    if (tcgetattr(fd, &now) != 0) return false;
    return (now.c_lflag & (ECHO | ECHONL | ICANON | ISIG | IEXTEN)) == 0 &&
           (now.c_iflag & (IXON | ICRNL | INLCR | IGNCR | ISTRIP)) == 0 && (now.c_oflag & OPOST) == 0 &&
           now.c_cc[VMIN] == 1 && now.c_cc[VTIME] == 0;
}

// Where job control does not reach the terminal (not the controlling one),
// the game counts as in the foreground.
bool inForeground(int fd) {
    const pid_t group = tcgetpgrp(fd);
    return group < 0 || group == getpgrp();
}

}  // namespace

PosixTerminal::PosixTerminal(int input, int output, bool utf8, bool backgroundColorErase,
                             std::optional<terminal::SingleByteCodeset> singleByte)
    : input_(input),
      output_(output),
      utf8_(utf8),
      backgroundColorErase_(backgroundColorErase),
      singleByte_(utf8 ? std::nullopt : std::move(singleByte)),
      decoder_(singleByte_ ? terminal::KeyDecoder(singleByte_->input) : terminal::KeyDecoder()) {}

PosixTerminal::~PosixTerminal() {
    try {
        release();
    } catch (...) {
    }
}

void PosixTerminal::open() {
    if (open_) return;
    if (tcgetattr(input_, &saved_) != 0) throw RawModeUnavailable();
    terminating_ = 0;
    deferredSignals_ = false;
    signals_ = std::make_unique<SignalRelay>(input_);
    writer_ = std::make_unique<TerminalOutput>(output_);
    enterRawMode();
    open_ = true;
    readSize();
    send(terminal::enterSequence(rows_));
    shown_.reset();
    tooSmallShown_ = false;
    bellPending_ = false;
}

void PosixTerminal::close(const terminal::TextScreen& finalScreen) {
    if (!open_) return;
    if (!terminating_) present(finalScreen);
    release();
}

void PosixTerminal::release() {
    if (open_) {
        open_ = false;
        if (raw_) leaveRawMode();
    }
    writer_.reset();
    if (signals_) {
        lateSignal_ = signals_->takeTermination();
        signals_.reset();
    }
}

void PosixTerminal::enterRawMode() {
    termios raw = saved_;
    makeRaw(raw);  // also ISIG, IXON and ICRNL off: Ctrl+C, Ctrl+Z, Ctrl+S and Enter come as bytes
    // TCSANOW keeps what was typed ahead.
    if (!setModes(input_, raw) || !isRaw(input_)) {
        setModes(input_, saved_);
        throw RawModeUnavailable();
    }
    raw_ = true;
    armCrashRestore(input_, writer_->fd(), saved_, terminal::leaveSequence());
}

// Bounded: a terminal that stopped reading gets what it takes in a short while.
void PosixTerminal::leaveRawMode() {
    disarmCrashRestore();
    raw_ = false;
    if (!inForeground(input_)) return;  // stopped from outside: the shell has the terminal in its own modes
    writer_->writeBounded(terminal::leaveSequence(), kLeaveMs);
    setModes(input_, saved_);
    tcflush(input_, TCIFLUSH);  // keys meant for the game do not reach the shell
}

void PosixTerminal::readSize() {
    readWindowSize(output_, rows_, columns_);
}

void PosixTerminal::takeWaitingKeys(std::deque<terminal::Key>& keys) {
    if (open_) {
        while (pump(0)) {
        }
        // A key whose bytes came before the wait began (a lone Esc above all) is
        // one of the waiting keys: give it its quiet time here, not inside the wait.
        while (decoder_.pending() && pump(kQuietMs)) {
        }
    }
    keys.insert(keys.end(), decoded_.begin(), decoded_.end());
    decoded_.clear();
}

terminal::Key PosixTerminal::waitForKeyPress(const terminal::TextScreen& screen) {
    if (!open_) throw std::logic_error("terminal not open");
    for (;;) {
        if (!decoded_.empty()) {
            const terminal::Key key = decoded_.front();
            decoded_.pop_front();
            return key;
        }
        while (decoded_.empty() && pump(0)) {
        }
        if (!decoded_.empty()) continue;
        present(screen);
        pump(decoder_.pending() ? kQuietMs : -1);
    }
}

// One bell for whatever was refused until the input has been read up to its
// end or the terminal draws: a paste of refused keys rings at most once a
// read, not once a key.
void PosixTerminal::beep() {
    if (open_) bellPending_ = true;
}

bool PosixTerminal::pump(int timeoutMs) {
    if (deferredSignals_) {
        deferredSignals_ = false;
        handleSignals();
        return true;
    }
    pollfd fds[2] = {{input_, POLLIN, 0}, {signals_->wakeFd(), POLLIN, 0}};
    const int ready = poll(fds, 2, timeoutMs);
    if (ready < 0) {
        if (errno == EINTR) return true;  // the relay's byte is waiting
        throw std::system_error(errno, std::generic_category(), "poll");
    }
    if (ready == 0) {
        ringOwedBell();
        if (timeoutMs > 0 && decoder_.pending()) {
            std::deque<terminal::Key> keys;
            decoder_.timeout(keys);
            admit(keys);
        }
        return false;
    }
    if (fds[1].revents != 0) {
        signals_->drainWakeups();
        // After a stop the input was flushed: poll again rather than block in read.
        if (handleSignals()) return true;
    }
    if (fds[0].revents & POLLNVAL) throw terminal::InputEnded();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) readInput();
    return true;
}

void PosixTerminal::readInput() {
    std::uint8_t bytes[4096];
    const ssize_t count = read(input_, bytes, sizeof bytes);
    if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (count <= 0) throw terminal::InputEnded();
    std::deque<terminal::Key> keys;
    for (ssize_t i = 0; i < count; ++i) {
        if (bytes[i] == kSuspendByte && !decoder_.pending()) {
            admit(keys);
            // Leaving raw mode dropped what was typed behind the Ctrl+Z; the
            // rest of this read goes the same way.
            if (suspend()) return;
            continue;
        }
        decoder_.feed(bytes[i], keys);
    }
    admit(keys);
}

void PosixTerminal::admit(std::deque<terminal::Key>& keys) {
    bool dropped = false;
    for (const terminal::Key& key : keys) {
        // While the request for a larger window is on view the player cannot
        // see what a key would do.
        if (terminal::gameFits(rows_, columns_) || key.code == terminal::KeyCode::CtrlC)
            decoded_.push_back(key);
        else
            dropped = true;
    }
    keys.clear();
    if (dropped) beep();
}

void PosixTerminal::endBySignal(int signo) {
    terminating_ = signo;
    throw terminal::TerminatedBySignal(signo);
}

bool PosixTerminal::handleSignals() {
    if (const int signo = signals_->takeTermination()) endBySignal(signo);
    bool reentered = false;
    if (signals_->takeStopRequest()) reentered = suspend();
    if (signals_->takeContinue()) {
        // Stopped by something else (SIGSTOP, SIGTTOU): the shell may have reset the modes.
        resumeInForeground();
        reentered = true;
    }
    if (signals_->takeResize()) {
        readSize();
        shown_.reset();
        tooSmallShown_ = false;
    }
    return reentered;
}

bool PosixTerminal::suspend() {
    if (!signals_->canStop()) return false;
    leaveRawMode();
    signals_->stopJob();
    resumeInForeground();
    return true;
}

// Continued in the background (bg, or kill %1 with its SIGTERM and SIGCONT),
// taking the terminal back would only get the game stopped by the terminal;
// a terminating signal that came meanwhile ends it at once.
void PosixTerminal::resumeInForeground() {
    for (;;) {
        signals_->takeContinue();
        if (const int signo = signals_->takeTermination()) endBySignal(signo);
        if (inForeground(input_)) break;
        if (!signals_->stopInBackground()) signals_->waitForSignal();
    }
    deferredSignals_ = true;  // what else came while stopped
    resume();
}

void PosixTerminal::resume() {
    enterRawMode();
    readSize();
    shown_.reset();
    tooSmallShown_ = false;
}

void PosixTerminal::present(const terminal::TextScreen& screen) {
    draw(screen);
    ringOwedBell();
}

void PosixTerminal::ringOwedBell() {
    if (!bellPending_) return;
    bellPending_ = false;
    send("\a");
}

void PosixTerminal::draw(const terminal::TextScreen& screen) {
    if (!terminal::gameFits(rows_, columns_)) {
        if (!tooSmallShown_) {
            send(terminal::tooSmallScreen(utf8_));
            tooSmallShown_ = true;
            shown_.reset();
        }
        return;
    }
    if (shown_ && *shown_ == screen) return;
    const terminal::PresentOptions options{utf8_, rows_, columns_, backgroundColorErase_,
                                 singleByte_ ? &singleByte_->output : nullptr};
    send(terminal::presentFrame(shown_ ? &*shown_ : nullptr, screen, options, &shape_));
    shown_ = screen;
}

void PosixTerminal::send(std::string_view bytes) {
    if (terminating_) return;
    writer_->write(bytes, signals_->wakeFd(), [this] {
        signals_->drainWakeups();
        if (const int signo = signals_->takeTermination()) endBySignal(signo);
        deferredSignals_ = true;  // a resize is drawn once the output flows again
    });
}

}  // namespace tty
