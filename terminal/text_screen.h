// The text-mode screen as the game sees it: 25 rows of 80 cells, each a code
// page 852 byte and a colour pair, with the cursor and the current colours.
// Pure model, no I/O. Rows and columns are 1-based, as the game counts them.
// Every change goes through the write operations below; screens never poke cells.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace terminal {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kScrollRows = 24;  // a line ended on this row scrolls rows 1-24

// The PC text palette has 16 colours, 0-15. setColors keeps the low four bits
// of what it is given, as the PC's attribute byte does, so every cell and the
// current colours hold a colour of the palette and no reader needs to check.
inline constexpr std::uint8_t kColourMask = 15;

// The PC palette numbers the game uses.
inline constexpr std::uint8_t kBlue = 1;
inline constexpr std::uint8_t kLightMagenta = 13;
inline constexpr std::uint8_t kBrightWhite = 15;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t fg = 7;  // light grey on black: what a fresh PC screen holds
    std::uint8_t bg = 0;
    bool operator==(const Cell&) const = default;
};

// Hidden except while an answer is typed; tall while insert mode is on.
enum class TextCursor : std::uint8_t { Hidden, Shown, Tall };

class TextScreen {
public:
    void clearScreen();
    // Only the low four bits count: see kColourMask.
    void setColors(std::uint8_t fg, std::uint8_t bg);
    void moveCursor(int row, int column);
    // The fit rule, then the characters; may end behind column 80.
    void writeText(std::string_view text);
    void writeLine(std::string_view text);
    // Ends the line as writeLine of the empty text does.
    void endLine() { writeLine({}); }
    void setTextCursor(TextCursor state) { textCursor_ = state; }

    const Cell& cell(int row, int column) const { return cells_[index(row, column)]; }
    int cursorRow() const { return row_; }
    // 81 while the cursor waits behind column 80.
    int cursorColumn() const { return column_; }
    std::uint8_t foreground() const { return fg_; }
    std::uint8_t background() const { return bg_; }
    TextCursor textCursor() const { return textCursor_; }
    // How many times rows 1-24 have scrolled; lets a caller follow text it wrote.
    std::uint64_t scrollCount() const { return scrolls_; }

    // The bytes of one row, trailing blanks included.
    std::string rowBytes(int row) const;
    // One row as UTF-8 with its trailing blanks removed, for tests and dumps.
    std::string rowText(int row) const;
    // All 25 rows as UTF-8, one per line, trailing blanks removed.
    std::string dump() const;

    bool operator==(const TextScreen&) const = default;

private:
    static int index(int row, int column) { return (row - 1) * kColumns + (column - 1); }
    void putChar(std::uint8_t ch);
    void scrollUp();

    std::array<Cell, kRows * kColumns> cells_{};
    int row_ = 1;
    int column_ = 1;
    std::uint8_t fg_ = 7;
    std::uint8_t bg_ = 0;
    TextCursor textCursor_ = TextCursor::Hidden;
    std::uint64_t scrolls_ = 0;
};

}  // namespace terminal
