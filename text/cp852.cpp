// UTF-8 conversions of code page 852 text.
#include "text/cp852.h"

namespace text::cp852 {

// Expects a code point up to 0x10FFFF that is no surrogate. The first byte's high bits tell the
// length, and each later byte carries six bits: Ž, U+017D, becomes 0xC5 0xBD, and ░, U+2591,
// becomes 0xE2 0x96 0x91.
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
    // Only a starting size: a shade such as ░ takes three bytes, and the string grows when needed.
    out.reserve(bytes.size() * 2);
    // char may be signed, so without the cast bytes from 0x80 up could reach toUnicode as negative
    // values.
    for (char b : bytes) appendUtf8(out, toUnicode(static_cast<std::uint8_t>(b)));
    return out;
}

std::optional<std::string> fromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // The loop has no step of its own: nextUtf8 moves `i` past the sequence it reads.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = detail::nextUtf8(utf8, i);
        if (!c) return std::nullopt;
        // Plain ASCII controls pass through unchanged: they are the caller's to judge.
        const auto byte = *c < 0x80 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*c)) : fromUnicode(*c);
        // All or nothing: one character without a byte discards what was converted before it.
        // Empty input gives an empty string, not nullopt.
        if (!byte) return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}

}  // namespace text::cp852
