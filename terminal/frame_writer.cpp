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
#include <string_view>
#include <utility>

#include "terminal/blank_runs.h"
#include "terminal/cell_bytes.h"

namespace terminal {

namespace {

// The fixed sequences, named so that the code says what each one does.
constexpr std::string_view kCsi = "\x1b[";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kTallCursor = "\x1b[2 q";       // a steady block: insert mode
constexpr std::string_view kUnderlineCursor = "\x1b[4 q";  // a steady underline
constexpr std::string_view kResetAttributes = "\x1b[0m";
constexpr std::string_view kClearScreen = "\x1b[2J";
constexpr std::string_view kClearToScreenEnd = "\x1b[J";
constexpr std::string_view kClearToLineEnd = "\x1b[K";
constexpr std::string_view kWholeScreenRegion = "\x1b[r";

// The PC's colours 0-7 in the order of the ANSI colour numbers; bit 3 is the bright form.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int foregroundCode(int pc) { return (pc < 8 ? 30 : 90) + kAnsiOfPc[pc & 7]; }
// The game keeps backgrounds below 8; above that the bright form is the nearest.
int backgroundCode(int pc) { return (pc < 8 ? 40 : 100) + kAnsiOfPc[pc & 7]; }

// The PC text palette's own values, as 0xRRGGBB.
constexpr std::uint32_t kPcPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                          0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                          0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// OSC 12 with the palette's value of `pc`.
void appendCursorColour(std::string& out, int pc) {
    constexpr char kHex[] = "0123456789abcdef";
    const std::uint32_t rgb = kPcPalette[pc & 15];
    out += "\x1b]12;#";
    for (int shift = 20; shift >= 0; shift -= 4) out += kHex[(rgb >> shift) & 15];
    out += '\a';
}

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
    out += kCsi;
    if (n != 1) appendNumber(out, n);
    out += final;
}

int digits(int n) { return n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : static_cast<int>(std::to_string(n).size()); }
int csiLength(int n) { return 3 + (n == 1 ? 0 : digits(n)); }
int cupLength(int row, int column) { return 3 + (row == 1 ? 0 : digits(row)) + (column == 1 ? 0 : 1 + digits(column)); }

void appendCup(std::string& out, int row, int column) {
    out += kCsi;
    if (row != 1) appendNumber(out, row);
    if (column != 1) {
        out += ';';
        appendNumber(out, column);
    }
    out += 'H';
}

bool isBlank(const Cell& cell) { return cell.ch == ' '; }

// A blank shows only its background, so its foreground does not count.
bool looksSame(const Cell& a, const Cell& b) { return a.ch == b.ch && a.bg == b.bg && (isBlank(a) || a.fg == b.fg); }

}  // namespace

FrameWriter::FrameWriter(const TextScreen& next, const PresentOptions& options)
    : next_(next),
      options_(options),
      terminalRows_(std::max(options.terminalRows, 1)),
      terminalColumns_(std::max(options.terminalColumns, 1)),
      rows_(std::min(terminalRows_, kRows)),
      columns_(std::min(terminalColumns_, kColumns)) {}

void FrameWriter::assumeNothing() {
    out_ += kHideCursor;
    visible_ = false;
    resetAttributes_ = true;
}

