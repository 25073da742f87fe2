// A whole expected screen for layout tests: a blank screen in one colour pair
// with texts laid over it, compared with a recorded screen row by row, text
// and colours of every cell.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "terminal/text_screen.h"

namespace testing_support {

class ExpectedScreen {
public:
    ExpectedScreen(std::uint8_t fg, std::uint8_t bg);

    // A UTF-8 text from the given cell on, on one row, in fg on bg.
    void put(int row, int column, std::string_view utf8, std::uint8_t fg, std::uint8_t bg = terminal::kBlue);
    // The same for code page 852 bytes.
    void putBytes(int row, int column, std::string_view bytes, std::uint8_t fg, std::uint8_t bg = terminal::kBlue);

    // GoogleTest failures name the row and the first cell that differs.
    void expectMatches(const terminal::TextScreen& screen) const;

private:
    std::array<terminal::Cell, terminal::kRows * terminal::kColumns> cells_{};
};

}  // namespace testing_support
