// Console key events to the game's keys. Pure: the fields of a key event as
// ReadConsoleInputW gives them, so every rule can be checked without a console.
#pragma once

#include <cstdint>
#include <deque>

#include "terminal/key.h"

namespace windows {

// The fields of a KEY_EVENT_RECORD.
struct KeyEvent {
    bool keyDown = true;
    std::uint16_t repeatCount = 1;
    std::uint16_t virtualKey = 0;
    char16_t character = 0;  // one UTF-16 unit; 0 when the key gives none
    std::uint32_t controlKeys = 0;
};

// Appends the keys of one event (a held key repeats): the editing keys by
// their virtual key, characters through code page 852 (Unmappable for the
// rest), Ctrl+C and Ctrl+Break as CtrlC, and Other for any other press, a
// modifier or lock key alone among them, so it ends a wait. Alt with a key
// types nothing, as on a terminal (AltGr, which is Ctrl+Alt, types its
// character). A release gives nothing, but for the character an Alt+numpad
// code (or a paste) delivers with the release of Alt.
void appendKeys(const KeyEvent& event, std::deque<terminal::Key>& keys);

}  // namespace windows
