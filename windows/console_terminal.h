// The Windows console as the game's terminal, on the shared front-end rules
// (terminal/front_end.h): output drawn by the presenter through
// virtual-terminal processing in UTF-8, or cell by cell, input read as key
// events (ReadConsoleInputW), and Ctrl+C, Ctrl+Break and the end of the
// console seen through ConsoleEvents. Waiting blocks on the input handle and
// the events' wake event together.
#pragma once

#include <windows.h>

#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "terminal/front_end.h"
#include "terminal/text_screen.h"
#include "windows/console_events.h"

namespace windows {

// The console's input cannot be put into the game's mode.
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
// console prints the sequences as text, cell by cell (terminal/console_cells.h).
enum class ConsoleOutput : std::uint8_t { Sequences, Cells };

// Whether the console is asked for virtual-terminal processing. The game
// always asks; a test skips the request to play the path of a console that
// refuses it.
enum class SequenceRequest : std::uint8_t { Ask, Skip };

class ConsoleTerminal final : public terminal::FrontEnd {
public:
    // The handles stay the caller's.
    ConsoleTerminal(HANDLE input, HANDLE output, ConsoleEvents& events, SequenceRequest request = SequenceRequest::Ask);
    ~ConsoleTerminal() override;
    ConsoleTerminal(const ConsoleTerminal&) = delete;
    ConsoleTerminal& operator=(const ConsoleTerminal&) = delete;

    // Throws InputModeUnavailable, with the console as it was.
    void open() override;

    void release() noexcept override;

private:
    // One wait for input or an event; false when nothing came. Key events
    // come whole, so there is no quiet time to wait.
    bool pump(terminal::Wait wait) override;
    void send(std::string_view bytes) override;
    void showFrame(const terminal::TextScreen* last, const terminal::TextScreen& next) override;
    void showTooSmall() override;
    // A console whose buffer is larger than its window sends no event when
    // only the window changes: it is measured before every frame.
    void beforeFrame() override;

    void readInput();
    // True when a Ctrl+C or Ctrl+Break came.
    bool takeEvents();
    // The console window's size; true when it changed.
    bool readSize();
    void drawCells(const terminal::TextScreen& screen);
    // Gives the window back: the user's colours and cursor, on a blank row
    // below the game's.
    void leave();

    const HANDLE input_;
    const HANDLE output_;
    ConsoleEvents& events_;
    const SequenceRequest request_;
    bool open_ = false;
    SavedConsole saved_;
    ConsoleOutput way_ = ConsoleOutput::Sequences;
    SMALL_RECT window_{0, 0, terminal::kColumns - 1, terminal::kRows - 1};
    int rows_ = terminal::kRows;
    int columns_ = terminal::kColumns;
};

}  // namespace windows
