// The bytes of one output together with what the terminal holds as they go
// out: which cells show what (as far as known), where the cursor stands (or
// that it may wait behind the last column), the colours, and whether the
// cursor is visible and in which shape. Every step keeps that picture true and
// picks its cheapest form, so the presenter only decides what to draw.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "terminal/presenter.h"
#include "terminal/text_screen.h"

namespace terminal {

static_assert(sizeof(Cell) == 3 && std::is_trivially_copyable_v<Cell>, "rows are compared as bytes");

class FrameWriter {
public:
    FrameWriter(const TextScreen& next, const PresentOptions& options);

    // Nothing about the terminal is known: hides the cursor, resets the attributes.
    void assumeNothing();
    // The terminal shows `last` as an output left it, in the cursor shape `shape`
    // (Hidden: not known).
    void assumeShown(const TextScreen& last, TextCursor shape);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    // Whole screen operations need the game's area to be the whole width and the
    // terminal no taller than the game's screen.
    bool ownsWholeScreen() const { return terminalColumns_ == kColumns && terminalRows_ <= kRows; }

    // The terminal erases in the background colour `bg`, then shows blanks everywhere.
    void clearScreen(std::uint8_t bg);
    // The rows from `row` on erased in the background colour `bg` (the terminal
    // shows `last` above them).
    void clearFrom(int row, std::uint8_t bg);
    // Only the attributes reset and the screen cleared in the default colours: no cell known.
    void clearToDefault();
    // Rows 1-24 moved up `lines` rows, as the frame's own scrolling did.
    void scrollUp(int lines, std::uint8_t bg);
    // Draws every cell of the frame that the terminal does not show yet;
    // gives up (false) once the output has reached `limit` bytes.
    bool drawDifferences(std::size_t limit = std::numeric_limits<std::size_t>::max());
    // The frame's colours, cursor position, shape and visibility.
    void finish();

    void hideCursor();
    std::size_t size() const { return out_.size(); }
    std::string take() { return std::move(out_); }
    TextCursor shape() const { return shape_; }

private:
    // What the terminal held before this output, as far as known. The cells
    // this output sends are never asked for again: the drawing goes once from
    // the top left to the bottom right, and only cells behind it are sent again.
    enum class Held : std::uint8_t { Nothing, Blanks, Last };
    // What the terminal shows on one row: the cells of a row of last_, or
    // blanks of one background (-1: not known).
    struct HeldRow {
        const Cell* cells = nullptr;
        int blanks = -1;
        bool shows(const Cell& wanted, int column) const;
        // The first column from `column` up to `end` whose cell of `wanted`
        // it does not show; end + 1 if it shows them all.
        int firstNotShown(const Cell* wanted, int column, int end) const;
    };
    HeldRow heldRow(int row) const;
    bool rowHeld(int row) const;

    // The ways a cursor move can go out, each with its count or parameter `n`.
    enum class Move : std::uint8_t {
        None,            // not chosen
        Stay,            // already on the row or column: nothing to send
        CarriageReturn,  // CR: to column 1
        LineFeeds,       // n LF: down, the column kept
        Backspaces,      // n BS: left
        Up,              // CSI n A
        Down,            // CSI n B
        Forward,         // CSI n C
        Back,            // CSI n D
        ToColumn,        // CSI n G
        ToRow,           // CSI n d
        ReturnForward,   // CR, then CSI n C
        Rewrite,         // the cells on the way sent again, held in the step
        ReturnRewrite,   // CR, then the cells held in the step
    };
    // One part of a cursor move, priced in bytes before anything is sent.
    // The cells a rewrite sends again: never more than a cursor move costs,
    // which is at most a full position's 8 bytes.
    struct Cells {
        std::array<char, 15> bytes{};
        std::uint8_t size = 0;
        std::string_view view() const { return {bytes.data(), size}; }
    };
    struct Step {
        Move kind = Move::None;
        int n = 0;
        int length = 0;
        Cells cells{};  // of the rewrites
    };
    // Drawing may hide a visible cursor that would be dragged across rows;
    // placing the frame's own cursor never does.
    enum class Drag : std::uint8_t { MayHide, KeepShown };
    void moveTo(int row, int column, Drag drag);
    void emit(const Step& step);
    Step verticalMove(int to) const;
    Step horizontalMove(int row, int to, int limit) const;
    // The bytes of the cells of `row` from `from` up to `to` as they are to
    // show, if the current colours are theirs and they take fewer than `limit` bytes.
    std::optional<Cells> rewrite(int row, int from, int to, std::size_t limit) const;

    // Sends a run of blanks from `column` as one erase where that is cheaper;
    // the column behind the run, or 0 when nothing was sent.
    int eraseRun(int row, int column, const HeldRow& held);
    void put(int row, int column);
    void setColors(int fg, int bg);

    const TextScreen& next_;
    const PresentOptions& options_;
    const int terminalRows_;
    const int terminalColumns_;
    const int rows_;  // the part of the game's screen the terminal has
    const int columns_;
    Held held_ = Held::Nothing;
    const TextScreen* last_ = nullptr;
    std::uint8_t blankBackground_ = 0;  // of Blanks, and of the rows scrolled in
    int clearedFrom_ = 0;               // rows of last_ from here on erased to blanks of blankBackground_
    int scrolled_ = 0;                  // rows 1-24 of last_ moved up this far
    bool scrolledInKnown_ = false;      // the rows scrolled in are blanks of blankBackground_
    int noEraseBefore_ = 0;             // a run of blanks up to here was found cheaper sent
    std::string out_;

    static constexpr int kUnknown = -1;
    int row_ = kUnknown;
    int column_ = kUnknown;
    // Behind the terminal's last column a character would wrap first, and
    // terminals differ in what a relative move does there: only absolute
    // column moves and CR are trusted.
    bool wrapPending_ = false;
    int fg_ = kUnknown;
    int bg_ = kUnknown;
    bool resetAttributes_ = false;  // the next SGR starts with a reset
    bool visible_ = false;
    TextCursor shape_ = TextCursor::Hidden;
};

}  // namespace terminal
