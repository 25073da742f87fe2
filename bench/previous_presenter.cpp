// The presenter as it was before it priced its moves, kept unchanged to
// print its bytes beside today's on the same frames: CUP or a forward move,
// ECH for runs of blanks, the cursor hidden around every change.
#include "bench/previous_presenter.h"

#include <algorithm>
#include <cstdint>

#include "text/cp852.h"

namespace bench {

using namespace terminal;

namespace {

constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kUnknown = -1;

int foregroundCode(std::uint8_t pc) {
    const int c = pc & 15;
    return (c < 8 ? 30 : 90) + kAnsiOfPc[c & 7];
}

// The game keeps backgrounds below 8; above that the bright form is the
// nearest the terminal has.
int backgroundCode(std::uint8_t pc) {
    const int c = pc & 15;
    return (c < 8 ? 40 : 100) + kAnsiOfPc[c & 7];
}

bool cursorVisible(TextCursor state) { return state != TextCursor::Hidden; }

// A blank shows only its background, so blanks cleared in another foreground
// look the same and are not sent again.
bool isBlank(const Cell& cell) { return cell.ch == ' '; }
bool looksSame(const Cell& a, const Cell& b) {
    return a == b || (isBlank(a) && isBlank(b) && (a.bg & 15) == (b.bg & 15));
}

class FrameWriter {
public:
    FrameWriter(const TextScreen& next, const PresentOptions& options)
        : next_(next),
          options_(options),
          rows_(std::clamp(options.terminalRows, 0, kRows)),
          columns_(std::clamp(options.terminalColumns, 0, kColumns)) {}

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    std::string take() { return std::move(out_); }

    void startFullRedraw() {
        out_ += "\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
        row_ = 1;
        column_ = 1;
        visible_ = false;
    }

    // What the terminal is known to hold after an output that showed `last`.
    void startFrom(const TextScreen& last) {
        fg_ = last.foreground() & 15;
        bg_ = last.background() & 15;
        visible_ = cursorVisible(last.textCursor());
        shape_ = last.textCursor();
        if (visible_) {
            row_ = cursorRowOf(last);
            column_ = cursorColumnOf(last);
        }
    }

    void hideCursor() {
        if (visible_) out_ += "\x1b[?25l";
        visible_ = false;
    }

    void writeCell(int row, int column) {
        moveTo(row, column);
        put(next_.cell(row, column));
    }

    // Sends the blanks from `column` on as one erase when that is shorter than
    // sending the cells of the run that need it; gives the column behind the
    // run, or 0 when nothing was sent.
    int eraseRun(int row, int column, const TextScreen* last) {
        if (!options_.backgroundColorErase) return 0;
        const Cell& first = next_.cell(row, column);
        if (!isBlank(first)) return 0;
        int end = column;
        std::size_t needed = 0;
        for (; end <= columns_; ++end) {
            const Cell& cell = next_.cell(row, end);
            if (!isBlank(cell) || (cell.bg & 15) != (first.bg & 15)) break;
            if (!last || !looksSame(last->cell(row, end), cell)) ++needed;
        }
        const std::string erase = "\x1b[" + std::to_string(end - column) + "X";
        if (needed <= erase.size()) return 0;
        moveTo(row, column);
        setColors(fg_ != kUnknown ? fg_ : first.fg & 15, first.bg & 15);
        out_ += erase;
        return end;
    }

    void finish() {
        setColors(next_.foreground() & 15, next_.background() & 15);
        const TextCursor wanted = next_.textCursor();
        if (!cursorVisible(wanted)) {
            hideCursor();
            return;
        }
        const int row = cursorRowOf(next_);
        const int column = cursorColumnOf(next_);
        moveTo(row, column);
        if (shape_ != wanted) out_ += wanted == TextCursor::Tall ? "\x1b[2 q" : "\x1b[4 q";
        if (!visible_) out_ += "\x1b[?25h";
    }

private:
    int cursorRowOf(const TextScreen& screen) const { return std::clamp(screen.cursorRow(), 1, std::max(rows_, 1)); }
    int cursorColumnOf(const TextScreen& screen) const {
        return std::clamp(screen.cursorColumn(), 1, std::max(columns_, 1));
    }

