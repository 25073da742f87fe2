// The signals the game decides on, each list written once: signal_relay.cpp
// installs them, and a test checks that the manual page's SIGNALS section
// names the same ones. Every signal whose default action would end the
// process is in one of them (SIGKILL and SIGSTOP cannot be caught).
#pragma once

#include <signal.h>

#include <span>

namespace tty {

struct NamedSignal {
    int number;
    const char* name;
};

#define ESTRANZO_NAMED_SIGNAL(signo) \
    NamedSignal { signo, #signo }

// Relayed to the main loop, which gives the terminal back and dies of the
// signal; the real-time signals, which have no names, are relayed alike.
// A terminating signal ignored at start stays ignored (nohup and the like).
inline constexpr NamedSignal kTerminatingSignals[] = {
    ESTRANZO_NAMED_SIGNAL(SIGINT),    ESTRANZO_NAMED_SIGNAL(SIGTERM),   ESTRANZO_NAMED_SIGNAL(SIGHUP),
    ESTRANZO_NAMED_SIGNAL(SIGQUIT),   ESTRANZO_NAMED_SIGNAL(SIGUSR1),   ESTRANZO_NAMED_SIGNAL(SIGUSR2),
    ESTRANZO_NAMED_SIGNAL(SIGALRM),   ESTRANZO_NAMED_SIGNAL(SIGVTALRM), ESTRANZO_NAMED_SIGNAL(SIGPROF),
    ESTRANZO_NAMED_SIGNAL(SIGXCPU),
#ifdef SIGIO
    ESTRANZO_NAMED_SIGNAL(SIGIO),
#endif
#ifdef SIGPWR
    ESTRANZO_NAMED_SIGNAL(SIGPWR),
#endif
#ifdef SIGSTKFLT
    ESTRANZO_NAMED_SIGNAL(SIGSTKFLT),
#endif
};

// Relayed and acted on at the next wait: a stop request, a resize, a resume.
inline constexpr NamedSignal kJobControlSignals[] = {ESTRANZO_NAMED_SIGNAL(SIGTSTP), ESTRANZO_NAMED_SIGNAL(SIGWINCH),
                                                     ESTRANZO_NAMED_SIGNAL(SIGCONT)};

// The terminal's stops. Sent while the game has the terminal (from outside),
// a stop request like SIGTSTP, acted on at the next wait; sent by the
// terminal because the game touched it from the background, they stop the
// game at once, as by default. Left alone where they were ignored at start.
inline constexpr NamedSignal kTerminalStopSignals[] = {ESTRANZO_NAMED_SIGNAL(SIGTTIN), ESTRANZO_NAMED_SIGNAL(SIGTTOU)};

// Ignored, so that the write that met them fails (EFBIG, EPIPE) and takes
// that write's failure path.
inline constexpr NamedSignal kIgnoredSignals[] = {ESTRANZO_NAMED_SIGNAL(SIGXFSZ), ESTRANZO_NAMED_SIGNAL(SIGPIPE)};

// A crash: the handler puts the terminal back with bytes and modes prepared
// in advance, and the process dies of the signal as it would have.
inline constexpr NamedSignal kFatalSignals[] = {ESTRANZO_NAMED_SIGNAL(SIGSEGV), ESTRANZO_NAMED_SIGNAL(SIGABRT),
                                                ESTRANZO_NAMED_SIGNAL(SIGBUS),  ESTRANZO_NAMED_SIGNAL(SIGFPE),
                                                ESTRANZO_NAMED_SIGNAL(SIGILL),  ESTRANZO_NAMED_SIGNAL(SIGTRAP),
                                                ESTRANZO_NAMED_SIGNAL(SIGSYS)};

#undef ESTRANZO_NAMED_SIGNAL

// The largest number in the lists.
constexpr int largestSignalNumber(std::span<const NamedSignal> signals, int atLeast = 0) {
    for (const NamedSignal& s : signals)
        if (s.number > atLeast) atLeast = s.number;
    return atLeast;
}

}  // namespace tty
