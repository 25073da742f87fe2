// The cursor shape is reset on the blank line below the game and the line
// erased afterwards, so a terminal that does not know the shape sequence and
// prints part of it leaves nothing behind.
#include "terminal/window_sequences.h"

#include <algorithm>
#include <cstdint>

#include "terminal/cell_bytes.h"
#include "text/cp852.h"

namespace terminal {

bool gameFits(int rows, int columns) { return rows >= kNeededRows && columns >= kNeededColumns; }

std::string enterSequence(int rows) {
    rows = std::max(rows, 1);
    std::string out = "\x1b[0m\x1b[?25l\x1b[?1l\x1b[" + std::to_string(rows) + ";1H";
    out.append(static_cast<std::size_t>(rows), '\n');
    return out;
}

std::string leaveSequence(std::string_view cursorReset) {
    std::string out = "\x1b[0m\x1b[24;1H\r\n";
    out += cursorReset;
    out += "\r\x1b[K\x1b[?25h";
    return out;
}

TooSmallNotice tooSmallNotice(bool utf8) {
    if (utf8) return {"Okno je příliš malé.", "Zvětšete je prosím alespoň na 80 × 24 znaků."};
    return {"Okno je prilis male.", "Zvetsete je prosim alespon na 80 x 24 znaku."};
}

std::string tooSmallScreen(const PresentOptions& options) {
    const TooSmallNotice notice = tooSmallNotice(true);
    std::string out = "\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
    const auto append = [&](std::string_view line) {
        if (options.utf8) {
            out += line;
            return;
        }
        // Code page 852 holds every letter of the notice (a test holds it to that).
        for (const char ch : text::cp852::fromUtf8(line).value_or(std::string(line)))
            appendCellBytes(out, static_cast<std::uint8_t>(ch), options);
    };
    append(notice.first);
    out += "\r\n";
    append(notice.second);
    return out;
}

std::string tooSmallScreen(bool utf8) {
    PresentOptions options;
    options.utf8 = utf8;
    return tooSmallScreen(options);
}

}  // namespace terminal