    std::size_t glyphBytes(std::uint8_t ch) const {
        if (!options_.utf8) return 1;
        const char32_t c = text::cp852::toUnicode(ch);
        return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    }

    void moveTo(int row, int column) {
        if (row_ == row && column_ == column) return;
        if (row_ == row && column_ != kUnknown && column_ < column) {
            const std::string forward = "\x1b[" + std::to_string(column - column_) + "C";
            if (gapRewritable(row, column_, column, forward.size())) {
                while (column_ < column) put(next_.cell(row, column_));
            } else {
                out_ += forward;
                column_ = column;
            }
            return;
        }
        cup(row, column);
    }

    // The unchanged cells from `from` up to `to` can be sent again as they
    // stand, in the current colours, in fewer than `limit` bytes.
    bool gapRewritable(int row, int from, int to, std::size_t limit) const {
        std::size_t bytes = 0;
        for (int column = from; column < to; ++column) {
            const Cell& cell = next_.cell(row, column);
            if ((!isBlank(cell) && (cell.fg & 15) != fg_) || (cell.bg & 15) != bg_) return false;
            bytes += glyphBytes(cell.ch);
            if (bytes >= limit) return false;
        }
        return true;
    }

    void cup(int row, int column) {
        out_ += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
        row_ = row;
        column_ = column;
    }

    void setColors(int fg, int bg) {
        if (fg == fg_ && bg == bg_) return;
        out_ += "\x1b[";
        if (fg != fg_) out_ += std::to_string(foregroundCode(static_cast<std::uint8_t>(fg)));
        if (fg != fg_ && bg != bg_) out_ += ';';
        if (bg != bg_) out_ += std::to_string(backgroundCode(static_cast<std::uint8_t>(bg)));
        out_ += 'm';
        fg_ = fg;
        bg_ = bg;
    }

    void put(const Cell& cell) {
        // A blank keeps whatever foreground is set: it does not show.
        setColors(isBlank(cell) && fg_ != kUnknown ? fg_ : cell.fg & 15, cell.bg & 15);
        appendGlyph(cell.ch);
        // Behind the last column the terminal may wrap at the next character.
        if (column_ >= columns_)
            column_ = row_ = kUnknown;
        else
            ++column_;
    }

    // The terminal's bytes for one code page 852 byte.
    void appendGlyph(std::uint8_t ch) {
        if (options_.utf8)
            text::cp852::appendUtf8(out_, text::cp852::toUnicode(ch));
        else if (options_.singleByteOutput)
            out_ += (*options_.singleByteOutput)[ch];
        else
            out_ += text::cp852::toAscii(ch);
    }

    const TextScreen& next_;
    const PresentOptions& options_;
    const int rows_;
    const int columns_;
    std::string out_;
    int row_ = kUnknown;
    int column_ = kUnknown;
    int fg_ = kUnknown;
    int bg_ = kUnknown;
    bool visible_ = false;
    TextCursor shape_ = TextCursor::Hidden;
};

}  // namespace

std::string previousPresentFrame(const TextScreen* last, const TextScreen& next, const PresentOptions& options) {
    FrameWriter writer(next, options);
    if (!last) {
        writer.startFullRedraw();
        for (int row = 1; row <= writer.rows(); ++row) {
            for (int column = 1; column <= writer.columns();) {
                if (const int end = writer.eraseRun(row, column, nullptr)) {
                    column = end;
                    continue;
                }
                writer.writeCell(row, column++);
            }
        }
        writer.finish();
        return writer.take();
    }

    writer.startFrom(*last);
    bool hidden = false;
    for (int row = 1; row <= writer.rows(); ++row) {
        for (int column = 1; column <= writer.columns();) {
            if (looksSame(last->cell(row, column), next.cell(row, column))) {
                ++column;
                continue;
            }
            if (!hidden) {
                writer.hideCursor();
                hidden = true;
            }
            if (const int end = writer.eraseRun(row, column, last)) {
                column = end;
                continue;
            }
            writer.writeCell(row, column++);
        }
    }
    writer.finish();
    return writer.take();
}

}  // namespace bench
