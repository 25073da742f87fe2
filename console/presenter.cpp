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
// the plain difference, the screen cleared in the commonest background and
// the rest drawn, or rows 1-24 scrolled as the frame scrolled and then the
// difference.
#include "console/presenter.h"

#include <array>

#include "console/frame_writer.h"

namespace console {

namespace {

struct Background {
    std::uint8_t colour = 0;
    // What a clear in that colour leaves at least: a byte for each other cell
    // and a move to each row that has one.
    std::size_t leftToDraw = 0;
};

Background commonestBlankBackground(const TextScreen& next, int rows, int columns) {
    std::array<std::size_t, 16> blanks{};
    std::array<std::size_t, 16> fullRows{};  // rows all blanks of one background
    for (int row = 1; row <= rows; ++row) {
        const Cell& first = next.cell(row, 1);
        bool uniform = first.ch == ' ';
        for (int column = 1; column <= columns; ++column) {
            const Cell& cell = next.cell(row, column);
            if (cell.ch == ' ') ++blanks[cell.bg & 15];
            uniform = uniform && cell.ch == ' ' && (cell.bg & 15) == (first.bg & 15);
        }
        if (uniform) ++fullRows[first.bg & 15];
    }
    Background best;
    for (std::uint8_t bg = 1; bg < blanks.size(); ++bg)
        if (blanks[bg] > blanks[best.colour]) best.colour = bg;
    best.leftToDraw = static_cast<std::size_t>(rows * columns) - blanks[best.colour] +
                      static_cast<std::size_t>(rows) - fullRows[best.colour];
    return best;
}

std::string finished(FrameWriter& writer, TextCursor* shape) {
    writer.drawDifferences();
    writer.finish();
    if (shape) *shape = writer.shape();
    return writer.take();
}

}  // namespace

std::string presentFrame(const TextScreen* last, const TextScreen& next, const PresentOptions& options,
                         TextCursor* shape) {
    FrameWriter plain(next, options);
    const bool canClear = options.backgroundColorErase && plain.ownsWholeScreen();
    if (!last) {
        plain.assumeNothing();
        if (canClear)
            plain.clearScreen(commonestBlankBackground(next, plain.rows(), plain.columns()).colour);
        else
            plain.clearToDefault();
        return finished(plain, shape);
    }

    const TextCursor shapeBefore = shape ? *shape : TextCursor::Hidden;
    TextCursor shapeAfter = shapeBefore;
    plain.assumeShown(*last, shapeBefore);
    std::string best = finished(plain, &shapeAfter);

    // A clear is at least its own bytes and one per cell it leaves to draw.
    if (canClear && best.size() > 8) {
        const Background background = commonestBlankBackground(next, plain.rows(), plain.columns());
        if (best.size() > background.leftToDraw + 4) {
            FrameWriter cleared(next, options);
            cleared.assumeShown(*last, shapeBefore);
            cleared.clearScreen(background.colour);
            TextCursor clearedShape = shapeBefore;
            std::string out = finished(cleared, &clearedShape);
            if (out.size() < best.size()) {
                best = std::move(out);
                shapeAfter = clearedShape;
            }
        }
    }

    const std::uint64_t scrolled = next.scrollCount() - last->scrollCount();
    if (scrolled > 0 && scrolled < kScrollRows && options.terminalRows > kScrollRows &&
        options.terminalColumns == kColumns) {
        FrameWriter scrolling(next, options);
        scrolling.assumeShown(*last, shapeBefore);
        scrolling.scrollUp(static_cast<int>(scrolled), next.cell(kScrollRows, 1).bg);
        TextCursor scrolledShape = shapeBefore;
        std::string out = finished(scrolling, &scrolledShape);
        if (out.size() < best.size()) {
            best = std::move(out);
            shapeAfter = scrolledShape;
        }
    }
    if (shape) *shape = shapeAfter;
    return best;
}

}  // namespace console
