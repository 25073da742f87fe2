// Code page 852: the single-byte character set the game's texts live in.
// Source files are UTF-8; the _cp literal converts a text at compile time, so a
// character the code page cannot hold is a build error, not a runtime surprise.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text::cp852 {

// Laid out by hand, eight codes a row, as the code page is printed.
// clang-format off
namespace tables {
// Unicode of the bytes 0x80-0xFF.
constexpr char32_t kHighHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,
};

// Glyphs a PC text screen shows for the bytes 0x00-0x1F.
constexpr char32_t kControlGlyphs[32] = {
    0x2400, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// Plain ASCII stand-ins for the bytes 0x80-0xFF.
constexpr char kAsciiHighHalf[129] =
    "CueaauccleOoiZACELlooLlSsOUTtLxcaiouAaZzEe-zCs<>:%#|+AAES+|++Zz+"
    "++++-+Aa+++++-+*dDDEdNIIe++##TU#OsONnnSsRUrUyYt'-\",^^S/,o\"'uRr# ";
}  // namespace tables
// clang-format on

// The Unicode character a byte stands for; bytes below 32 and 127 give their
// visible PC glyph, so a control byte can never reach the terminal as such.
constexpr char32_t toUnicode(std::uint8_t byte) {
    if (byte < 0x20) return tables::kControlGlyphs[byte];
    if (byte == 0x7F) return U'\u2302';
    if (byte < 0x80) return byte;
    return tables::kHighHalf[byte - 0x80];
}

// Plain ASCII look-alike for terminals whose character set is not UTF-8.
constexpr char toAscii(std::uint8_t byte) {
    if (byte < 0x20 || byte == 0x7F) return '?';
    if (byte < 0x80) return static_cast<char>(byte);
    return tables::kAsciiHighHalf[byte - 0x80];
}

// The byte for a Unicode character, if the code page has one. Control
// characters have none: they are not text.
constexpr std::optional<std::uint8_t> fromUnicode(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return static_cast<std::uint8_t>(c);
    for (std::size_t i = 0; i < 128; ++i)
        if (tables::kHighHalf[i] == c) return static_cast<std::uint8_t>(0x80 + i);
    return std::nullopt;
}

// Appends the UTF-8 form of one character.
void appendUtf8(std::string& out, char32_t c);

// UTF-8 text of code page 852 bytes (control bytes as visible glyphs).
std::string toUtf8(std::string_view bytes);

// Code page 852 bytes of UTF-8 text; nullopt if the text is not valid UTF-8
// or holds a character the code page lacks.
std::optional<std::string> fromUtf8(std::string_view utf8);

namespace detail {

template <std::size_t N>
struct Utf8Literal {
    char chars[N]{};
    consteval Utf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) chars[i] = s[i];
    }
};

// One UTF-8 character from `text` at `i`: advances `i` and gives the character,
// or nothing (and `i` unchanged) if the bytes there are not valid UTF-8.
constexpr std::optional<char32_t> nextUtf8(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        c = lead & 0x1F;
        length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
        c = lead & 0x0F;
        length = 3;
    } else if ((lead & 0xF8) == 0xF0) {
        c = lead & 0x07;
        length = 4;
    } else {
        return std::nullopt;
    }
    if (i + length > text.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const auto continuation = static_cast<unsigned char>(text[i + k]);
        if ((continuation & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (continuation & 0x3F);
    }
    i += length;
    return c;
}

// Encodes the UTF-8 literal; `out` may be null to only count. Throwing makes
// a character the code page lacks a compile-time error.
constexpr std::size_t encode(const char* s, std::size_t n, char* out) {
    const std::string_view text(s, n);
    std::size_t count = 0;
    for (std::size_t i = 0; i < n;) {
        const auto c = nextUtf8(text, i);
        if (!c) throw "not UTF-8";
        const auto byte = fromUnicode(*c);
        if (!byte) throw "code page 852 has no such character";
        if (out) out[count] = static_cast<char>(*byte);
        ++count;
    }
    return count;
}

template <Utf8Literal L>
struct Encoded {
    static constexpr std::size_t size = encode(L.chars, sizeof(L.chars) - 1, nullptr);
    static constexpr auto bytes = [] {
        std::array<char, size + 1> a{};
        encode(L.chars, sizeof(L.chars) - 1, a.data());
        return a;
    }();
};

}  // namespace detail

}  // namespace text::cp852

// "Právě"_cp is the code page 852 text of the literal, as a string_view.
template <text::cp852::detail::Utf8Literal L>
constexpr std::string_view operator""_cp() {
    using E = text::cp852::detail::Encoded<L>;
    return std::string_view(E::bytes.data(), E::size);
}
