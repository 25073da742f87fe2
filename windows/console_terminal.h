// The Windows console as the game's terminal: output drawn by the presenter
// through virtual-terminal processing in UTF-8, input read as key events
// (ReadConsoleInputW), resizes redrawn, and Ctrl+C, Ctrl+Break and the end of
// the console seen through ConsoleEvents. Waiting blocks on the input handle
// and the events' wake event together.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "terminal/terminal.h"
#include "terminal/text_screen.h"
#include "windows/console_events.h"

namespace windows {

// The console has no virtual-terminal processing (older than Windows 10
// 1809), or its input cannot be put into the game's mode.
struct VirtualTerminalUnavailable : std::runtime_error {
    VirtualTerminalUnavailable() : std::runtime_error("no virtual-terminal processing") {}
};
struct InputModeUnavailable : std::runtime_error {
    InputModeUnavailable() : std::runtime_error("console input mode unavailable") {}
};

// The modes and code page the console had, put back by restore().
struct SavedConsole {
    HANDLE input = nullptr;
    HANDLE output = nullptr;
    DWORD inputMode = 0;
    DWORD outputMode = 0;
    UINT outputCodePage = 0;
    WORD attributes = 0x07;
    CONSOLE_CURSOR_INFO cursor{25, TRUE};

    void restore() const;
};

// How frames reach the console: as the presenter's sequences, or, where the
// console prints the sequences as text, cell by cell (windows/console_cells.h).
enum class ConsoleOutput : std::uint8_t { Sequences, Cells };

class ConsoleTerminal final : public terminal::Terminal {
public:
    // The handles stay the caller's.
    ConsoleTerminal(HANDLE input, HANDLE output, ConsoleEvents& events);
    ~ConsoleTerminal() override;
    ConsoleTerminal(const ConsoleTerminal&) = delete;
    ConsoleTerminal& operator=(const ConsoleTerminal&) = delete;

    // Throws VirtualTerminalUnavailable or InputModeUnavailable, with the
    // console as it was.
    void open() override;
    void close(const terminal::TextScreen& finalScreen) override;
    void takeWaitingKeys(std::deque<terminal::Key>& keys) override;
    terminal::Key waitForKeyPress(const terminal::TextScreen& screen) override;
    void beep() override;

    // Puts the console back without drawing anything more. Idempotent.
    void release();

private:
    // One wait for input or an event (INFINITE or 0); false when nothing came.
    bool pump(DWORD timeoutMs);
    void readInput();
    void takeEvents();
    // Keys to the queue, or dropped with a beep while the notice is on view.
    void admit(std::deque<terminal::Key>& keys);
    // The console window's size; true when it changed.
    bool readSize();
    // The frame, then the bell if one is owed.
    void present(const terminal::TextScreen& screen);
    void draw(const terminal::TextScreen& screen);
    void ringOwedBell();
    void showTooSmall();
    void drawCells(const terminal::TextScreen& screen);
    // Gives the window back: the user's colours and cursor, on a blank row
    // below the game's.
    void leave();
    void send(std::string_view bytes);

    const HANDLE input_;
    const HANDLE output_;
    ConsoleEvents& events_;
    bool open_ = false;
    bool ending_ = false;
    SavedConsole saved_;
    ConsoleOutput way_ = ConsoleOutput::Sequences;
    SMALL_RECT window_{0, 0, terminal::kColumns - 1, terminal::kRows - 1};
    int rows_ = terminal::kRows;
    int columns_ = terminal::kColumns;
    std::deque<terminal::Key> decoded_;
    std::optional<terminal::TextScreen> shown_;  // empty: the console's contents are unknown
    terminal::TextCursor shape_ = terminal::TextCursor::Hidden;
    bool tooSmallShown_ = false;
    bool bellPending_ = false;
};

}  // namespace windows
