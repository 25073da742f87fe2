/*
 * Checks that standard input and output are both consoles, then runs the game in an inner scope
 * holding the event and terminal objects. Inside that scope an outcome is only recorded; messages
 * are written after it closes, once the terminal has been released and destroyed. A refusal or
 * failure gives a fixed status, otherwise the game's own status is returned.
 */
#include "windows/run_on_console.h"

#include <windows.h>

#include <exception>
#include <optional>
#include <string>

#include "windows/console_events.h"
#include "windows/console_terminal.h"
#include "windows/console_text.h"
#include "windows/standard_stream.h"

namespace windows {

namespace {

constexpr int kRefusedStatus = 1;
constexpr int kFailedStatus = 70;  // an error the game did not expect, as on POSIX

// GetConsoleMode fails on a file or pipe, so redirecting either input or output leads to the
// refusal.
bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

void writeError(const std::string& line) { writeText(GetStdHandle(STD_ERROR_HANDLE), line); }

}  // namespace

int runOnConsole(const std::function<int(terminal::Terminal&)>& run, SequenceRequest request) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!isConsole(input) || !isConsole(output)) {
        writeError(notConsoleRefusal());
        return kRefusedStatus;
    }

    int status = 0;
    std::optional<std::string> refusal;
    std::optional<std::string> failure;
    bool ended = false;
    {
        // Declared before the terminal, so it is destroyed after it and outlives the object that
        // was handed it.
        ConsoleEvents events;
        ConsoleTerminal terminal(input, output, events, request);
        try {
            status = run(terminal);
        } catch (const terminal::TerminatedBySignal&) {
            ended = true;
        } catch (const InputModeUnavailable&) {
            refusal = inputModeRefusal();
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "?";
        }
        terminal.release();
        events.finished();
    }
    if (refusal) {
        writeError(*refusal);
        return kRefusedStatus;
    }
    if (failure) {
        writeError(failureLine(*failure));
        return kFailedStatus;
    }
    // When the run was cut short, status still holds its initial 0, so ended has to decide.
    return ended ? kEndedWithConsoleStatus : status;
}

}  // namespace windows
