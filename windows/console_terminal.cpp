// The console's modes for the game: output with virtual-terminal processing
// where a line feed only moves down and a wrap waits behind the last column,
// as the presenter expects of a terminal (DISABLE_NEWLINE_AUTO_RETURN); input
// without line editing, echo or processing (Ctrl+C comes as a key, as in raw
// mode) but with resize events. Everything is put back on every way out.
#include "windows/console_terminal.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "terminal/console_cells.h"
#include "terminal/window_sequences.h"
#include "text/utf16.h"
#include "windows/key_events.h"

namespace windows {

namespace {

using terminal::Key;
using terminal::KeyCode;

// The cells' attributes are the console's own bits.
static_assert(FOREGROUND_BLUE == 0x01 && FOREGROUND_GREEN == 0x02 && FOREGROUND_RED == 0x04 &&
              FOREGROUND_INTENSITY == 0x08 && BACKGROUND_BLUE == 0x10);

constexpr DWORD kGameOutputMode = ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT |
                                  ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;
// Where the console refuses that (older than Windows 10 1809, or the legacy
// console), cells are written by call and only the bell goes out as a byte.
constexpr DWORD kCellOutputMode = ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT;
constexpr DWORD kInputModesOff =
    ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT;

// The user's quick edit (selecting with the mouse) and insert settings stay.
DWORD gameInputMode(DWORD saved) { return ((saved | ENABLE_EXTENDED_FLAGS) & ~kInputModesOff) | ENABLE_WINDOW_INPUT; }

// A probe that moves nothing on a console that processes sequences; Wine's
// console stores it as four characters.
constexpr std::string_view kProbe = "\x1b[0m";

// Consoles erase in the current colours; the size is the window's.
constexpr terminal::PresentOptions kConsoleDrawing{.utf8 = true, .backgroundColorErase = true};

std::wstring wideOf(std::string_view utf8) {
    const std::u16string units = text::utf16FromUtf8(utf8);
    return std::wstring(units.begin(), units.end());
}

COORD cursorOf(HANDLE output) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(output, &info)) return COORD{-1, -1};
    return info.dwCursorPosition;
}

}  // namespace

void SavedConsole::restore() const {
    SetConsoleMode(output, outputMode);
    if (outputCodePage != 0) SetConsoleOutputCP(outputCodePage);
    SetConsoleMode(input, inputMode);
}

ConsoleTerminal::ConsoleTerminal(HANDLE input, HANDLE output, ConsoleEvents& events, SequenceRequest request)
    : FrontEnd(kConsoleDrawing), input_(input), output_(output), events_(events), request_(request) {}

ConsoleTerminal::~ConsoleTerminal() { release(); }

void ConsoleTerminal::open() {
    if (open_) return;
    saved_ = SavedConsole{.input = input_, .output = output_};
    if (!GetConsoleMode(input_, &saved_.inputMode) || !GetConsoleMode(output_, &saved_.outputMode))
        throw InputModeUnavailable();
    DWORD now = 0;
    const bool sequences = request_ == SequenceRequest::Ask && SetConsoleMode(output_, kGameOutputMode) &&
                           GetConsoleMode(output_, &now) && (now & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
    if (!sequences) SetConsoleMode(output_, kCellOutputMode);
    saved_.outputCodePage = GetConsoleOutputCP();
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(output_, &info)) saved_.attributes = info.wAttributes;
    GetConsoleCursorInfo(output_, &saved_.cursor);
    const DWORD inputMode = gameInputMode(saved_.inputMode);
    if (!SetConsoleOutputCP(CP_UTF8) || !SetConsoleMode(input_, inputMode) || !GetConsoleMode(input_, &now) ||
        (now & kInputModesOff) != 0) {
        saved_.restore();
        throw InputModeUnavailable();
    }
    open_ = true;
    way_ = ConsoleOutput::Cells;
    if (sequences) {
        const COORD before = cursorOf(output_);
        send(kProbe);
        const COORD after = cursorOf(output_);
        if (before.X == after.X && before.Y == after.Y) way_ = ConsoleOutput::Sequences;
    }
    readSize();
    startShowing(rows_, columns_);
    if (way_ == ConsoleOutput::Sequences) {
        send(terminal::enterSequence(rows_));
    } else {
        const CONSOLE_CURSOR_INFO hidden{saved_.cursor.dwSize, FALSE};
        SetConsoleCursorInfo(output_, &hidden);
    }
}

void ConsoleTerminal::release() noexcept {
    stopShowing();
    if (!open_) return;
    open_ = false;
    try {
        leave();
    } catch (const terminal::OutputLost&) {
    }
    saved_.restore();
    // Keys meant for the game do not reach the shell.
    FlushConsoleInputBuffer(input_);
}

bool ConsoleTerminal::pump(terminal::Wait wait) {
    // What came meanwhile (a Ctrl+C during a frame) is not waited past.
    if (takeEvents()) return true;
    const HANDLE handles[2] = {input_, events_.wakeEvent()};
    const DWORD ready = WaitForMultipleObjects(2, handles, FALSE, wait == terminal::Wait::None ? 0 : INFINITE);
    if (ready == WAIT_TIMEOUT) return false;
    if (ready == WAIT_OBJECT_0 + 1) {
        takeEvents();
        return true;
    }
    if (ready != WAIT_OBJECT_0) throw terminal::InputEnded();
    readInput();
    return true;
}

bool ConsoleTerminal::takeEvents() {
    events_.rearm();
    if (const int event = events_.ending(); event >= 0) endBySignal(event);
    if (!events_.interrupted()) return false;
    // The keys typed before it are in the input already; they come first.
    readInput();
    std::deque<Key> keys;
    for (int n = events_.takeInterrupts(); n > 0; --n) keys.push_back(Key{KeyCode::CtrlC, 0});
    admit(keys);
    return true;
}

