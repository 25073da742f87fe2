// A key press as the game sees it, after the terminal's bytes are decoded.
#pragma once

#include <cstdint>

namespace terminal {

enum class KeyCode : std::uint8_t {
    Character,   // `ch` holds its code page 852 byte
    Unmappable,  // a character code page 852 cannot hold: refused with a beep
    Enter,
    Backspace,
    Tab,
    Escape,
    CtrlC,
    Left,
    Right,
    Home,
    End,
    Insert,
    Delete,
    CtrlLeft,
    CtrlRight,
    CtrlEnd,
    Other,  // any other key: ends a wait, never edits a line
};

struct Key {
    KeyCode code = KeyCode::Other;
    std::uint8_t ch = 0;

    static constexpr Key character(std::uint8_t byte) { return Key{KeyCode::Character, byte}; }
    bool operator==(const Key&) const = default;
};

}  // namespace terminal