void FrameWriter::assumeShown(const TextScreen& last, TextCursor shape) {
    held_ = Held::Last;
    last_ = &last;
    fg_ = last.foreground();
    bg_ = last.background();
    visible_ = last.textCursor() != TextCursor::Hidden;
    shape_ = visible_ ? last.textCursor() : shape;
    row_ = std::clamp(last.cursorRow(), 1, rows_);
    column_ = std::max(last.cursorColumn(), 1);
    if (column_ > terminalColumns_) {
        // The last output left the cursor at the last column, with a wrap pending
        // if it drew there or without one if it moved there. Taking the wrap as
        // pending allows only the moves that land the same way in both cases.
        column_ = terminalColumns_;
        wrapPending_ = true;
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
    return isBlank(wanted) && wanted.bg == blanks;
}

int FrameWriter::HeldRow::firstNotShown(const Cell* wanted, int column, int end) const {
    if (cells) {
        for (; column <= end; ++column)
            if (!looksSame(cells[column - 1], wanted[column - 1])) return column;
        return end + 1;
    }
    if (blanks < 0) return column <= end ? column : end + 1;
    return firstNotBlankOf(wanted, column, end, static_cast<std::uint8_t>(blanks));
}

void FrameWriter::clearScreen(std::uint8_t bg) {
    hideCursor();
    setColors(fg_ != kUnknown ? fg_ : next_.foreground(), bg);
    // Some terminals home the cursor on a clear, so it is taken there first and
    // stands in the same place on all of them.
    moveTo(1, 1, Drag::KeepShown);
    out_ += kClearScreen;
    held_ = Held::Blanks;
    blankBackground_ = bg;
}

void FrameWriter::clearFrom(int row, std::uint8_t bg) {
    hideCursor();
    setColors(fg_ != kUnknown ? fg_ : next_.foreground(), bg);
    moveTo(row, 1, Drag::KeepShown);
    out_ += kClearToScreenEnd;
    clearedFrom_ = row;
    blankBackground_ = bg;
}

void FrameWriter::clearToDefault() {
    hideCursor();
    out_ += kResetAttributes;
    fg_ = bg_ = kUnknown;
    resetAttributes_ = false;
    moveTo(1, 1, Drag::KeepShown);
    out_ += kClearScreen;
    held_ = Held::Nothing;
}

void FrameWriter::scrollUp(int lines, std::uint8_t bg) {
    hideCursor();
    // A terminal that erases in the current background fills the new rows with
    // blanks of `bg`; on one that erases in its default colours they are not known.
    if (options_.backgroundColorErase) setColors(fg_ != kUnknown ? fg_ : next_.foreground(), bg);
    // A scroll region of rows 1-24, line feeds on its last row, the whole screen again.
    out_ += kCsi;
    out_ += "1;";
    appendNumber(out_, kScrollRows);
    out_ += 'r';
    appendCup(out_, kScrollRows, 1);
    out_.append(static_cast<std::size_t>(lines), '\n');
    out_ += kWholeScreenRegion;
    // Both changes of the region home the cursor on most terminals, but the
    // writer does not count on it: the position is not known.
    row_ = column_ = kUnknown;
    wrapPending_ = false;
    // What the terminal held was the last frame; its rows 1-24 now stand this
    // many rows higher.
    scrolled_ = lines;
    scrolledInKnown_ = options_.backgroundColorErase;
    blankBackground_ = bg;
}

// A row that is byte for byte what the terminal holds needs no look at its cells.
bool FrameWriter::rowHeld(int row) const {
    if (held_ != Held::Last || (clearedFrom_ != 0 && row >= clearedFrom_)) return false;
    int source = row;
    if (scrolled_ != 0 && row <= kScrollRows) {
        source = row + scrolled_;
        if (source > kScrollRows) return false;
    }
    return std::memcmp(&last_->cell(source, 1), &next_.cell(row, 1),
                       sizeof(Cell) * static_cast<std::size_t>(columns_)) == 0;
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
            moveTo(row, column, Drag::MayHide);
            put(row, column);
            ++column;
            // The changed characters right behind it in the same colours go out
            // in one stretch (blanks and the last column take the way above).
            for (; column <= columns_ && column < terminalColumns_; ++column, ++column_) {
                const Cell& cell = wanted[column - 1];
                if (isBlank(cell) || cell.fg != fg_ || cell.bg != bg_ || held.shows(cell, column)) break;
                appendCellBytes(out_, cell.ch, options_);
            }
        }
    }
    return true;
}

