// Signals while the game holds the terminal. The relayed signals only raise a
// flag and wake the main loop through a self-pipe; the loop does the work.
// The fatal ones (and std::terminate) put the terminal back with bytes and
// modes prepared in advance, then die as they would have. The state these
// handlers reach is the program's only global mutable state; it lives in
// signal_relay.cpp and nowhere else.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string_view>
#include <utility>
#include <vector>

namespace console {

class SignalRelay {
public:
    // Installs the handlers; a signal ignored at start stays ignored.
    SignalRelay();
    // Puts back the dispositions found at start.
    ~SignalRelay();
    SignalRelay(const SignalRelay&) = delete;
    SignalRelay& operator=(const SignalRelay&) = delete;

    // Readable when a relayed signal has arrived.
    int wakeFd() const;
    void drainWakeups();

    // Each returns whether its signal came since the last call, and clears it.
    int takeTermination();  // SIGINT, SIGTERM, SIGHUP or SIGQUIT: the number, or 0
    bool takeResize();
    bool takeStopRequest();
    bool takeContinue();

    // Whether stopping is allowed at all (SIGTSTP was not ignored at start).
    bool canStop() const { return stopAllowed_; }
    // Stops the whole job as the terminal's suspend key would; returns once it
    // is continued, or at once where nothing could resume it (no job control).
    void stopJob();

private:
    bool stopAllowed_ = true;
    std::vector<std::pair<int, struct sigaction>> previous_;
    sigset_t previousMask_{};
    stack_t previousAltStack_{};
};

// While armed, a fatal signal or std::terminate writes `bytes` to `outputFd`
// and sets `saved` on `inputFd` before the program dies.
void armCrashRestore(int inputFd, int outputFd, const termios& saved, std::string_view bytes);
void disarmCrashRestore();

}  // namespace console
