// The screen model's write rules: the fit rule of writeText, the position
// behind column 80, and the scrolling of rows 1-24 that leaves row 25 alone.
#include "terminal/text_screen.h"

#include <algorithm>

#include "text/cp852.h"

namespace terminal {

// Text enters through writeText and writeLine and reaches the cells through putChar. Forced line
// ends run through writeLine too, so stepping to the next row and scrolling are decided in one
// place. Blanked cells take the current colours, so the colours have to be set before clearing.
void TextScreen::clearScreen() {
    cells_.fill(Cell{' ', fg_, bg_});
    row_ = 1;
    column_ = 1;
}

void TextScreen::setColors(std::uint8_t fg, std::uint8_t bg) {
    fg_ = fg & kColourMask;
    bg_ = bg & kColourMask;
}

void TextScreen::moveCursor(int row, int column) {
    row_ = std::clamp(row, 1, kScrollRows);
    column_ = std::clamp(column, 1, kColumns);
}

void TextScreen::writeText(std::string_view text) {
    if (text.empty()) return;
    const auto room = static_cast<std::size_t>(kColumns + 1 - column_);
    // From column 78 there is room for three characters, so a text of four starts on the next row.
    // At column 1 a text longer than a row stays and is wrapped by putChar.
    if (column_ != 1 && text.size() > room) endLine();
    for (char ch : text) putChar(static_cast<std::uint8_t>(ch));
}

void TextScreen::writeLine(std::string_view text) {
    writeText(text);
    if (row_ >= kScrollRows) {
        scrollUp();
        row_ = kScrollRows;
    } else {
        ++row_;
    }
    column_ = 1;
}

void TextScreen::putChar(std::uint8_t ch) {
    if (column_ > kColumns) endLine();
    cells_[index(row_, column_)] = Cell{ch, fg_, bg_};
    ++column_;
}

void TextScreen::scrollUp() {
    // Source and destination overlap; copying forwards is sound because the destination begins
    // before the source.
    std::copy(cells_.begin() + kColumns, cells_.begin() + kScrollRows * kColumns, cells_.begin());
    std::fill(cells_.begin() + (kScrollRows - 1) * kColumns, cells_.begin() + kScrollRows * kColumns,
              Cell{' ', fg_, bg_});
    ++scrolls_;
}

std::string TextScreen::rowBytes(int row) const {
    std::string bytes;
    bytes.reserve(kColumns);
    for (int column = 1; column <= kColumns; ++column) bytes += static_cast<char>(cell(row, column).ch);
    return bytes;
}

std::string TextScreen::rowText(int row) const {
    std::string bytes = rowBytes(row);
    // For an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is
    // erased.
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return text::cp852::toUtf8(bytes);
}

std::string TextScreen::dump() const {
    std::string out;
    for (int row = 1; row <= kRows; ++row) {
        out += rowText(row);
        out += '\n';
    }
    return out;
}

}  // namespace terminal
