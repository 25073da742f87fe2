// The one step where a cell's code page 852 byte becomes the bytes the
// terminal is sent. Kept apart so the output encoding can change here alone.
#pragma once

#include <cstdint>
#include <string>

#include "console/presenter.h"

namespace console {

// Appends the bytes that show `ch` (never a control byte).
void appendCellBytes(std::string& out, std::uint8_t ch, const PresentOptions& options);

}  // namespace console
