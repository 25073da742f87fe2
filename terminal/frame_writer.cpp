// Cursor moves are priced against each other: CR, LF (output post-processing
// is off, so it moves straight down), BS, the relative moves, an absolute
// column or row, a full position, or the cells in between sent again when they
// already show in the current colours. LF is only ever sent towards a row of
// the game's screen, so never on the terminal's last row, and nothing is
// written behind its last column, so the terminal never scrolls by itself.
#include "terminal/frame_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "terminal/blank_runs.h"
#include "terminal/cell_bytes.h"

namespace terminal {

namespace {

constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int foregroundCode(int pc) { return (pc < 8 ? 30 : 90) + kAnsiOfPc[pc & 7]; }
// The game keeps backgrounds below 8; above that the bright form is the nearest.
int backgroundCode(int pc) { return (pc < 8 ? 40 : 100) + kAnsiOfPc[pc & 7]; }

// Numbers go straight into the output: a frame sends hundreds of them.
void appendNumber(std::string& out, int n) {
    char text[12];
    char* end = text + sizeof text;
    char* p = end;
    auto value = static_cast<unsigned>(n);
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    out.append(p, end);
}

// A parameter of 1 is the default and can be left out.
void appendCsi(std::string& out, int n, char final) {
    out += "\x1b[";
    if (n != 1) appendNumber(out, n);
    out += final;
}

int digits(int n) { return n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : static_cast<int>(std::to_string(n).size()); }
int csiLength(int n) { return 3 + (n == 1 ? 0 : digits(n)); }
int cupLength(int row, int column) { return 3 + (row == 1 ? 0 : digits(row)) + (column == 1 ? 0 : 1 + digits(column)); }

void appendCup(std::string& out, int row, int column) {
    out += "\x1b[";
    if (row != 1) appendNumber(out, row);
    if (column != 1) {
        out += ';';
        appendNumber(out, column);
    }
    out += 'H';
}

bool isBlank(const Cell& cell) { return cell.ch == ' '; }

// A blank shows only its background.
bool looksSame(const Cell& a, const Cell& b) {
    if (isBlank(a) && isBlank(b)) return (a.bg & 15) == (b.bg & 15);
    return a.ch == b.ch && (a.fg & 15) == (b.fg & 15) && (a.bg & 15) == (b.bg & 15);
}

}  // namespace

FrameWriter::FrameWriter(const TextScreen& next, const PresentOptions& options)
    : next_(next),
      options_(options),
      terminalRows_(std::max(options.terminalRows, 1)),
      terminalColumns_(std::max(options.terminalColumns, 1)),
      rows_(std::min(terminalRows_, kRows)),
      columns_(std::min(terminalColumns_, kColumns)) {}

void FrameWriter::assumeNothing() {
    out_ += "\x1b[?25l";
    visible_ = false;
    resetAttributes_ = true;
}

void FrameWriter::assumeShown(const TextScreen& last, TextCursor shape) {
    held_ = Held::Last;
    last_ = &last;
    fg_ = last.foreground() & 15;
    bg_ = last.background() & 15;
    visible_ = last.textCursor() != TextCursor::Hidden;
    shape_ = visible_ ? last.textCursor() : shape;
    row_ = std::clamp(last.cursorRow(), 1, rows_);
    column_ = std::max(last.cursorColumn(), 1);
    if (column_ > terminalColumns_) {
        column_ = terminalColumns_;
        wrapPending_ = true;  // maybe: it may also have been placed there
    }
}

FrameWriter::HeldRow FrameWriter::heldRow(int row) const {
    switch (held_) {
        case Held::Nothing: return {};
        case Held::Blanks: return HeldRow{nullptr, blankBackground_};
        case Held::Last:
            if (clearedFrom_ != 0 && row >= clearedFrom_) return HeldRow{nullptr, blankBackground_};
            if (scrolled_ == 0 || row > kScrollRows) return HeldRow{&last_->cell(row, 1)};
            if (row + scrolled_ <= kScrollRows) return HeldRow{&last_->cell(row + scrolled_, 1)};
            return scrolledInKnown_ ? HeldRow{nullptr, blankBackground_} : HeldRow{};
    }
    return {};
}

bool FrameWriter::HeldRow::shows(const Cell& wanted, int column) const {
    if (cells) return looksSame(cells[column - 1], wanted);
    return isBlank(wanted) && (wanted.bg & 15) == blanks;
}

int FrameWriter::HeldRow::firstNotShown(const Cell* wanted, int column, int end) const {
    if (cells) {
        for (; column <= end; ++column) {
            const Cell& a = cells[column - 1];
            const Cell& b = wanted[column - 1];
            // looksSame without its branches: a blank shows no foreground.
            const bool same = a.ch == b.ch && ((a.bg ^ b.bg) & 15) == 0 && (a.ch == ' ' || ((a.fg ^ b.fg) & 15) == 0);
            if (!same) return column;
        }
        return end + 1;
    }
    if (blanks < 0) return column <= end ? column : end + 1;
    return firstNotBlankOf(wanted, column, end, static_cast<std::uint8_t>(blanks));
}

void FrameWriter::clearScreen(std::uint8_t bg) {
    hideCursor();
    setColors(fg_ != kUnknown ? fg_ : next_.foreground() & 15, bg & 15);
    moveTo(1, 1, false);  // some terminals home the cursor on a clear: be there already
    out_ += "\x1b[2J";
    held_ = Held::Blanks;
    blankBackground_ = bg & 15;
}

void FrameWriter::clearFrom(int row, std::uint8_t bg) {
    hideCursor();
    setColors(fg_ != kUnknown ? fg_ : next_.foreground() & 15, bg & 15);
    moveTo(row, 1, false);
    out_ += "\x1b[J";
    clearedFrom_ = row;
    blankBackground_ = bg & 15;
}

void FrameWriter::clearToDefault() {
    hideCursor();
    out_ += "\x1b[0m";
    fg_ = bg_ = kUnknown;
    resetAttributes_ = false;
    moveTo(1, 1, false);
    out_ += "\x1b[2J";
    held_ = Held::Nothing;
}

void FrameWriter::scrollUp(int lines, std::uint8_t bg) {
    hideCursor();
    // Where erasing takes the default colours instead, the new rows are not known.
    if (options_.backgroundColorErase) setColors(fg_ != kUnknown ? fg_ : next_.foreground() & 15, bg & 15);
    out_ += "\x1b[1;";
    appendNumber(out_, kScrollRows);
    out_ += 'r';
    appendCup(out_, kScrollRows, 1);
    out_.append(static_cast<std::size_t>(lines), '\n');
    out_ += "\x1b[r";
    // Both region changes home the cursor; not relied on.
    row_ = column_ = kUnknown;
    wrapPending_ = false;
    scrolled_ = lines;  // over what was held: the last frame
    scrolledInKnown_ = options_.backgroundColorErase;
    blankBackground_ = bg & 15;
}

// A row that is byte for byte what the terminal holds needs no look at its cells.
bool FrameWriter::rowHeld(int row) const {
    if (held_ != Held::Last || (clearedFrom_ != 0 && row >= clearedFrom_)) return false;
    int source = row;
    if (scrolled_ != 0 && row <= kScrollRows) {
        source = row + scrolled_;
        if (source > kScrollRows) return false;
    }
    return std::memcmp(&last_->cell(source, 1), &next_.cell(row, 1), sizeof(Cell) * static_cast<std::size_t>(columns_)) == 0;
}

bool FrameWriter::drawDifferences(std::size_t limit) {
    for (int row = 1; row <= rows_; ++row) {
        if (out_.size() >= limit) return false;
        if (rowHeld(row)) continue;
        const HeldRow held = heldRow(row);
        const Cell* wanted = &next_.cell(row, 1);
        noEraseBefore_ = 0;
        for (int column = 1; column <= columns_;) {
            column = held.firstNotShown(wanted, column, columns_);
            if (column > columns_) break;
            if (const int end = eraseRun(row, column, held)) {
                column = end;
                continue;
            }
            moveTo(row, column, true);
            put(row, column);
            ++column;
            // The changed characters right behind it in the same colours go out
            // in one stretch (blanks and the last column take the way above).
            for (; column <= columns_ && column < terminalColumns_; ++column, ++column_) {
                const Cell& cell = wanted[column - 1];
                if (isBlank(cell) || (cell.fg & 15) != fg_ || (cell.bg & 15) != bg_ || held.shows(cell, column)) break;
                appendCellBytes(out_, cell.ch, options_);
            }
        }
    }
    return true;
}

void FrameWriter::finish() {
    setColors(next_.foreground() & 15, next_.background() & 15);
    const int row = std::clamp(next_.cursorRow(), 1, rows_);
    const int column = std::max(next_.cursorColumn(), 1);
    if (column > terminalColumns_) {
        // Waiting behind the last column: at the last column, wrap pending or not.
        if (row_ != row || column_ != terminalColumns_) moveTo(row, terminalColumns_, false);
    } else {
        moveTo(row, column, false);
    }
    const TextCursor wanted = next_.textCursor();
    if (wanted == TextCursor::Hidden) {
        hideCursor();
        return;
    }
    if (shape_ != wanted) out_ += wanted == TextCursor::Tall ? "\x1b[2 q" : "\x1b[4 q";
    shape_ = wanted;
    if (!visible_) out_ += "\x1b[?25h";
    visible_ = true;
}

void FrameWriter::hideCursor() {
    if (visible_) out_ += "\x1b[?25l";
    visible_ = false;
}

void FrameWriter::moveTo(int row, int column, bool mayHide) {
    if (row_ == row && column_ == column && !wrapPending_) return;
    // Drawing elsewhere would drag the visible cursor across the screen.
    if (mayHide && visible_ && row != row_) hideCursor();
    Step first, second, third;
    int best = cupLength(row, column);
    if (row_ != kUnknown) {
        const Step vertical = verticalMove(row);
        if (!wrapPending_) {
            if (vertical.length < best) {
                const Step horizontal = horizontalMove(row, column, best - vertical.length);
                if (vertical.length + horizontal.length < best) {
                    best = vertical.length + horizontal.length;
                    first = vertical;
                    second = horizontal;
                }
            }
        } else {
            // Only an absolute column or CR leaves a pending wrap the same way everywhere.
            if (const int length = csiLength(column) + vertical.length; length < best) {
                best = length;
                first = Step{'G', column, csiLength(column)};
                second = vertical;
            }
            Step forward = column == 1 ? Step{} : Step{'C', column - 1, csiLength(column - 1)};
            if (column > 1 && rewrite(row, 1, column, static_cast<std::size_t>(forward.length)))
                forward = Step{'w', 1, static_cast<int>(scratch_.size())};
            if (const int length = 1 + vertical.length + forward.length; length < best) {
                best = length;
                first = Step{'\r', 1, 1};
                second = vertical;
                third = forward;
            }
        }
    }
    if (first.kind == 0 && second.kind == 0 && third.kind == 0) {
        appendCup(out_, row, column);
    } else {
        for (const Step* step : {&first, &second, &third})
            if (step->kind != 0 && step->kind != '=') emit(*step);
    }
    row_ = row;
    column_ = column;
    wrapPending_ = false;
}

void FrameWriter::emit(const Step& step) {
    switch (step.kind) {
        case 0: return;
        case '\r': out_ += '\r'; return;
        case '\n': out_.append(static_cast<std::size_t>(step.n), '\n'); return;
        case '\b': out_.append(static_cast<std::size_t>(step.n), '\b'); return;
        case 'w': out_ += scratch_; return;
        case 'W': out_ += '\r'; out_ += scratch_; return;
        case 'R': out_ += '\r'; appendCsi(out_, step.n, 'C'); return;
        case '=': return;
        default: appendCsi(out_, step.n, step.kind);
    }
}

FrameWriter::Step FrameWriter::verticalMove(int to) const {
    if (to == row_) return Step{'=', 0, 0};
    Step best{'d', to, csiLength(to)};
    const int n = std::abs(to - row_);
    if (csiLength(n) < best.length) best = Step{to > row_ ? 'B' : 'A', n, csiLength(n)};
    if (to > row_ && n < best.length) best = Step{'\n', n, n};
    return best;
}

// From the current column to `to` on `row` (the cursor already on it); cells
// are sent again only where that takes fewer than `limit` bytes.
FrameWriter::Step FrameWriter::horizontalMove(int row, int to, int limit) const {
    if (to == column_) return Step{'=', 0, 0};
    if (to == 1) return Step{'\r', 1, 1};
    Step best{'G', to, csiLength(to)};
    const int n = std::abs(to - column_);
    if (csiLength(n) < best.length) best = Step{to > column_ ? 'C' : 'D', n, csiLength(n)};
    if (to < column_ && n < best.length) best = Step{'\b', n, n};
    if (const int length = 1 + csiLength(to - 1); length < best.length) best = Step{'R', to - 1, length};
    // Each cell sent again is a byte at least: only runs short enough are tried.
    const int within = std::min(best.length, limit);
    const auto bytes = [](int n) { return static_cast<std::size_t>(n); };
    if (to > column_ && to - column_ < within && rewrite(row, column_, to, bytes(within)))
        return Step{'w', column_, static_cast<int>(scratch_.size())};
    if (to < within && rewrite(row, 1, to, bytes(within - 1)))
        return Step{'W', 1, 1 + static_cast<int>(scratch_.size())};
    return best;
}

bool FrameWriter::rewrite(int row, int from, int to, std::size_t limit) const {
    std::string& bytes = scratch_;
    bytes.clear();
    if (fg_ == kUnknown || bg_ == kUnknown || to - 1 > columns_ || limit == 0) return false;
    for (int column = from; column < to; ++column) {
        const Cell& cell = next_.cell(row, column);
        if ((cell.bg & 15) != bg_ || (!isBlank(cell) && (cell.fg & 15) != fg_)) return false;
        appendCellBytes(bytes, cell.ch, options_);
        if (bytes.size() >= limit) return false;
    }
    return true;
}

int FrameWriter::eraseRun(int row, int column, const HeldRow& held) {
    if (!options_.backgroundColorErase) return 0;
    const Cell& first = next_.cell(row, column);
    if (!isBlank(first) || column < noEraseBefore_) return 0;
    const Cell* wanted = &next_.cell(row, 1);
    const int end = firstNotBlankOf(wanted, column, columns_, first.bg);
    // Erasing to the end of the line also clears what lies beyond the game's
    // columns: only where there is nothing beyond them.
    const bool toEdge = end > columns_ && columns_ == terminalColumns_;
    const int eraseLength = toEdge ? 3 : csiLength(end - column);
    // The cells the terminal does not show yet, counted only as far as the
    // choice needs.
    int needed = 0;
    for (int at = column; at < end && needed <= eraseLength; ++at)
        if (!held.shows(wanted[at - 1], at)) ++needed;
    // Nor does any later part of the run: it loses a needed cell for each byte the erase gets shorter.
    if (needed <= eraseLength) {
        noEraseBefore_ = end;
        return 0;
    }
    moveTo(row, column, true);
    setColors(fg_ != kUnknown ? fg_ : first.fg & 15, first.bg & 15);
    if (toEdge)
        out_ += "\x1b[K";
    else
        appendCsi(out_, end - column, 'X');
    return end;
}

void FrameWriter::put(int row, int column) {
    const Cell& cell = next_.cell(row, column);
    // A blank keeps whatever foreground is set: it does not show.
    setColors(isBlank(cell) && fg_ != kUnknown ? fg_ : cell.fg & 15, cell.bg & 15);
    appendCellBytes(out_, cell.ch, options_);
    if (column_ >= terminalColumns_)
        wrapPending_ = true;
    else
        ++column_;
}

void FrameWriter::setColors(int fg, int bg) {
    if (fg == fg_ && bg == bg_ && !resetAttributes_) return;
    out_ += "\x1b[";
    bool first = true;
    auto add = [this, &first](int code) {
        if (!first) out_ += ';';
        appendNumber(out_, code);
        first = false;
    };
    if (resetAttributes_) {
        add(0);
        fg_ = bg_ = kUnknown;
        resetAttributes_ = false;
    }
    if (fg != fg_) add(foregroundCode(fg));
    if (bg != bg_) add(backgroundCode(bg));
    out_ += 'm';
    fg_ = fg;
    bg_ = bg;
}

}  // namespace terminal
