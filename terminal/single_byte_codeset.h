// Code page 852 on a terminal whose character set has one byte a character
// (ISO-8859-2, CP1250, CP852 itself). Plain data, built once at start-up from
// the locale (tty/codeset_conversion.h), so that the presenter and the
// key decoder that use it stay pure.
#pragma once

#include <array>
#include <cstdint>

namespace terminal {

struct SingleByteCodeset {
    // The terminal's byte for each code page 852 byte; a plain ASCII stand-in
    // for a character the codeset lacks (the shade blocks in ISO-8859-2).
    std::array<char, 256> output{};
    // The code page 852 byte of each terminal byte from 0x80 on; 0 for a
    // character the code page lacks.
    std::array<std::uint8_t, 128> input{};
};

}  // namespace terminal