void FrameWriter::finish() {
    setColors(next_.foreground(), next_.background());
    const int row = std::clamp(next_.cursorRow(), 1, rows_);
    const int column = std::max(next_.cursorColumn(), 1);
    if (column > terminalColumns_) {
        // The game's cursor waits behind the last column, which no terminal can
        // show: the terminal's stands at the last column, with or without a
        // pending wrap, and is moved only when it is elsewhere.
        if (row_ != row || column_ != terminalColumns_) moveTo(row, terminalColumns_, Drag::KeepShown);
    } else {
        moveTo(row, column, Drag::KeepShown);
    }
    const TextCursor wanted = next_.textCursor();
    if (wanted == TextCursor::Hidden) {
        hideCursor();
        return;
    }
    // Set whenever the cursor is shown, or its colour changes while shown, so
    // that no frame needs to know what was set before it was hidden.
    if (options_.cursorColour && (!visible_ || (last_ && last_->foreground() != next_.foreground())))
        appendCursorColour(out_, next_.foreground());
    if (shape_ != wanted && options_.cursorShapes) out_ += wanted == TextCursor::Tall ? kTallCursor : kUnderlineCursor;
    shape_ = wanted;
    if (!visible_) out_ += kShowCursor;
    visible_ = true;
}

void FrameWriter::hideCursor() {
    if (visible_) out_ += kHideCursor;
    visible_ = false;
}

void FrameWriter::moveTo(int row, int column, Drag drag) {
    if (row_ == row && column_ == column && !wrapPending_) return;
    // Drawing elsewhere would drag the visible cursor across the screen.
    if (drag == Drag::MayHide && visible_ && row != row_) hideCursor();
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
                first = Step{Move::ToColumn, column, csiLength(column)};
                second = vertical;
            }
            Step forward = column == 1 ? Step{} : Step{Move::Forward, column - 1, csiLength(column - 1)};
            if (column > 1) {
                if (const auto cells = rewrite(row, 1, column, static_cast<std::size_t>(forward.length)))
                    forward = Step{Move::Rewrite, 1, cells->size, *cells};
            }
            if (const int length = 1 + vertical.length + forward.length; length < best) {
                best = length;
                first = Step{Move::CarriageReturn, 1, 1};
                second = vertical;
                third = forward;
            }
        }
    }
    if (first.kind == Move::None && second.kind == Move::None && third.kind == Move::None) {
        appendCup(out_, row, column);
    } else {
        for (const Step* step : {&first, &second, &third}) emit(*step);
    }
    row_ = row;
    column_ = column;
    wrapPending_ = false;
}

void FrameWriter::emit(const Step& step) {
    const auto count = static_cast<std::size_t>(step.n);
    switch (step.kind) {
        case Move::None:
        case Move::Stay: return;
        case Move::CarriageReturn: out_ += '\r'; return;
        case Move::LineFeeds: out_.append(count, '\n'); return;
        case Move::Backspaces: out_.append(count, '\b'); return;
        case Move::Up: appendCsi(out_, step.n, 'A'); return;
        case Move::Down: appendCsi(out_, step.n, 'B'); return;
        case Move::Forward: appendCsi(out_, step.n, 'C'); return;
        case Move::Back: appendCsi(out_, step.n, 'D'); return;
        case Move::ToColumn: appendCsi(out_, step.n, 'G'); return;
        case Move::ToRow: appendCsi(out_, step.n, 'd'); return;
        case Move::ReturnForward:
            out_ += '\r';
            appendCsi(out_, step.n, 'C');
            return;
        case Move::Rewrite: out_ += step.cells.view(); return;
        case Move::ReturnRewrite:
            out_ += '\r';
            out_ += step.cells.view();
            return;
    }
}

FrameWriter::Step FrameWriter::verticalMove(int to) const {
    if (to == row_) return Step{Move::Stay, 0, 0};
    Step best{Move::ToRow, to, csiLength(to)};
    const int n = std::abs(to - row_);
    if (csiLength(n) < best.length) best = Step{to > row_ ? Move::Down : Move::Up, n, csiLength(n)};
    if (to > row_ && n < best.length) best = Step{Move::LineFeeds, n, n};
    return best;
}

