/*
 * Turns a code page 852 byte into the bytes sent to the terminal, for the cells that the inline
 * appendCellBytes passes on. UTF-8 comes from a table filled at compile time; otherwise the byte
 * goes through the table in the options or, without one, toAscii.
 */
#include "terminal/cell_bytes.h"

#include <array>

#include "text/cp852.h"

namespace terminal {

namespace {

// The UTF-8 form of every byte, worked out once: a frame sends hundreds of them.
struct Utf8Form {
    char bytes[4] = {};
    std::uint8_t length = 0;
};

constexpr std::array<Utf8Form, 256> utf8Forms() {
    std::array<Utf8Form, 256> forms{};
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t c = text::cp852::toUnicode(static_cast<std::uint8_t>(byte));
        Utf8Form& form = forms[static_cast<std::size_t>(byte)];
        if (c < 0x80) {
            form.bytes[0] = static_cast<char>(c);
            form.length = 1;
        } else if (c < 0x800) {
            // Five high bits, then six low ones: U+011B gives 0xC4 0x9B.
            form.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
            form.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
            form.length = 2;
        } else {
            if (c >= 0x10000) throw "a code page 852 character beyond three UTF-8 bytes";  // fails the build
            form.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
            form.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            form.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
            form.length = 3;
        }
    }
    return forms;
}

// Being constexpr forces the table to be built by the compiler, which is what turns the throw
// above into a build error.
constexpr std::array<Utf8Form, 256> kUtf8Forms = utf8Forms();

}  // namespace

// UTF-8 wins when both outputs are set. Printable ASCII also arrives here whenever
// singleByteOutput is set, because that table may map it differently.
void appendOtherCellBytes(std::string& out, std::uint8_t ch, const PresentOptions& options) {
    if (options.utf8)
        out.append(kUtf8Forms[ch].bytes, kUtf8Forms[ch].length);
    else if (options.singleByteOutput)
        out += (*options.singleByteOutput)[ch];
    else
        out += text::cp852::toAscii(ch);
}

}  // namespace terminal
