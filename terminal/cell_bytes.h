// The one step where a cell's code page 852 byte becomes the bytes the
// terminal is sent. Kept apart so the output encoding can change here alone.
#pragma once

#include <cstdint>
#include <string>

#include "terminal/presenter.h"

namespace terminal {

// The bytes that show `ch` beyond printable ASCII (never a control byte).
void appendOtherCellBytes(std::string& out, std::uint8_t ch, const PresentOptions& options);

// Appends the bytes that show `ch`. Printable ASCII is itself in UTF-8 and in
// the stand-ins, and by far the commonest: kept inline.
inline void appendCellBytes(std::string& out, std::uint8_t ch, const PresentOptions& options) {
    if (ch >= 0x20 && ch < 0x7F && !options.singleByteOutput)
        out += static_cast<char>(ch);
    else
        appendOtherCellBytes(out, ch, options);
}

}  // namespace terminal
