// The handlers do only what is async-signal-safe: set a flag, write a byte,
// write prepared bytes, tcgetpgrp, tcsetattr, tcflush, raise. Fatal signals
// run on their own stack so a stack overflow still restores the terminal.
#include "tty/signal_relay.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "tty/posix_calls.h"
#include "tty/signal_lists.h"

namespace tty {

namespace {

// One flag per signal number up to the largest relayed one (NSIG is not POSIX);
// the real-time signals, numbered above them, share one slot for the number.
constexpr int kFlagCount =
    largestSignalNumber(kTerminalStopSignals,
                        largestSignalNumber(kJobControlSignals, largestSignalNumber(kTerminatingSignals))) +
    1;

bool isRealTime(int signo) {
#if defined(SIGRTMIN) && defined(SIGRTMAX)
    return signo >= SIGRTMIN && signo <= SIGRTMAX;
#else
    (void)signo;
    return false;
#endif
}

// Everything a handler can reach.
struct HandlerState {
    bool installed = false;
    int terminal = -1;  // whose foreground process group tells where a stop came from
    int wakeRead = -1;
    int wakeWrite = -1;
    volatile std::sig_atomic_t arrived[kFlagCount] = {};
    volatile std::sig_atomic_t realTimeArrived = 0;  // its number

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

void relaySignal(int signo) {
    const int savedErrno = errno;
    if (signo < kFlagCount)
        handlerState.arrived[signo] = 1;
    else
        handlerState.realTimeArrived = signo;
    const char byte = static_cast<char>(signo);
    [[maybe_unused]] const ssize_t written = write(handlerState.wakeWrite, &byte, 1);
    errno = savedErrno;
}

// SIGTTIN and SIGTTOU. From outside while the game has the terminal, a stop
// request. Sent by the terminal because the game touched it from the
// background, the stop it means, at once: relayed, the call that touched the
// terminal would be made again and again (SA_RESTART), each time bringing the
// signal back. Continued, that call is made again, and succeeds once the game
// is in the foreground.
void relayTerminalStop(int signo) {
    const int savedErrno = errno;
    const pid_t foreground = tcgetpgrp(handlerState.terminal);
    if (foreground >= 0 && foreground != getpgrp())
        raise(SIGSTOP);
    else
        relaySignal(signo);
    errno = savedErrno;
}

// Bounded: the output is written once as far as the terminal takes it (the
// game's own description of it does not block), the modes are set without
// waiting for the output to drain.
void restoreAfterCrash() {
    if (!handlerState.crashArmed) return;
    handlerState.crashArmed = 0;
    const pid_t foreground = tcgetpgrp(handlerState.crashInput);
    if (foreground >= 0 && foreground != getpgrp()) return;
    const char* bytes = handlerState.crashBytes;
    std::size_t left = handlerState.crashLength;
    while (left > 0) {
        const ssize_t n = write(handlerState.crashOutput, bytes, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes += n;
        left -= static_cast<std::size_t>(n);
    }
    tcsetattr(handlerState.crashInput, TCSANOW, &handlerState.crashModes);
    tcflush(handlerState.crashInput, TCIFLUSH);
}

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

void check(int result, const char* what) {
    if (result != 0) throw std::system_error(errno, std::generic_category(), what);
}

bool take(int signo) {
    if (!handlerState.arrived[signo]) return false;
    handlerState.arrived[signo] = 0;
    return true;
}

}  // namespace

SignalRelay::SignalRelay(int terminal) {
    if (handlerState.installed) throw std::logic_error("signal relay installed twice");
    handlerState.terminal = terminal;
    int fds[2];
    if (!openNonBlockingPipe(fds)) throw std::system_error(errno, std::generic_category(), "pipe");
    handlerState.wakeRead = fds[0];
    handlerState.wakeWrite = fds[1];
    for (auto& flag : handlerState.arrived) flag = 0;
    handlerState.realTimeArrived = 0;
    handlerState.installed = true;
    try {
        install();
    } catch (...) {
        uninstall();
        throw;
    }
}

void SignalRelay::install() {
    sigset_t handled;
    sigemptyset(&handled);
    auto set = [&](int signo, const struct sigaction& sa) {
        struct sigaction old {};
        check(sigaction(signo, &sa, &old), "sigaction");
        previous_.emplace_back(signo, old);
        sigaddset(&handled, signo);
    };

    const struct sigaction relay = action(relaySignal, SA_RESTART);
    auto relayUnlessIgnored = [&](int signo) {
        struct sigaction old {};
        check(sigaction(signo, nullptr, &old), "sigaction");
        if (old.sa_handler != SIG_IGN) set(signo, relay);  // nohup and the like
    };
    for (const NamedSignal& s : kTerminatingSignals) relayUnlessIgnored(s.number);
#if defined(SIGRTMIN) && defined(SIGRTMAX)
    // An emulator may not have every real-time signal; one it lacks cannot come.
    for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) {
        struct sigaction old {};
        if (sigaction(signo, nullptr, &old) == 0) relayUnlessIgnored(signo);
    }
#endif
    for (const NamedSignal& s : kJobControlSignals) {
        const int signo = s.number;
        struct sigaction old {};
        check(sigaction(signo, nullptr, &old), "sigaction");
        if (signo == SIGTSTP && old.sa_handler == SIG_IGN) {
            stopAllowed_ = false;
            continue;
        }
        set(signo, relay);
    }
    const struct sigaction terminalStop = action(relayTerminalStop, SA_RESTART);
    for (const NamedSignal& s : kTerminalStopSignals) {
        struct sigaction old {};
        check(sigaction(s.number, nullptr, &old), "sigaction");
        if (old.sa_handler != SIG_IGN) set(s.number, terminalStop);
    }
    for (const NamedSignal& s : kIgnoredSignals) set(s.number, action(SIG_IGN, 0));

