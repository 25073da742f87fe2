// Signals while the game holds the terminal. Every signal whose default action
// would end the process is decided on; the lists of which are relayed, which
// ignored and which restore from a crash live in signal_lists.h.
// - The ignored ones make the write that caused them fail, and the game takes
//   that write's failure path.
// - The relayed ones (the terminating and the job-control ones) only raise a
//   flag and wake the main loop through a self-pipe; the loop gives the
//   terminal back and the game dies of the terminating ones.
// - The terminal's stops are relayed as a stop request while the game is in
//   the foreground, and stop it at once where the terminal sent them because
//   it touched the terminal from the background.
// - The fatal ones and std::terminate put the terminal back from the handler
//   with bytes and modes prepared in advance, then die as they would have.
// The state these handlers reach is the program's only global mutable state;
// it lives in signal_relay.cpp and nowhere else.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string_view>
#include <utility>
#include <vector>

namespace tty {

class SignalRelay {
public:
    // Installs the handlers; a terminating signal ignored at start stays
    // ignored. Throws std::system_error where a handler cannot be installed.
    // `terminal` is the game's: its foreground process group tells a stop
    // request from a stop the terminal sent.
    explicit SignalRelay(int terminal);
    // Puts back the dispositions found at start.
    ~SignalRelay();
    SignalRelay(const SignalRelay&) = delete;
    SignalRelay& operator=(const SignalRelay&) = delete;

    // Readable when a relayed signal has arrived.
    int wakeFd() const;
    void drainWakeups();
    // Blocks until a relayed signal arrives.
    void waitForSignal();

    // Each returns whether its signal came since the last call, and clears it.
    int takeTermination();  // a terminating signal: its number, or 0
    bool takeResize();
    bool takeStopRequest();  // SIGTSTP, or SIGTTIN or SIGTTOU in the foreground
    bool takeContinue();

    // Whether stopping is allowed at all (SIGTSTP was not ignored at start).
    bool canStop() const { return stopAllowed_; }
    // Stops the whole job as the terminal's suspend key would; returns once it
    // is continued, or at once where nothing could resume it (no job control).
    void stopJob();
    // Stops the whole job as the terminal stops a background job that touches
    // it (SIGTTOU), without touching it. Returns whether it was continued
    // (false: the stop was dropped, as it is for an orphaned process group).
    bool stopInBackground();

private:
    void install();
    void uninstall();

    bool stopAllowed_ = true;
    std::vector<std::pair<int, struct sigaction>> previous_;
    sigset_t previousMask_{};
    bool maskChanged_ = false;
    stack_t previousAltStack_{};
    bool altStackSet_ = false;
};

// While armed, a fatal signal or std::terminate writes `bytes` to `outputFd`
// (as much as it takes at once) and sets `saved` on `inputFd` before the
// program dies; in the background, where the shell has the terminal, neither.
void armCrashRestore(int inputFd, int outputFd, const termios& saved, std::string_view bytes);
void disarmCrashRestore();

}  // namespace tty
