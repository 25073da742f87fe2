// The handler reaches the one ConsoleEvents through a pointer set while it
// exists: the system's handler takes no argument.
#include "windows/console_events.h"

#include <stdexcept>

namespace windows {

namespace {

std::atomic<ConsoleEvents*> current{nullptr};

}  // namespace

ConsoleEvents::ConsoleEvents() {
    wake_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    finished_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ConsoleEvents* none = nullptr;
    if (!wake_ || !finished_ || !current.compare_exchange_strong(none, this)) {
        if (wake_) CloseHandle(wake_);
        if (finished_) CloseHandle(finished_);
        throw std::runtime_error("console events");
    }
    SetConsoleCtrlHandler(&ConsoleEvents::handle, TRUE);
}

ConsoleEvents::~ConsoleEvents() {
    SetConsoleCtrlHandler(&ConsoleEvents::handle, FALSE);
    finished();
    current.store(nullptr);
    // A handler that holds the process may not have woken yet: its event
    // stays open for the little time left before the process ends.
    if (ending_.load() != -1) return;
    CloseHandle(wake_);
    CloseHandle(finished_);
}

int ConsoleEvents::takeInterrupts() { return interrupts_.exchange(0); }

void ConsoleEvents::finished() { SetEvent(finished_); }

BOOL WINAPI ConsoleEvents::handle(DWORD event) {
    ConsoleEvents* self = current.load();
    if (!self) return FALSE;
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            self->interrupts_.fetch_add(1);
            SetEvent(self->wake_);
            return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT: {
            int none = -1;
            self->ending_.compare_exchange_strong(none, static_cast<int>(event));
            SetEvent(self->wake_);
            WaitForSingleObject(self->finished_, kRestoreWaitMs);
            return FALSE;  // the system's own handler ends the process
        }
        default: return FALSE;
    }
}

}  // namespace windows
