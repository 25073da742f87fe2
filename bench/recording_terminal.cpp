// The recording terminal. Bytes go through a real pipe so that the CPU time
// includes the write a real terminal costs; the pipe is emptied outside the
// timed part.
#include "bench/recording_terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <stdexcept>

#include "terminal/window_sequences.h"
#include "tty/terminal_sequences.h"

namespace bench {

// Time spent blocked or given to other threads is not counted, unlike with monotonicNanos.
std::int64_t threadCpuNanos() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

namespace {

// What the program in the pseudo-terminal is told: TERM=xterm-256color, no
// COLORTERM, no emulator of its own.
const tty::TerminalEnvironment kPtyEnvironment = tty::terminalEnvironment("xterm-256color", nullptr, nullptr, nullptr);

}  // namespace

// The options come from the terminal tables of the game's own code, so both runs present alike.
// Fields not set here, such as the screen size, keep their defaults.
terminal::PresentOptions ptyPresentOptions() {
    const tty::TerminalFamily& family = tty::terminalFamily(kPtyEnvironment);
    terminal::PresentOptions options;
    options.backgroundColorErase = family.erasesInBackground;
    options.cursorShapes = family.cursorShapes;
    options.exactColours = tty::drawsExactColours(kPtyEnvironment);
    options.cursorColour = !family.cursorColourReset.empty();
    return options;
}

RecordingTerminal::RecordingTerminal(const KeyScript& script, bool keepFrames, PresentFunction present)
    : script_(script), keepFrames_(keepFrames), present_(present) {
    if (pipe2(pipe_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    // The reading end must not block, or the emptying loop in waitForKeyPress would wait for ever
    // once the pipe is empty.
    fcntl(pipe_[0], F_SETFL, O_NONBLOCK);
    // The same thread writes and later empties the pipe, so a frame has to fit into it whole; 1 <<
    // 20 asks for 1 MiB.
    fcntl(pipe_[1], F_SETPIPE_SZ, 1 << 20);
    output.emplace_back();
}

RecordingTerminal::~RecordingTerminal() {
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void RecordingTerminal::send(std::string_view bytes) {
    pending_ += bytes;
    while (!bytes.empty()) {
        const ssize_t n = ::write(pipe_[1], bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("write to the pipe");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void RecordingTerminal::open() { send(terminal::enterSequence(options_.terminalRows)); }

void RecordingTerminal::close(const terminal::TextScreen& finalScreen) {
    // Without a screen shown before, the presenter gets a null pointer and has nothing to compare
    // with.
    send(present_(shown_ ? &*shown_ : nullptr, finalScreen, options_, &shape_));
    send(terminal::leaveSequence(tty::cursorReset(tty::terminalFamily(kPtyEnvironment))));
    output.back() += pending_;
    pending_.clear();
    if (keepFrames_) frames.push_back(finalScreen);
}

void RecordingTerminal::takeWaitingKeys(std::deque<terminal::Key>&) {
    // The next key is sent only once the game waits for it.
}

// An entry that yields no key is passed over and the next one is fed. The timeout settles bytes
// the decoder still holds back, such as a lone Esc, without real waiting.
terminal::Key RecordingTerminal::decodeNext() {
    while (decoded_.empty()) {
        if (next_ == script_.size()) throw terminal::InputEnded();
        for (char byte : script_.keys()[next_]) decoder_.feed(static_cast<std::uint8_t>(byte), decoded_);
        if (decoder_.pending()) decoder_.timeout(decoded_);
        ++next_;
        if (decoded_.size() > 1) throw std::logic_error("a script entry that is more than one key");
    }
    const terminal::Key key = decoded_.front();
    decoded_.pop_front();
    return key;
}

terminal::Key RecordingTerminal::waitForKeyPress(const terminal::TextScreen& screen) {
    send(present_(shown_ ? &*shown_ : nullptr, screen, options_, &shape_));
    const std::int64_t end = threadCpuNanos();
    // At the first wait no key has been handed over yet, so there is no start time to subtract
    // from.
    if (next_ > 0) cpuNanos.push_back(end - keyStart_);

    // Untimed: the record, and emptying the pipe.
    shown_ = screen;
    if (keepFrames_) frames.push_back(screen);
    output.back() += pending_;
    pending_.clear();
    char sink[1 << 16];
    while (::read(pipe_[0], sink, sizeof sink) > 0) {
    }

    // The new entry is opened before the script's end is tested, so what close() sends after
    // InputEnded does not mix with the last key's bytes.
    output.emplace_back();
    if (next_ == script_.size()) throw terminal::InputEnded();
    // The clock starts after the bookkeeping, so decoding the key counts and copying the frame
    // does not.
    keyStart_ = threadCpuNanos();
    return decodeNext();
}

void RecordingTerminal::beep() {
    ++beeps;
    send("\a");
}

}  // namespace bench