// From the current column to `to` on `row` (the cursor already on it); cells
// are sent again only where that takes fewer than `limit` bytes.
FrameWriter::Step FrameWriter::horizontalMove(int row, int to, int limit) const {
    if (to == column_) return Step{Move::Stay, 0, 0};
    if (to == 1) return Step{Move::CarriageReturn, 1, 1};
    Step best{Move::ToColumn, to, csiLength(to)};
    const int n = std::abs(to - column_);
    if (csiLength(n) < best.length) best = Step{to > column_ ? Move::Forward : Move::Back, n, csiLength(n)};
    if (to < column_ && n < best.length) best = Step{Move::Backspaces, n, n};
    if (const int length = 1 + csiLength(to - 1); length < best.length)
        best = Step{Move::ReturnForward, to - 1, length};
    // Each cell sent again is a byte at least: only runs short enough are tried.
    const int within = std::min(best.length, limit);
    const auto bytes = [](int n) { return static_cast<std::size_t>(n); };
    if (to > column_ && to - column_ < within) {
        if (const auto cells = rewrite(row, column_, to, bytes(within)))
            return Step{Move::Rewrite, column_, cells->size, *cells};
    }
    if (to < within) {
        if (const auto cells = rewrite(row, 1, to, bytes(within - 1)))
            return Step{Move::ReturnRewrite, 1, 1 + cells->size, *cells};
    }
    return best;
}

std::optional<FrameWriter::Cells> FrameWriter::rewrite(int row, int from, int to, std::size_t limit) const {
    if (fg_ == kUnknown || bg_ == kUnknown || to - 1 > columns_ || limit == 0) return std::nullopt;
    std::string bytes;
    for (int column = from; column < to; ++column) {
        const Cell& cell = next_.cell(row, column);
        if (cell.bg != bg_ || (!isBlank(cell) && cell.fg != fg_)) return std::nullopt;
        appendCellBytes(bytes, cell.ch, options_);
        if (bytes.size() >= limit) return std::nullopt;
    }
    Cells cells;
    if (bytes.size() > cells.bytes.size()) return std::nullopt;
    std::copy(bytes.begin(), bytes.end(), cells.bytes.begin());
    cells.size = static_cast<std::uint8_t>(bytes.size());
    return cells;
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
    // The erase pays off only when the run holds more cells the terminal does
    // not show yet than the erase takes bytes, so they are counted no further.
    int needed = 0;
    for (int at = column; at < end && needed <= eraseLength; ++at)
        if (!held.shows(wanted[at - 1], at)) ++needed;
    // Sending the cells is cheaper. No later part of the run would pay off
    // either, since each byte the erase saves there loses at least one needed
    // cell, so the rest of the run is not tried again.
    if (needed <= eraseLength) {
        noEraseBefore_ = end;
        return 0;
    }
    moveTo(row, column, Drag::MayHide);
    setColors(fg_ != kUnknown ? fg_ : first.fg, first.bg);
    if (toEdge)
        out_ += kClearToLineEnd;
    else
        appendCsi(out_, end - column, 'X');
    return end;
}

void FrameWriter::put(int row, int column) {
    const Cell& cell = next_.cell(row, column);
    // A blank shows no foreground, so it keeps the one that is set and needs no
    // change of colour for it.
    setColors(isBlank(cell) && fg_ != kUnknown ? fg_ : cell.fg, cell.bg);
    appendCellBytes(out_, cell.ch, options_);
    if (column_ >= terminalColumns_)
        wrapPending_ = true;
    else
        ++column_;
}

void FrameWriter::setColors(int fg, int bg) {
    if (fg == fg_ && bg == bg_ && !resetAttributes_) return;
    out_ += kCsi;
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
    // 38;2;r;g;b or 48;2;r;g;b: the exact colour, as 2;r;g;b behind the
    // palette code's tens (3 or 4, and 8).
    auto addExact = [&](int layer, int pc) {
        add(layer * 10 + 8);
        const std::uint32_t rgb = kPcPalette[pc & 15];
        for (const int part :
             {2, static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF)})
            add(part);
    };
    if (fg != fg_) {
        if (options_.exactColours)
            addExact(3, fg);
        else
            add(foregroundCode(fg));
    }
    if (bg != bg_) {
        if (options_.exactColours)
            addExact(4, bg);
        else
            add(backgroundCode(bg));
    }
    out_ += 'm';
    fg_ = fg;
    bg_ = bg;
}

}  // namespace terminal
