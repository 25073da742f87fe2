// Raw mode, output and input of the real terminal. Output is not post-processed
// (OPOST off): a line feed the presenter sends moves straight down, and the
// only ones that scroll are those that push the user's screen into the scrollback.
// Frames are drawn only when the game is about to block, so keys typed ahead
// are taken without a frame for each.
#include "posix/posix_terminal.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <system_error>

#include "posix/posix_calls.h"
#include "posix/signal_relay.h"
#include "posix/terminal_sequences.h"
#include "terminal/presenter.h"

namespace console {

namespace {

constexpr int kQuietMs = 25;                 // tells a lone Esc from the start of a sequence
constexpr std::uint8_t kSuspendByte = 0x1A;  // Ctrl+Z, which raw mode hands over as a byte

void setModes(int fd, const termios& modes, int when) {
    while (tcsetattr(fd, when, &modes) != 0 && errno == EINTR) {
    }
}

}  // namespace

PosixTerminal::PosixTerminal(int input, int output, bool utf8, bool backgroundColorErase,
                             std::optional<SingleByteCodeset> singleByte)
    : input_(input),
      output_(output),
      utf8_(utf8),
      backgroundColorErase_(backgroundColorErase),
      singleByte_(utf8 ? std::nullopt : std::move(singleByte)),
      decoder_(singleByte_ ? KeyDecoder(singleByte_->input) : KeyDecoder()) {}

PosixTerminal::~PosixTerminal() {
    try {
        release();
    } catch (...) {
    }
}

void PosixTerminal::open() {
    if (open_) return;
    if (tcgetattr(input_, &saved_) != 0) throw std::system_error(errno, std::generic_category(), "tcgetattr");
    signals_ = std::make_unique<SignalRelay>();
    enterRawMode();
    open_ = true;
    readSize();
    send(enterSequence(rows_));
    shown_.reset();
    tooSmallShown_ = false;
}

void PosixTerminal::close(const TextScreen& finalScreen) {
    if (!open_) return;
    present(finalScreen);
    release();
}

void PosixTerminal::release() {
    if (open_) {
        open_ = false;
        leaveRawMode();
    }
    if (signals_) {
        lateSignal_ = signals_->takeTermination();
        signals_.reset();
    }
}

void PosixTerminal::enterRawMode() {
    termios raw = saved_;
    makeRaw(raw);  // also ISIG, IXON and ICRNL off: Ctrl+C, Ctrl+Z, Ctrl+S and Enter come as bytes
    setModes(input_, raw, TCSADRAIN);  // keeps what was typed ahead
    armCrashRestore(input_, output_, saved_, leaveSequence());
}

void PosixTerminal::leaveRawMode() {
    disarmCrashRestore();
    send(leaveSequence());
    setModes(input_, saved_, TCSAFLUSH);  // keys meant for the game do not reach the shell
}

void PosixTerminal::readSize() {
    readWindowSize(output_, rows_, columns_);
}

void PosixTerminal::takeWaitingKeys(std::deque<Key>& keys) {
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

Key PosixTerminal::waitForKeyPress(const TextScreen& screen) {
    if (!open_) throw std::logic_error("terminal not open");
    for (;;) {
        if (!decoded_.empty()) {
            const Key key = decoded_.front();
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

void PosixTerminal::beep() {
    if (open_) send("\a");
}

bool PosixTerminal::pump(int timeoutMs) {
    pollfd fds[2] = {{input_, POLLIN, 0}, {signals_->wakeFd(), POLLIN, 0}};
    const int ready = poll(fds, 2, timeoutMs);
    if (ready < 0) {
        if (errno == EINTR) return true;  // the relay's byte is waiting
        throw std::system_error(errno, std::generic_category(), "poll");
    }
    if (ready == 0) {
        if (timeoutMs > 0 && decoder_.pending()) decoder_.timeout(decoded_);
        return false;
    }
    if (fds[1].revents != 0) {
        signals_->drainWakeups();
        // After a stop the input was flushed: poll again rather than block in read.
        if (handleSignals()) return true;
    }
    if (fds[0].revents & POLLNVAL) throw InputEnded();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) readInput();
    return true;
}

void PosixTerminal::readInput() {
    std::uint8_t bytes[4096];
    const ssize_t count = read(input_, bytes, sizeof bytes);
    if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (count <= 0) throw InputEnded();
    for (ssize_t i = 0; i < count; ++i) {
        if (bytes[i] == kSuspendByte && !decoder_.pending()) {
            suspend();
            continue;
        }
        decoder_.feed(bytes[i], decoded_);
    }
}

bool PosixTerminal::handleSignals() {
    if (const int signo = signals_->takeTermination()) throw TerminatedBySignal(signo);
    bool reentered = false;
    if (signals_->takeStopRequest()) {
        suspend();
        reentered = true;
    }
    if (signals_->takeContinue()) {
        // Stopped by something else (SIGSTOP, SIGTTOU): the shell may have reset the modes.
        resume();
        reentered = true;
    }
    if (signals_->takeResize()) {
        readSize();
        shown_.reset();
        tooSmallShown_ = false;
    }
    return reentered;
}

void PosixTerminal::suspend() {
    if (!signals_->canStop()) return;
    leaveRawMode();
    signals_->stopJob();
    resume();
}

void PosixTerminal::resume() {
    enterRawMode();
    readSize();
    shown_.reset();
    tooSmallShown_ = false;
}

void PosixTerminal::present(const TextScreen& screen) {
    if (!gameFits(rows_, columns_)) {
        if (!tooSmallShown_) {
            send(tooSmallScreen(utf8_));
            tooSmallShown_ = true;
            shown_.reset();
        }
        return;
    }
    if (shown_ && *shown_ == screen) return;
    const PresentOptions options{utf8_, rows_, columns_, backgroundColorErase_,
                                 singleByte_ ? &singleByte_->output : nullptr};
    send(presentFrame(shown_ ? &*shown_ : nullptr, screen, options, &shape_));
    shown_ = screen;
}

void PosixTerminal::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(output_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd out{output_, POLLOUT, 0};
            poll(&out, 1, -1);
        } else {
            return;  // the terminal went away; reading will tell
        }
    }
}

}  // namespace console
