// What the console reports beside key events: Ctrl+C and Ctrl+Break as the
// system signals them, and the end of the console (its window closed, the
// user logging off, the system shutting down). The system calls the handler
// on a thread of its own; it only records and wakes the game's wait, which
// acts on it. At the end the handler holds the process until the game has put
// the console back (or a short while has passed), since the system ends the
// process once the handler returns.
#pragma once

#include <windows.h>

#include <atomic>

namespace windows {

class ConsoleEvents {
public:
    // Installs the handler; one at a time.
    ConsoleEvents();
    ~ConsoleEvents();
    ConsoleEvents(const ConsoleEvents&) = delete;
    ConsoleEvents& operator=(const ConsoleEvents&) = delete;

    // Set when there may be something to take.
    HANDLE wakeEvent() const { return wake_; }
    // Resets the wake event; called before looking, so nothing that comes
    // after the look is missed and nothing already taken wakes again.
    void rearm() { ResetEvent(wake_); }
    // Ctrl+C or Ctrl+Break presses signalled since the last take.
    bool interrupted() const { return interrupts_.load() != 0; }
    int takeInterrupts();
    // The console is ending: its CTRL_*_EVENT, or -1.
    int ending() const { return ending_.load(); }
    // The console is put back: a handler that holds the process may return.
    void finished();

    // The handler the system calls; public so tests can call it as it would.
    static BOOL WINAPI handle(DWORD event);
    // How long the end of the console waits for the game to put it back. The
    // system gives a handler five seconds.
    static constexpr DWORD kRestoreWaitMs = 3000;

private:
    HANDLE wake_ = nullptr;
    HANDLE finished_ = nullptr;
    std::atomic<int> interrupts_{0};
    std::atomic<int> ending_{-1};
};

}  // namespace windows
