// UTF-8 conversions of code page 852 text.
#include "console/cp852.h"

namespace cp852 {

// The size of the code point picks one to four bytes. U+011B takes two: 0x11B >> 6 is 4, giving
// C4, and the low six bits are 1B, giving 9B.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string toUtf8(std::string_view bytes) {
    std::string out;
    // Two bytes per character is only a starting estimate; three-byte characters can still make
    // the string grow.
    out.reserve(bytes.size() * 2);
    for (char b : bytes) appendUtf8(out, toUnicode(static_cast<std::uint8_t>(b)));
    return out;
}

// All or nothing: a malformed or cut-off sequence, or a character without a code page byte,
// discards the whole result. Empty input gives an empty string, not nullopt.
std::optional<std::string> fromUtf8(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        auto b = static_cast<unsigned char>(utf8[i]);
        char32_t c;
        std::size_t len;
        if (b < 0x80) {
            c = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            len = 4;
        } else {
            return std::nullopt;
        }
        // Checked before the continuation bytes are read, so the loop below cannot index past the
        // end.
        if (i + len > utf8.size()) return std::nullopt;
        for (std::size_t k = 1; k < len; ++k) {
            auto cont = static_cast<unsigned char>(utf8[i + k]);
            if ((cont & 0xC0) != 0x80) return std::nullopt;
            // Each continuation byte adds six bits: for C4 9B, c starts as 4 and becomes (4 << 6)
            // | 1B = 11B.
            c = (c << 6) | (cont & 0x3F);
        }
        // Plain ASCII controls pass through unchanged: they are the caller's to judge.
        std::optional<std::uint8_t> byte = c < 0x80 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(c)) : fromUnicode(c);
        if (!byte) return std::nullopt;
        out += static_cast<char>(*byte);
        i += len;
    }
    return out;
}

}  // namespace cp852
