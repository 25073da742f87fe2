/*
 * Plays a byte stream into a grid of glyphs and colours, then compares that grid with a frame.
 * Control bytes and escape sequences are parsed and change the cursor, colours, scroll region or
 * cells; other bytes are taken as UTF-8 characters and written at the cursor. The pending wrap
 * ties these together: a character in the last column sets it, and the other operations either
 * clear it, leave it or refuse to run. The first failure is kept with its position, and the
 * comparison reports it before looking at anything else.
 */
#include "support/model_terminal.h"

#include <algorithm>
#include <cctype>

#include "text/cp852.h"

namespace testing_support {

namespace {

// The table swaps the red and blue bits, which SGR numbers the other way round: 1 gives 34, and 9,
// its bright form, gives 94.
int fgCode(int pc) { return (pc < 8 ? 30 : 90) + "\0\4\2\6\1\5\3\7"[pc & 7]; }
int bgCode(int pc) { return (pc < 8 ? 40 : 100) + "\0\4\2\6\1\5\3\7"[pc & 7]; }

// The PC palette's values as published for its text mode, written apart from
// the presenter's table so a fault in either shows.
int exactCode(int pc) {
    // Bit 3 lifts all three channels by 0x55, so a channel is 0 or 0xAA when dark and 0x55 or 0xFF
    // when bright.
    const int low = pc & 8 ? 0x55 : 0;
    const int high = low + 0xAA;
    const int red = pc & 4 ? high : low;
    // Colour 6 is brown, not dark yellow: its green is halved to give 0xAA5500. Colour 14 follows
    // the general rule.
    const int green = pc == 6 ? 0x55 : pc & 2 ? high : low;
    const int blue = pc & 1 ? high : low;
    // kExact lies above the 24 colour bits, so exact black differs from 0, the terminal's default
    // colour.
    return ModelTerminal::kExact + (red << 16) + (green << 8) + blue;
}

// Splits at semicolons and skips whatever is not a digit, so "?25" gives 25. An empty part counts
// as 0 and empty input gives a single 0, so callers may read element 0 unchecked.
std::vector<int> numbers(std::string_view params) {
    std::vector<int> out;
    std::size_t start = 0;
    for (;;) {
        // Without a further semicolon npos becomes the size, which makes the last part end like
        // the others.
        const std::size_t semi = std::min(params.find(';', start), params.size());
        const std::string_view part = params.substr(start, semi - start);
        int n = 0;
        for (char c : part) n = std::isdigit(static_cast<unsigned char>(c)) ? n * 10 + (c - '0') : n;
        out.push_back(n);
        if (semi == params.size()) return out;
        start = semi + 1;
    }
}

}  // namespace

ModelTerminal::ModelTerminal(int rows, int columns, bool backgroundColorErase, bool exactColours, bool cursorColour)
    : rows_(rows),
      columns_(columns),
      backgroundColorErase_(backgroundColorErase),
      exactColours_(exactColours),
      cursorColour_(cursorColour),
      cells_(rows * columns),
      bottom_(rows) {}

bool ModelTerminal::fail(std::string what) {
    // Later errors are dropped, as they may only follow from the first. The constant false lets
    // callers return the call itself.
    if (error_.empty())
        error_ = std::move(what) + " (at row " + std::to_string(row) + ", column " + std::to_string(column) + ")";
    return false;
}

// No parser state is kept between calls, so an escape sequence has to be complete within one call;
// cursor, colours and cells do carry over.
bool ModelTerminal::apply(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x20 || lead == 0x7F) {
            if (!control(bytes, i)) return false;
            continue;
        }
        // The lead byte alone gives the length of the UTF-8 character, which fills one cell
        // whatever its byte count.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (!put(std::string(bytes.substr(i, length)))) return false;
        i += length;
    }
    return true;
}

// On entry i is at the control byte; on success it is behind everything the control or sequence
// used, where apply goes on.
bool ModelTerminal::control(std::string_view bytes, std::size_t& i) {
    const char c = bytes[i++];
    switch (c) {
        case '\r':
            ++seen_["CR"];
            column = 1;
            wrapPending = false;
            return true;
        case '\n': ++seen_["LF"]; return lineFeed();
        case '\b':
            ++seen_["BS"];
            if (wrapPending) return fail("backspace while the wrap is pending");
            column = std::max(column - 1, 1);
            return true;
        case '\a': return true;
        case '\x1b': {
            if (i < bytes.size() && bytes[i] == ']') {
                // Only BEL is accepted as the end of an OSC.
                const std::size_t end = bytes.find('\a', i);
                if (end == std::string_view::npos) return fail("unfinished OSC");
                const std::string_view text = bytes.substr(i + 1, end - i - 1);
                i = end + 1;
                return osc(text);
            }
            if (i >= bytes.size() || bytes[i] != '[') return fail("ESC not followed by [");
            // Steps over the bracket, then looks for the final byte, which lies in 0x40 to 0x7E;
            // everything before it is parameters.
            std::size_t end = ++i;
            while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
            if (end >= bytes.size()) return fail("unfinished sequence");
            const std::string_view params = bytes.substr(i, end - i);
            i = end + 1;
            return sequence(params, bytes[end]);
        }
        default: return fail("control byte " + std::to_string(static_cast<unsigned char>(c)));
    }
}

