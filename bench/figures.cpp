/*
 * Turns raw measurements into printable results: timing samples become a summary in microseconds,
 * a pair of screens becomes the byte count of their differing cells, and numbers and byte strings
 * become readable text. The public functions share no state and do not call one another, so they
 * may be used in any order.
 */
#include "bench/figures.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "text/cp852.h"

namespace bench {

Distribution microseconds(std::vector<std::int64_t> nanos) {
    Distribution d;
    // Without samples the result stays all zeros; rank() and back() below need at least one
    // element.
    if (nanos.empty()) return d;
    std::sort(nanos.begin(), nanos.end());
    auto rank = [&nanos](double fraction) {
        // Of 10 sorted samples the median is ceil(5.0) - 1 = index 4, the fifth smallest and not a
        // mean of the middle two; p99 is ceil(9.9) - 1 = index 9.
        const auto index = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(nanos.size()))) - 1;
        return static_cast<double>(nanos[std::min(index, nanos.size() - 1)]) / 1000.0;
    };
    d.median = rank(0.5);
    d.p99 = rank(0.99);
    d.max = static_cast<double>(nanos.back()) / 1000.0;
    d.mean = static_cast<double>(std::accumulate(nanos.begin(), nanos.end(), std::int64_t{0})) /
             static_cast<double>(nanos.size()) / 1000.0;
    return d;
}

namespace {

bool looksAlike(const terminal::Cell& a, const terminal::Cell& b) {
    // Colours are compared by their low four bits only.
    if (a.ch != b.ch || (a.bg & 15) != (b.bg & 15)) return false;
    return a.ch == ' ' || (a.fg & 15) == (b.fg & 15);
}

}  // namespace

std::size_t changedCellBytes(const terminal::TextScreen* last, const terminal::TextScreen& next, bool strict) {
    std::size_t bytes = 0;
    std::string utf8;
    for (int row = 1; row <= terminal::kRows; ++row) {
        for (int column = 1; column <= terminal::kColumns; ++column) {
            const terminal::Cell& cell = next.cell(row, column);
            if (last && (strict ? last->cell(row, column) == cell : looksAlike(last->cell(row, column), cell)))
                continue;
            utf8.clear();
            text::cp852::appendUtf8(utf8, text::cp852::toUnicode(cell.ch));
            bytes += utf8.size();
        }
    }
    return bytes;
}

std::string grouped(std::size_t value) {
    const std::string digits = std::to_string(value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A space goes in wherever a multiple of three digits remains: 1234567 gets one at i = 1
        // (6 left) and i = 4 (3 left). The test of i keeps 123 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

std::string escaped(const std::string& bytes, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
        // Unsigned, so that bytes from 0x80 up pass through unchanged instead of comparing as
        // negative and being escaped.
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1B) {
            out += "\\e";
        } else if (b < 0x20 || b == 0x7F) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += static_cast<char>(b);
        }
    }
    if (bytes.size() > limit) out += "...";
    return out;
}

}  // namespace bench
