// Draws each frame cell by cell with mvadd_wch in the frame's colour pairs,
// places or hides the cursor as the frame does, and refreshes once per frame.
// The pipe is emptied after every refresh, which is where ncurses flushes.
#include "bench/ncurses_replay.h"

#include <curses.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>
#include <utility>

#include "text/cp852.h"

namespace bench {

std::size_t CursesBytes::total() const {
    return setup + std::accumulate(perFrame.begin(), perFrame.end(), std::size_t{0}) + teardown;
}

namespace {

// PC palette numbers to the terminal's: blue and red swap places.
short ansiOf(std::uint8_t pc) {
    static constexpr short kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return static_cast<short>((pc & 8) + kAnsi[pc & 7]);
}

class Pipe {
public:
    Pipe() {
        if (pipe2(fds_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        fcntl(fds_[0], F_SETFL, O_NONBLOCK);
        fcntl(fds_[1], F_SETPIPE_SZ, 1 << 20);
    }
    ~Pipe() {
        if (fds_[0] >= 0) close(fds_[0]);
        if (fds_[1] >= 0) close(fds_[1]);
    }
    int writeEnd() const { return fds_[1]; }
    std::size_t drain() {
        std::size_t count = 0;
        char buffer[1 << 16];
        for (ssize_t n; (n = read(fds_[0], buffer, sizeof buffer)) > 0;) count += static_cast<std::size_t>(n);
        return count;
    }

private:
    int fds_[2] = {-1, -1};
};

using Cells = std::array<terminal::Cell, terminal::kRows * terminal::kColumns>;

// The game's blue under the body text's light magenta: what most blanks become.
constexpr terminal::Cell kBackground{' ', 13, 1};

// A frame's cells with the blanks' foreground chosen as described in the header.
void fairCells(const terminal::TextScreen& frame, Cells& cells) {
    for (int row = 1; row <= terminal::kRows; ++row) {
        terminal::Cell* line = &cells[static_cast<std::size_t>((row - 1) * terminal::kColumns)];
        int lastCharacter = 0, firstForeground = -1;
        for (int column = 1; column <= terminal::kColumns; ++column)
            if (frame.cell(row, column).ch != ' ') {
                lastCharacter = column;
                if (firstForeground < 0) firstForeground = frame.cell(row, column).fg;
            }
        int before = firstForeground;  // the foreground of the character before, or of the row's first
        for (int column = 1; column <= terminal::kColumns; ++column) {
            const terminal::Cell& cell = frame.cell(row, column);
            terminal::Cell& shown = line[column - 1];
            if (cell.ch != ' ') {
                shown = cell;
                before = cell.fg;
                continue;
            }
            // Behind the last character the background's, so that ncurses can erase to the end.
            const bool inside = before >= 0 && column < lastCharacter;
            const int fg = inside ? before : (cell.bg & 15) == kBackground.bg ? kBackground.fg : cell.fg;
            shown = terminal::Cell{' ', static_cast<std::uint8_t>(fg), cell.bg};
        }
    }
}

}  // namespace

CursesBytes ncursesBytes(const std::vector<terminal::TextScreen>& frames, bool fair) {
    CursesBytes bytes;
    Pipe pipe;
    FILE* out = fdopen(dup(pipe.writeEnd()), "w");
    FILE* in = fopen("/dev/null", "r");
    if (!out || !in) throw std::runtime_error("ncurses streams");
    // ncursesw sends characters beyond ASCII only in the locale's encoding.
    const std::string previousLocale = std::setlocale(LC_CTYPE, nullptr);
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) throw std::runtime_error("no C.UTF-8 locale");
    // Not a terminal: the size comes from the environment.
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    SCREEN* screen = newterm("xterm-256color", out, in);
    if (!screen) throw std::runtime_error("newterm xterm-256color");
    set_term(screen);
    start_color();
    noecho();
    idlok(stdscr, fair ? TRUE : FALSE);
    scrollok(stdscr, FALSE);
    fflush(out);
    bytes.setup = pipe.drain();

    std::map<std::pair<int, int>, short> pairs;
    auto pairOf = [&pairs](const terminal::Cell& cell) {
        const auto key = std::make_pair(cell.fg & 15, cell.bg & 15);
        auto found = pairs.find(key);
        if (found != pairs.end()) return found->second;
        const auto number = static_cast<short>(pairs.size() + 1);
        init_pair(number, ansiOf(static_cast<std::uint8_t>(key.first)), ansiOf(static_cast<std::uint8_t>(key.second)));
        pairs.emplace(key, number);
        return number;
    };

    if (fair) {
        bkgdset(COLOR_PAIR(pairOf(kBackground)) | ' ');
        bkgd(COLOR_PAIR(pairOf(kBackground)) | ' ');
        refresh();
        fflush(out);
        bytes.setup += pipe.drain();
    }

    Cells cells;
    int cursorShown = -1;
    for (const terminal::TextScreen& frame : frames) {
        if (fair) fairCells(frame, cells);
        for (int row = 1; row <= terminal::kRows; ++row) {
            for (int column = 1; column <= terminal::kColumns; ++column) {
                const terminal::Cell& cell =
                    fair ? cells[static_cast<std::size_t>((row - 1) * terminal::kColumns + column - 1)]
                         : frame.cell(row, column);
                const wchar_t text[2] = {static_cast<wchar_t>(text::cp852::toUnicode(cell.ch)), L'\0'};
                cchar_t c;
                setcchar(&c, text, A_NORMAL, pairOf(cell), nullptr);
                mvadd_wch(row - 1, column - 1, &c);  // the last cell reports ERR, but is drawn
            }
        }
        const terminal::TextCursor state = frame.textCursor();
        const int wanted = state == terminal::TextCursor::Hidden ? 0 : state == terminal::TextCursor::Tall ? 2 : 1;
        if (wanted != cursorShown) {
            curs_set(wanted);
            // A hidden cursor may stay wherever drawing left it.
            leaveok(stdscr, wanted == 0 ? TRUE : FALSE);
            cursorShown = wanted;
        }
        if (wanted) move(frame.cursorRow() - 1, std::min(frame.cursorColumn(), terminal::kColumns) - 1);
        refresh();
        fflush(out);
        bytes.perFrame.push_back(pipe.drain());
    }
    endwin();
    fflush(out);
    bytes.teardown = pipe.drain();
    delscreen(screen);
    fclose(out);
    fclose(in);
    std::setlocale(LC_CTYPE, previousLocale.c_str());
    return bytes;
}

}  // namespace bench
