// Frame diff to terminal bytes. Pure: the output depends only on `last`,
// `next`, the options and the shape, so what the terminal holds between two
// outputs is fixed by these invariants, which every output keeps (an output
// that would change nothing is empty):
// - the cells of the drawn area (the 80 x 25 area clipped to the terminal)
//   show the frame's cells (a blank only its background: its foreground
//   does not show, so it is neither compared nor set);
// - the terminal's colours (SGR) are the frame's current colours;
// - the terminal's cursor stands at the frame's cursor, shown or hidden (a
//   cursor waiting behind the last column stands at that column, its wrap
//   maybe pending), visible exactly when the frame's is not Hidden, and then
//   in the frame's shape.
// A change of terminal size needs a full redraw (`last` null), which assumes
// nothing. Where several ways give the frame, the shortest output is sent:
// the plain difference, the screen cleared in the commonest background from
// a row below the first on and the rest drawn, or rows 1-24 scrolled as the frame scrolled
// and then the difference.
#include "terminal/presenter.h"

#include <algorithm>
#include <array>

#include "terminal/frame_writer.h"

namespace console {

namespace {

// The background a clear paints, the commonest of the blanks, and what a clear
// from each row on leaves at least: a byte for each other cell and a move to
// each row that has one.
struct ClearCost {
    std::uint8_t colour = 0;
    std::array<std::size_t, kRows + 2> leftFrom{};
};

ClearCost clearCost(const TextScreen& next, int rows, int columns) {
    std::array<std::array<std::uint8_t, 16>, kRows + 1> blanks{};  // per row and background
    std::array<std::size_t, 16> total{};
    for (int row = 1; row <= rows; ++row) {
        const Cell* cells = &next.cell(row, 1);
        for (int column = 0; column < columns; ++column)
            if (cells[column].ch == ' ') ++blanks[static_cast<std::size_t>(row)][cells[column].bg & 15];
        for (std::size_t bg = 0; bg < total.size(); ++bg) total[bg] += blanks[static_cast<std::size_t>(row)][bg];
    }
    ClearCost cost;
    for (std::uint8_t bg = 1; bg < total.size(); ++bg)
        if (total[bg] > total[cost.colour]) cost.colour = bg;
    for (int row = rows; row >= 1; --row) {
        const auto r = static_cast<std::size_t>(row);
        const std::size_t other = static_cast<std::size_t>(columns) - blanks[r][cost.colour];
        cost.leftFrom[r] = cost.leftFrom[r + 1] + other + (other ? 1 : 0);
    }
    return cost;
}

// The first row whose cells are not byte for byte the same.
int firstChangedRow(const TextScreen& last, const TextScreen& next, int rows) {
    for (int row = 1; row <= rows; ++row)
        if (!std::equal(&last.cell(row, 1), &last.cell(row, 1) + kColumns, &next.cell(row, 1))) return row;
    return rows + 1;
}

std::string finished(FrameWriter& writer, TextCursor* shape) {
    writer.drawDifferences();
    writer.finish();
    if (shape) *shape = writer.shape();
    return writer.take();
}

// Another way to the same frame, kept in `best` if it is shorter; given up
// as soon as it is not.
void tryShorter(FrameWriter& writer, std::string& best, TextCursor& shapeAfter) {
    if (!writer.drawDifferences(best.size())) return;
    writer.finish();
    if (writer.size() >= best.size()) return;
    best = writer.take();
    shapeAfter = writer.shape();
}

}  // namespace

std::string presentFrame(const TextScreen* last, const TextScreen& next, const PresentOptions& options,
                         TextCursor* shape) {
    FrameWriter plain(next, options);
    const bool canClear = options.backgroundColorErase && plain.ownsWholeScreen();
    if (!last) {
        plain.assumeNothing();
        if (canClear)
            plain.clearScreen(clearCost(next, plain.rows(), plain.columns()).colour);
        else
            plain.clearToDefault();
        return finished(plain, shape);
    }

    const TextCursor shapeBefore = shape ? *shape : TextCursor::Hidden;
    TextCursor shapeAfter = shapeBefore;
    plain.assumeShown(*last, shapeBefore);
    std::string best = finished(plain, &shapeAfter);

    // Clearing from the first changed row on, where that leaves less to draw;
    // never from the top left, which some terminals (tmux's scroll-on-clear,
    // VTE) take as clearing the screen and keep in their scrollback.
    if (canClear && best.size() > 8) {
        const int from = std::max(firstChangedRow(*last, next, plain.rows()), 2);
        const ClearCost cost = clearCost(next, plain.rows(), plain.columns());
        if (from <= plain.rows() && best.size() > cost.leftFrom[static_cast<std::size_t>(from)] + 3) {
            FrameWriter cleared(next, options);
            cleared.assumeShown(*last, shapeBefore);
            cleared.clearFrom(from, cost.colour);
            tryShorter(cleared, best, shapeAfter);
        }
    }

    const std::uint64_t scrolled = next.scrollCount() - last->scrollCount();
    if (scrolled > 0 && scrolled < kScrollRows && options.terminalRows > kScrollRows &&
        options.terminalColumns == kColumns) {
        FrameWriter scrolling(next, options);
        scrolling.assumeShown(*last, shapeBefore);
        scrolling.scrollUp(static_cast<int>(scrolled), next.cell(kScrollRows, 1).bg);
        tryShorter(scrolling, best, shapeAfter);
    }
    if (shape) *shape = shapeAfter;
    return best;
}

}  // namespace console