    stack_t stack{};
    stack.ss_sp = handlerState.altStack;
    stack.ss_size = sizeof handlerState.altStack;
    check(sigaltstack(&stack, &previousAltStack_), "sigaltstack");
    altStackSet_ = true;
    const struct sigaction fatal = action(dieOfFatalSignal, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
    for (const NamedSignal& s : kFatalSignals) set(s.number, fatal);
    // The stop in the background must not be held back by an inherited mask.
    sigaddset(&handled, SIGTTOU);
    check(sigprocmask(SIG_UNBLOCK, &handled, &previousMask_), "sigprocmask");
    maskChanged_ = true;
    handlerState.previousTerminate = std::set_terminate(terminateAfterRestoring);
}

void SignalRelay::uninstall() {
    if (handlerState.previousTerminate) std::set_terminate(handlerState.previousTerminate);
    handlerState.previousTerminate = nullptr;
    for (auto it = previous_.rbegin(); it != previous_.rend(); ++it) sigaction(it->first, &it->second, nullptr);
    previous_.clear();
    if (maskChanged_) sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
    if (altStackSet_) sigaltstack(&previousAltStack_, nullptr);
    ::close(handlerState.wakeRead);
    ::close(handlerState.wakeWrite);
    handlerState.wakeRead = handlerState.wakeWrite = -1;
    handlerState.installed = false;
}

SignalRelay::~SignalRelay() { uninstall(); }

int SignalRelay::wakeFd() const { return handlerState.wakeRead; }

void SignalRelay::drainWakeups() {
    char bytes[64];
    while (read(handlerState.wakeRead, bytes, sizeof bytes) > 0) {
    }
}

void SignalRelay::waitForSignal() {
    pollfd wake{handlerState.wakeRead, POLLIN, 0};
    while (poll(&wake, 1, -1) < 0 && errno == EINTR) {
    }
    drainWakeups();
}

int SignalRelay::takeTermination() {
    for (const NamedSignal& s : kTerminatingSignals)
        if (take(s.number)) return s.number;
    if (const int signo = handlerState.realTimeArrived; isRealTime(signo)) {
        handlerState.realTimeArrived = 0;
        return signo;
    }
    return 0;
}

bool SignalRelay::takeResize() { return take(SIGWINCH); }
bool SignalRelay::takeStopRequest() {
    bool any = take(SIGTSTP);
    for (const NamedSignal& s : kTerminalStopSignals) any = take(s.number) || any;
    return any;
}
bool SignalRelay::takeContinue() { return take(SIGCONT); }

void SignalRelay::stopJob() {
    if (!stopAllowed_) return;
    const struct sigaction stop = action(SIG_DFL, 0);
    struct sigaction mine {};
    sigaction(SIGTSTP, &stop, &mine);
    // The whole process group, so a shell script that started the game stops too
    // and the interactive shell gets the terminal back. Returns after SIGCONT;
    // in an orphaned process group the kernel drops the signal.
    kill(0, SIGTSTP);
    sigaction(SIGTSTP, &mine, nullptr);
    take(SIGTSTP);
}

bool SignalRelay::stopInBackground() {
    const struct sigaction stop = action(SIG_DFL, 0);
    struct sigaction before {};
    sigaction(SIGTTOU, &stop, &before);
    take(SIGCONT);
    kill(0, SIGTTOU);
    sigaction(SIGTTOU, &before, nullptr);
    return take(SIGCONT);
}

void armCrashRestore(int inputFd, int outputFd, const termios& saved, std::string_view bytes) {
    handlerState.crashArmed = 0;
    handlerState.crashInput = inputFd;
    handlerState.crashOutput = outputFd;
    handlerState.crashModes = saved;
    handlerState.crashLength = std::min(bytes.size(), sizeof handlerState.crashBytes);
    std::memcpy(handlerState.crashBytes, bytes.data(), handlerState.crashLength);
    handlerState.crashArmed = 1;
}

void disarmCrashRestore() { handlerState.crashArmed = 0; }

}  // namespace tty
