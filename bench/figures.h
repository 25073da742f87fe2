// Small pieces of arithmetic for the printed figures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "terminal/text_screen.h"

namespace bench {

struct Distribution {
    double median = 0;
    double p99 = 0;
    double max = 0;
    double mean = 0;
};
// Of values in nanoseconds, in microseconds; the nearest-rank percentile.
Distribution microseconds(std::vector<std::int64_t> nanos);

// The UTF-8 bytes of the cells of `next` that look different from `last` (all
// of them when `last` is null): what any terminal output must at least send.
// A cell looks different when its character or background differs, or its
// foreground under a character other than a blank; with `strict` any
// difference counts.
std::size_t changedCellBytes(const terminal::TextScreen* last, const terminal::TextScreen& next, bool strict);

// "1 234 567"
std::string grouped(std::size_t value);

// Bytes shown for a log: control bytes escaped.
std::string escaped(const std::string& bytes, std::size_t limit);

}  // namespace bench