void ConsoleTerminal::readInput() {
    DWORD waiting = 0;
    if (!GetNumberOfConsoleInputEvents(input_, &waiting)) throw terminal::InputEnded();
    if (waiting == 0) return;
    INPUT_RECORD records[128];
    DWORD count = 0;
    if (!ReadConsoleInputW(input_, records, static_cast<DWORD>(std::size(records)), &count))
        throw terminal::InputEnded();
    std::deque<Key> keys;
    for (DWORD i = 0; i < count; ++i) {
        const INPUT_RECORD& record = records[i];
        if (record.EventType == KEY_EVENT) {
            const KEY_EVENT_RECORD& k = record.Event.KeyEvent;
            appendKeys(KeyEvent{k.bKeyDown != FALSE, k.wRepeatCount, k.wVirtualKeyCode,
                                static_cast<char16_t>(k.uChar.UnicodeChar), k.dwControlKeyState},
                       keys);
        } else if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
            // Admitted under the size the keys were typed at.
            admit(keys);
            if (readSize()) windowChanged(rows_, columns_);
        }
    }
    admit(keys);
}

bool ConsoleTerminal::readSize() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(output_, &info)) return false;
    window_ = info.srWindow;
    const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    if (rows == rows_ && columns == columns_) return false;
    rows_ = rows;
    columns_ = columns;
    return true;
}

void ConsoleTerminal::beforeFrame() {
    if (readSize()) windowChanged(rows_, columns_);
}

void ConsoleTerminal::showFrame(const terminal::TextScreen* last, const terminal::TextScreen& next) {
    if (way_ == ConsoleOutput::Cells)
        drawCells(next);
    else
        FrontEnd::showFrame(last, next);
}

void ConsoleTerminal::showTooSmall() {
    if (way_ == ConsoleOutput::Sequences) {
        FrontEnd::showTooSmall();
        return;
    }
    // The notice's two lines on a cleared window, in the user's colours.
    const CONSOLE_CURSOR_INFO hidden{saved_.cursor.dwSize, FALSE};
    SetConsoleCursorInfo(output_, &hidden);
    const auto width = static_cast<DWORD>(window_.Right - window_.Left + 1);
    for (SHORT row = window_.Top; row <= window_.Bottom; ++row) {
        DWORD done = 0;
        FillConsoleOutputCharacterW(output_, L' ', width, COORD{window_.Left, row}, &done);
        FillConsoleOutputAttribute(output_, saved_.attributes, width, COORD{window_.Left, row}, &done);
    }
    const terminal::TooSmallNotice notice = terminal::tooSmallNotice(drawing().utf8);
    SHORT row = window_.Top;
    for (std::string_view line : {notice.first, notice.second}) {
        if (row > window_.Bottom) break;
        const std::wstring wide = wideOf(line);
        DWORD done = 0;
        WriteConsoleOutputCharacterW(output_, wide.data(), static_cast<DWORD>(wide.size()), COORD{window_.Left, row++},
                                     &done);
    }
}

// The whole screen in one call; the console only redraws what changed.
void ConsoleTerminal::drawCells(const terminal::TextScreen& screen) {
    const terminal::ConsoleCells cells = terminal::cellsOf(screen);
    std::vector<CHAR_INFO> infos(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        infos[i].Char.UnicodeChar = static_cast<WCHAR>(cells[i].character);
        infos[i].Attributes = cells[i].attributes;
    }
    const SHORT rows = static_cast<SHORT>(std::min(rows_, terminal::kRows));
    const SHORT columns = static_cast<SHORT>(std::min(columns_, terminal::kColumns));
    SMALL_RECT area{window_.Left, window_.Top, static_cast<SHORT>(window_.Left + columns - 1),
                    static_cast<SHORT>(window_.Top + rows - 1)};
    if (!WriteConsoleOutputW(output_, infos.data(), COORD{terminal::kColumns, terminal::kRows}, COORD{0, 0}, &area))
        throw terminal::OutputLost();
    const terminal::CellPosition at = terminal::cursorCellOf(screen);
    SetConsoleCursorPosition(output_, COORD{static_cast<SHORT>(window_.Left + at.column),
                                            static_cast<SHORT>(window_.Top + at.row)});
    const terminal::TextCursor shape = screen.textCursor();
    const CONSOLE_CURSOR_INFO cursor{shape == terminal::TextCursor::Tall ? 100u : 25u,
                                     shape == terminal::TextCursor::Hidden ? FALSE : TRUE};
    SetConsoleCursorInfo(output_, &cursor);
}

void ConsoleTerminal::leave() {
    if (way_ == ConsoleOutput::Sequences) {
        send(terminal::leaveSequence());
        return;
    }
    // Row 25 of the game, blank in the user's colours, for what comes next.
    const SHORT row = static_cast<SHORT>(std::min<int>(window_.Top + terminal::kNeededRows, window_.Bottom));
    const auto width = static_cast<DWORD>(window_.Right - window_.Left + 1);
    DWORD done = 0;
    FillConsoleOutputCharacterW(output_, L' ', width, COORD{window_.Left, row}, &done);
    FillConsoleOutputAttribute(output_, saved_.attributes, width, COORD{window_.Left, row}, &done);
    SetConsoleTextAttribute(output_, saved_.attributes);
    SetConsoleCursorPosition(output_, COORD{window_.Left, row});
    SetConsoleCursorInfo(output_, &saved_.cursor);
}

void ConsoleTerminal::send(std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 16));
        if (!WriteFile(output_, bytes.data(), piece, &written, nullptr) || written == 0) throw terminal::OutputLost();
        bytes.remove_prefix(written);
    }
}

}  // namespace windows
