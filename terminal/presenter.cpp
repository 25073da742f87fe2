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
// the plain difference, the screen cleared in the frame's background from
// a row below the first on and the rest drawn, or rows 1-24 scrolled as the frame scrolled
// and then the difference.
#include "terminal/presenter.h"

#include <algorithm>
#include <cstring>

#include "terminal/blank_runs.h"
#include "terminal/frame_writer.h"

namespace terminal {

namespace {

// What a clear in `bg` from `from` on leaves to draw at least: the bytes of
// each character (two at least beyond ASCII in UTF-8) and a move to each run
// of cells that are not blanks of that background.
std::size_t leftAfterClear(const TextScreen& next, int from, int rows, int columns, std::uint8_t bg, bool utf8) {
    std::size_t left = 0;
    for (int row = from; row <= rows; ++row) {
        const Cell* cells = &next.cell(row, 1);
        for (int column = firstNotBlankOf(cells, 1, columns, bg); column <= columns;
             column = firstNotBlankOf(cells, column, columns, bg)) {
            ++left;
            for (; column <= columns; ++column) {
                const Cell& cell = cells[column - 1];
                if (cell.ch == ' ') {
                    if ((cell.bg & 15) == bg) break;
                    continue;
                }
                left += utf8 && (cell.ch >= 0x7F || cell.ch < 0x20) ? 2 : 1;
            }
        }
    }
    return left;
}

// The first row whose cells are not byte for byte the same.
int firstChangedRow(const TextScreen& last, const TextScreen& next, int rows) {
    for (int row = 1; row <= rows; ++row)
        if (std::memcmp(&last.cell(row, 1), &next.cell(row, 1), sizeof(Cell) * kColumns) != 0) return row;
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
            plain.clearScreen(next.background());
        else
            plain.clearToDefault();
        return finished(plain, shape);
    }

    const TextCursor shapeBefore = shape ? *shape : TextCursor::Hidden;
    TextCursor shapeAfter = shapeBefore;
    std::string best;
    bool any = false;
    // The first way goes to the end; each later one only while it is shorter.
    auto consider = [&](FrameWriter& writer) {
        if (!any) {
            best = finished(writer, &shapeAfter);
            any = true;
        } else {
            tryShorter(writer, best, shapeAfter);
        }
    };

    // A screen that scrolled is cheapest scrolled, usually by far: tried first,
    // so that the others give up early.
    const std::uint64_t scrolled = next.scrollCount() - last->scrollCount();
    if (scrolled > 0 && scrolled < kScrollRows && options.terminalRows > kScrollRows &&
        options.terminalColumns == kColumns) {
        FrameWriter scrolling(next, options);
        scrolling.assumeShown(*last, shapeBefore);
        scrolling.scrollUp(static_cast<int>(scrolled), next.cell(kScrollRows, 1).bg);
        consider(scrolling);
    }

    plain.assumeShown(*last, shapeBefore);
    consider(plain);

    // Clearing in the frame's background (the colours it ends in anyway) from
    // the first changed row on, where that leaves less to draw; never from the
    // top left, which some terminals (tmux's scroll-on-clear, for one) take as
    // clearing the screen and keep in their scrollback.
    if (canClear && best.size() > 8) {
        const int from = std::max(firstChangedRow(*last, next, plain.rows()), 2);
        const std::uint8_t bg = next.background() & 15;
        if (from <= plain.rows() &&
            best.size() > leftAfterClear(next, from, plain.rows(), plain.columns(), bg, options.utf8) + 3) {
            FrameWriter cleared(next, options);
            cleared.assumeShown(*last, shapeBefore);
            cleared.clearFrom(from, bg);
            consider(cleared);
        }
    }
    if (shape) *shape = shapeAfter;
    return best;
}

}  // namespace terminal
