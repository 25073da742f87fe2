#include "terminal/cell_bytes.h"

#include "terminal/cp852.h"

namespace console {

void appendOtherCellBytes(std::string& out, std::uint8_t ch, const PresentOptions& options) {
    if (options.utf8)
        cp852::appendUtf8(out, cp852::toUnicode(ch));
    else if (options.singleByteOutput)
        out += (*options.singleByteOutput)[ch];
    else
        out += cp852::toAscii(ch);
}

}  // namespace console
