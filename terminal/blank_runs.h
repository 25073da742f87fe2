// Finding the end of a run of blanks in one background, the commonest thing a
// screen holds: the presenter asks for it over most of the screen on every
// change of screen.
#pragma once

#include <cstdint>

#include "terminal/text_screen.h"

namespace terminal {

// The first column from `column` up to `end` of `cells` (a row, column 1
// first) that is not a blank of background `bg`, a colour of the palette;
// end + 1 if there is none.
int firstNotBlankOf(const Cell* cells, int column, int end, std::uint8_t bg);

}  // namespace terminal