// Only the cursor colour: OSC 12 with #rrggbb, OSC 112 to give it back.
bool ModelTerminal::osc(std::string_view text) {
    ++seen_["OSC"];
    if (text == "112") {
        cursorColourSet = 0;
        return true;
    }
    // Ten characters are the four of the prefix and six hex digits, which must be lower case.
    if (!text.starts_with("12;#") || text.size() != 10) return fail("OSC " + std::string(text));
    int rgb = 0;
    for (const char c : text.substr(4)) {
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : c >= 'a' && c <= 'f'                      ? c - 'a' + 10
                                                                      : -1;
        if (digit < 0) return fail("OSC " + std::string(text));
        rgb = rgb * 16 + digit;
    }
    cursorColourSet = kExact + rgb;
    return true;
}

bool ModelTerminal::sequence(std::string_view params, char final) {
    const bool isPrivate = !params.empty() && params[0] == '?';
    const bool spaced = !params.empty() && params.back() == ' ';
    // Counted before any check, so a refused sequence shows up too. Showing the cursor counts as
    // "?h", setting its shape as " q".
    ++seen_[std::string(isPrivate ? "?" : "") + (spaced ? " " : "") + final];
    const std::vector<int> n = numbers(params);
    // A missing or zero count means 1 for moves and positions. Erasing and colours read the raw
    // numbers instead, because 0 has its own meaning there.
    const int first = std::max(n[0], 1);
    // What terminals agree on while the wrap is pending: CR, absolute moves, colours, cursor.
    const bool absolute = final == 'H' || final == 'f' || final == 'G' || final == '`' || final == 'm' ||
                          final == 'r' || final == 'J' || isPrivate || spaced;
    // A row move with 'd' is not among the exceptions and fails here. Colours, cursor settings and
    // 'J' pass but leave the wrap pending.
    if (wrapPending && !absolute) return fail(std::string("sequence ") + final + " while the wrap is pending");
    if (isPrivate) {
        if (params != "?25" || (final != 'l' && final != 'h'))
            return fail("private mode " + std::string(params) + final);
        visible = final == 'h';
        return true;
    }
    if (spaced) {
        if (final != 'q') return fail("unknown sequence");
        // The blank before the final byte stays in the stored shape, and differenceFrom compares
        // with it: "2 " or "4 ".
        shape = std::string(params);
        return true;
    }
    switch (final) {
        case 'H':
        case 'f':
            row = std::clamp(first, 1, rows_);
            // A missing column means 1, so "5H" goes to row 5, column 1.
            column = n.size() > 1 ? std::clamp(n[1], 1, columns_) : 1;
            wrapPending = false;
            return true;
        case 'A': row = std::max(row - first, 1); return true;
        case 'B': row = std::min(row + first, rows_); return true;
        case 'C': column = std::min(column + first, columns_); return true;
        case 'D': column = std::max(column - first, 1); return true;
        case 'G':
        case '`':
            column = std::clamp(first, 1, columns_);
            wrapPending = false;
            return true;
        case 'd': row = std::clamp(first, 1, rows_); return true;
        case 'X':
            // Stops at the right edge and leaves the cursor alone: on 80 columns, erasing 5 from
            // column 78 clears 78 to 80.
            for (int c = column; c < std::min(column + first, columns_ + 1); ++c) cells_[index(row, c)] = erased();
            return true;
        case 'K':
            if (n[0] != 0) return fail("EL " + std::to_string(n[0]));
            for (int c = column; c <= columns_; ++c) cells_[index(row, c)] = erased();
            return true;
        case 'J':
            // Neither form moves the cursor. Form 0 includes the cursor's cell, so with the wrap
            // pending it also clears the character just written in the last column.
            if (n[0] == 2)
                std::fill(cells_.begin(), cells_.end(), erased());
            else if (n[0] == 0)
                std::fill(cells_.begin() + index(row, column), cells_.end(), erased());
            else
                return fail("ED " + std::to_string(n[0]));
            return true;
        case 'r':
            top_ = params.empty() ? 1 : first;
            // A missing or zero bottom means the last row, so an empty "r" restores the full
            // screen. The region needs at least two rows.
            bottom_ = n.size() > 1 && n[1] > 0 ? std::min(n[1], rows_) : rows_;
            if (top_ >= bottom_) return fail("scroll region " + std::string(params));
            // Setting the region sends the cursor home, so the sender has to position it again
            // afterwards.
            row = column = 1;
            wrapPending = false;
            return true;
        case 'S': scroll(first); return true;
        case 'm':
            for (std::size_t at = 0; at < n.size(); ++at) {
                const int code = n[at];
                if (code == 38 || code == 48) {
                    // Only the RGB form is known, with four numbers behind the code: 38;2;170;85;0
                    // sets the foreground to kExact plus 0xAA5500.
                    if (at + 4 >= n.size() || n[at + 1] != 2 || n[at + 2] > 255 || n[at + 3] > 255 || n[at + 4] > 255)
                        return fail("SGR " + std::string(params));
                    (code == 38 ? fg : bg) = kExact + (n[at + 2] << 16) + (n[at + 3] << 8) + n[at + 4];
                    // Skips the numbers just used; the loop's own step passes the code, so further
                    // codes in the same sequence still count.
                    at += 4;
                } else if (code == 0)
                    fg = bg = 0;
                else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97))
                    fg = code;
                else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107))
                    bg = code;
                else
                    return fail("SGR " + std::to_string(code));
            }
            return true;
        default: return fail("unknown sequence " + std::string(params) + final);
    }
}

