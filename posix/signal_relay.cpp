// The handlers do only what is async-signal-safe: set a flag, write a byte,
// write prepared bytes, tcsetattr, raise. Fatal signals run on their own stack
// so a stack overflow still restores the terminal.
#include "posix/signal_relay.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "posix/posix_calls.h"

namespace console {

namespace {

// The order is the priority in takeTermination: with SIGINT and SIGTERM both flagged, the first
// call returns SIGINT and the next SIGTERM.
constexpr int kTerminating[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kRelayed[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH, SIGCONT};
constexpr int kFatal[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// One flag per relayed signal number (NSIG is not POSIX).
constexpr int kFlagCount = *std::max_element(std::begin(kRelayed), std::end(kRelayed)) + 1;

// SIGWINCH and SIGCONT get a handler even if ignored at start; the others stay ignored, as SIGHUP
// does under nohup.
bool keepsIgnored(int signo) { return signo != SIGWINCH && signo != SIGCONT; }

// Everything a handler can reach.
struct HandlerState {
    bool installed = false;
    int wakeRead = -1;
    int wakeWrite = -1;
    // Indexed by signal number, so on Linux x86, where SIGWINCH (28) is the highest, there are 29
    // entries.
    volatile std::sig_atomic_t arrived[kFlagCount] = {};

    volatile std::sig_atomic_t crashArmed = 0;
    int crashInput = -1;
    int crashOutput = -1;
    termios crashModes{};
    char crashBytes[128] = {};
    std::size_t crashLength = 0;
    std::terminate_handler previousTerminate = nullptr;

    alignas(16) char altStack[1 << 16] = {};
};

HandlerState handlerState;

// The flag goes up before the byte, so a loop woken by the pipe finds it. A failed write leaves
// the flag set, and errno is put back because the interrupted code may be about to read it.
void relaySignal(int signo) {
    const int savedErrno = errno;
    handlerState.arrived[signo] = 1;
    const char byte = static_cast<char>(signo);
    [[maybe_unused]] const ssize_t written = write(handlerState.wakeWrite, &byte, 1);
    errno = savedErrno;
}

void restoreAfterCrash() {
    if (!handlerState.crashArmed) return;
    // Disarmed first, so the SIGABRT that follows a std::terminate, or a second fault in here,
    // does not write the bytes again.
    handlerState.crashArmed = 0;
    const char* bytes = handlerState.crashBytes;
    std::size_t left = handlerState.crashLength;
    while (left > 0) {
        const ssize_t n = write(handlerState.crashOutput, bytes, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes += n;
        left -= static_cast<std::size_t>(n);
    }
    // Reached even when the write failed; TCSAFLUSH also drops unread input, so keys typed for the
    // game do not reach the shell.
    tcsetattr(handlerState.crashInput, TCSAFLUSH, &handlerState.crashModes);
}

// SA_NODEFER leaves the signal unblocked in here, so the raise takes effect before the handler
// returns and the process dies of the original signal.
void dieOfFatalSignal(int signo) {
    restoreAfterCrash();
    // SA_RESETHAND has put the default action back.
    raise(signo);
}

[[noreturn]] void terminateAfterRestoring() {
    restoreAfterCrash();
    if (handlerState.previousTerminate) handlerState.previousTerminate();
    std::abort();
}

struct sigaction action(void (*handler)(int), int flags) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    return sa;
}

}  // namespace

SignalRelay::SignalRelay() {
    if (handlerState.installed) throw std::logic_error("signal relay installed twice");
    int fds[2];
    if (!openNonBlockingPipe(fds)) throw std::system_error(errno, std::generic_category(), "pipe");
    handlerState.wakeRead = fds[0];
    handlerState.wakeWrite = fds[1];
    // Flags left by an earlier relay must go before the handlers can set new ones.
    for (int signo : kRelayed) handlerState.arrived[signo] = 0;
    handlerState.installed = true;

    sigset_t handled;
    sigemptyset(&handled);
    const struct sigaction relay = action(relaySignal, SA_RESTART);
    for (int signo : kRelayed) {
        struct sigaction old {};
        sigaction(signo, nullptr, &old);
        if (keepsIgnored(signo) && old.sa_handler == SIG_IGN) {
            if (signo == SIGTSTP) stopAllowed_ = false;
            continue;
        }
        sigaction(signo, &relay, &old);
        previous_.emplace_back(signo, old);
        sigaddset(&handled, signo);
    }

    stack_t stack{};
    stack.ss_sp = handlerState.altStack;
    stack.ss_size = sizeof handlerState.altStack;
    sigaltstack(&stack, &previousAltStack_);
    const struct sigaction fatal = action(dieOfFatalSignal, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
    for (int signo : kFatal) {
        struct sigaction old {};
        sigaction(signo, &fatal, &old);
        previous_.emplace_back(signo, old);
        sigaddset(&handled, signo);
    }
    handlerState.previousTerminate = std::set_terminate(terminateAfterRestoring);
    // Signals can start out blocked by an inherited mask. Unblocking comes last, so one already
    // pending meets its handler.
    sigprocmask(SIG_UNBLOCK, &handled, &previousMask_);
}

SignalRelay::~SignalRelay() {
    std::set_terminate(handlerState.previousTerminate);
    handlerState.previousTerminate = nullptr;
    // Handlers go before the pipe is closed and the alternate stack is given back, since they use
    // both.
    for (auto it = previous_.rbegin(); it != previous_.rend(); ++it) sigaction(it->first, &it->second, nullptr);
    sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
    sigaltstack(&previousAltStack_, nullptr);
    ::close(handlerState.wakeRead);
    ::close(handlerState.wakeWrite);
    handlerState.wakeRead = handlerState.wakeWrite = -1;
    handlerState.installed = false;
}

int SignalRelay::wakeFd() const { return handlerState.wakeRead; }

void SignalRelay::drainWakeups() {
    char bytes[64];
    // Ends when the pipe is empty, which relies on its read end not blocking. Drain before the
    // take calls: a signal arriving in between then leaves its byte for the next wait.
    while (read(handlerState.wakeRead, bytes, sizeof bytes) > 0) {
    }
}

namespace {
bool take(int signo) {
    if (!handlerState.arrived[signo]) return false;
    handlerState.arrived[signo] = 0;
    return true;
}
}  // namespace

int SignalRelay::takeTermination() {
    for (int signo : kTerminating)
        if (take(signo)) return signo;
    return 0;
}

bool SignalRelay::takeResize() { return take(SIGWINCH); }
bool SignalRelay::takeStopRequest() { return take(SIGTSTP); }
bool SignalRelay::takeContinue() { return take(SIGCONT); }

void SignalRelay::stopJob() {
    if (!stopAllowed_) return;
    const struct sigaction stop = action(SIG_DFL, 0);
    struct sigaction mine {};
    // With the relay still in place SIGTSTP would only set a flag, not stop the process.
    sigaction(SIGTSTP, &stop, &mine);
    // The whole process group, so a shell script that started the game stops too
    // and the interactive shell gets the terminal back. Returns after SIGCONT;
    // in an orphaned process group the kernel drops the signal.
    kill(0, SIGTSTP);
    sigaction(SIGTSTP, &mine, nullptr);
    take(SIGTSTP);
    // The resume has run the SIGCONT handler; clearing its flag keeps takeContinue from reporting
    // a resume the caller already knows of.
    take(SIGCONT);
}

void armCrashRestore(int inputFd, int outputFd, const termios& saved, std::string_view bytes) {
    // Disarmed while the fields change, so a fatal signal midway cannot use a half-filled set.
    handlerState.crashArmed = 0;
    handlerState.crashInput = inputFd;
    handlerState.crashOutput = outputFd;
    handlerState.crashModes = saved;
    // Longer sequences are cut: of 200 bytes the first 128 are kept.
    handlerState.crashLength = std::min(bytes.size(), sizeof handlerState.crashBytes);
    std::memcpy(handlerState.crashBytes, bytes.data(), handlerState.crashLength);
    handlerState.crashArmed = 1;
}

void disarmCrashRestore() { handlerState.crashArmed = 0; }

}  // namespace console
