#include "terminal/blank_runs.h"

#include <bit>
#include <cstddef>
#include <cstring>

namespace terminal {

namespace {

constexpr int kGroup = 8;  // cells looked at together: 24 bytes, three words
constexpr std::size_t kGroupBytes = kGroup * sizeof(Cell);

// Word `word` of a group whose every cell holds the bytes `ch`, `fg`, `bg`, as
// the machine loads it.
constexpr std::uint64_t groupWord(int word, std::uint8_t ch, std::uint8_t fg, std::uint8_t bg) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
        const int at = word * 8 + i;
        const std::uint8_t byte = at % 3 == 0 ? ch : at % 3 == 1 ? fg : bg;
        const int shift = std::endian::native == std::endian::little ? 8 * i : 8 * (7 - i);
        value |= static_cast<std::uint64_t>(byte) << shift;
    }
    return value;
}

// The character must be a blank and the background the one looked for; the
// foreground does not matter.
constexpr std::uint64_t kMask[3] = {groupWord(0, 0xFF, 0, 0xFF), groupWord(1, 0xFF, 0, 0xFF),
                                    groupWord(2, 0xFF, 0, 0xFF)};
constexpr std::uint64_t kBlank[3] = {groupWord(0, ' ', 0, 0), groupWord(1, ' ', 0, 0), groupWord(2, ' ', 0, 0)};
constexpr std::uint64_t kBackground[3] = {groupWord(0, 0, 0, 1), groupWord(1, 0, 0, 1), groupWord(2, 0, 0, 1)};

bool isBlankOf(const Cell& cell, std::uint8_t bg) { return cell.ch == ' ' && cell.bg == bg; }

}  // namespace

int firstNotBlankOf(const Cell* cells, int column, int end, std::uint8_t bg) {
    const std::uint64_t blank[3] = {kBlank[0] | kBackground[0] * bg, kBlank[1] | kBackground[1] * bg,
                                    kBlank[2] | kBackground[2] * bg};
    for (; column + kGroup - 1 <= end; column += kGroup) {
        std::uint64_t word[3];
        std::memcpy(word, &cells[column - 1], kGroupBytes);
        if ((((word[0] & kMask[0]) ^ blank[0]) | ((word[1] & kMask[1]) ^ blank[1]) |
             ((word[2] & kMask[2]) ^ blank[2])) != 0)
            break;  // one of these eight is something else
    }
    for (; column <= end; ++column)
        if (!isBlankOf(cells[column - 1], bg)) return column;
    return end + 1;
}

}  // namespace terminal
