// Raw mode, output and input of the tty. Output is not post-processed (OPOST
// off): a line feed the presenter sends moves straight down, and the only ones
// that scroll are those that push the user's screen into the scrollback. Mode
// changes never wait for the output to drain, so a terminal that stopped
// reading cannot hold the game in them.
#include "tty/posix_terminal.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <system_error>

#include "terminal/window_sequences.h"
#include "tty/posix_calls.h"
#include "tty/signal_relay.h"
#include "tty/terminal_output.h"
#include "tty/terminal_sequences.h"

namespace tty {

namespace {

constexpr int kLeaveMs = 200;  // for the bytes that give the terminal back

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

PosixTerminal::PosixTerminal(int input, int output, const Traits& traits)
    : FrontEnd({.utf8 = traits.utf8,
                .backgroundColorErase = traits.family.erasesInBackground,
                .cursorShapes = traits.family.cursorShapes,
                .exactColours = traits.exactColours,
                .cursorColour = !traits.family.cursorColourReset.empty()},
               traits.utf8 ? std::nullopt : traits.singleByte),
      input_(input),
      output_(output),
      leave_(terminal::leaveSequence(cursorReset(traits.family))) {}

PosixTerminal::~PosixTerminal() { release(); }

void PosixTerminal::open() {
    if (open_) return;
    if (tcgetattr(input_, &saved_) != 0) throw RawModeUnavailable();
    deferredSignals_ = false;
    signals_ = std::make_unique<SignalRelay>(input_);
    writer_ = std::make_unique<TerminalOutput>(output_);
    enterRawMode();
    open_ = true;
    readSize();
    startShowing(rows_, columns_);
    send(terminal::enterSequence(rows_));
    cursorKeysAreNormal();
}

void PosixTerminal::release() noexcept {
    stopShowing();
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
    armCrashRestore(input_, writer_->fd(), saved_, leave_);
}

// Bounded: a terminal that stopped reading gets what it takes in a short while.
void PosixTerminal::leaveRawMode() {
    disarmCrashRestore();
    raw_ = false;
    if (!inForeground(input_)) return;  // stopped from outside: the shell has the terminal in its own modes
    writer_->writeBounded(leave_, kLeaveMs);
    setModes(input_, saved_);
    tcflush(input_, TCIFLUSH);  // keys meant for the game do not reach the shell
}

void PosixTerminal::readSize() { readWindowSize(output_, rows_, columns_); }

bool PosixTerminal::pump(terminal::Wait wait) {
    if (deferredSignals_) {
        deferredSignals_ = false;
        handleSignals();
        return true;
    }
    const int timeoutMs = wait == terminal::Wait::None        ? 0
                          : wait == terminal::Wait::QuietTime ? terminal::kQuietMs
                                                              : -1;
    pollfd fds[2] = {{input_, POLLIN, 0}, {signals_->wakeFd(), POLLIN, 0}};
    const int ready = poll(fds, 2, timeoutMs);
    if (ready < 0) {
        if (errno == EINTR) return true;  // the relay's byte is waiting
        throw std::system_error(errno, std::generic_category(), "poll");
    }
    if (ready == 0) return false;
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
    // Leaving raw mode for a stop drops what was typed behind the Ctrl+Z; the
    // rest of this read goes the same way.
    takeBytes(std::span(bytes, static_cast<std::size_t>(count)));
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
        windowChanged(rows_, columns_);
    }
    return reentered;
}

bool PosixTerminal::suspendByCtrlZ() { return suspend(); }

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
    windowChanged(rows_, columns_);
}

void PosixTerminal::send(std::string_view bytes) {
    if (endingBySignal()) return;
    const bool sent = writer_->write(bytes, signals_->wakeFd(), [this] {
        signals_->drainWakeups();
        if (const int signo = signals_->takeTermination()) endBySignal(signo);
        deferredSignals_ = true;  // a resize is drawn once the output flows again
    });
    if (!sent) throw terminal::OutputLost();
}

}  // namespace tty