// Moves down without touching the column. On the region's bottom row it scrolls the region
// instead, which is allowed only when the region is smaller than the screen.
bool ModelTerminal::lineFeed() {
    if (wrapPending) return fail("line feed while the wrap is pending");
    if (row == bottom_) {
        if (top_ == 1 && bottom_ == rows_) return fail("a line feed would scroll the whole screen");
        scroll(1);
        return true;
    }
    // Reached only when the region ends above the last row and the cursor stands below it.
    if (row == rows_) return fail("line feed on the last row");
    ++row;
    return true;
}

void ModelTerminal::scroll(int lines) {
    for (int i = 0; i < lines; ++i) {
        // Copies from the top down, so each row is read before it is overwritten. Rows outside the
        // region stay as they are.
        for (int r = top_; r < bottom_; ++r)
            std::copy_n(cells_.begin() + index(r + 1, 1), columns_, cells_.begin() + index(r, 1));
        std::fill_n(cells_.begin() + index(bottom_, 1), columns_, erased());
    }
}

bool ModelTerminal::put(std::string glyph) {
    if (wrapPending) return fail("a character behind the last column would wrap");
    cells_[index(row, column)] = Shown{std::move(glyph), fg, bg};
    // The cursor stays on the last column and only the flag tells that the column is already
    // filled.
    if (column == columns_)
        wrapPending = true;
    else
        ++column;
    return true;
}

std::string ModelTerminal::differenceFrom(const terminal::TextScreen& frame) const {
    const int rows = std::min(rows_, terminal::kRows);
    const int columns = std::min(columns_, terminal::kColumns);
    if (!error_.empty()) return error_;
    const auto fgOf = [this](int pc) { return exactColours_ ? exactCode(pc) : fgCode(pc); };
    const auto bgOf = [this](int pc) { return exactColours_ ? exactCode(pc) : bgCode(pc); };
    // A new terminal has 0 for both colours, which matches no frame colour, so the colours must
    // have been set by now.
    if (fg != fgOf(frame.foreground() & 15) || bg != bgOf(frame.background() & 15))
        return "colours " + std::to_string(fg) + "/" + std::to_string(bg);
    const int wantedRow = std::clamp(frame.cursorRow(), 1, rows);
    const int wantedColumn = std::min(frame.cursorColumn(), columns_);
    // A frame cursor beyond the right edge is expected on the last column, where a pending wrap is
    // accepted. On 80 columns, frame column 81 allows it and column 80 does not.
    if (row != wantedRow || column != wantedColumn || (wrapPending && frame.cursorColumn() <= columns_))
        return "cursor at " + std::to_string(row) + "," + std::to_string(column) +
               (wrapPending ? " (wrap pending)" : "") + " instead of " + std::to_string(wantedRow) + "," +
               std::to_string(frame.cursorColumn());
    if (visible != (frame.textCursor() != terminal::TextCursor::Hidden))
        return visible ? "cursor visible" : "cursor hidden";
    // Shape and colour are compared only for a visible cursor, so a hidden one may keep old
    // settings.
    if (visible && shape != (frame.textCursor() == terminal::TextCursor::Tall ? "2 " : "4 "))
        return "cursor shape " + shape;
    if (cursorColour_ && visible && cursorColourSet != exactCode(frame.foreground() & 15))
        return "cursor colour " + std::to_string(cursorColourSet - kExact);
    for (int r = 1; r <= rows_; ++r)
        for (int c = 1; c <= columns_; ++c) {
            Shown seen = at(r, c);
            const std::string where = " at row " + std::to_string(r) + ", column " + std::to_string(c);
            if (r > rows || c > columns) {
                // Outside the game's area a cell must still be a blank in default colours; even an
                // erase in another background counts as a change.
                if (seen != Shown{}) return "a cell beyond the game's screen changed" + where;
                continue;
            }
            const terminal::Cell& cell = frame.cell(r, c);
            Shown wanted{"", fgOf(cell.fg & 15), bgOf(cell.bg & 15)};
            // The wanted glyph starts empty because the conversion appends to it.
            text::cp852::appendUtf8(wanted.glyph, text::cp852::toUnicode(cell.ch));
            if (cell.ch == ' ') seen.fg = wanted.fg;  // a blank shows no foreground
            if (seen != wanted)
                return "cell \"" + seen.glyph + "\" " + std::to_string(seen.fg) + "/" + std::to_string(seen.bg) +
                       " instead of \"" + wanted.glyph + "\"" + where;
        }
    return {};
}

}  // namespace testing_support
