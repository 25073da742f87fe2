// Turns the screen model into terminal bytes. Pure: the bytes depend only on
// the frame last shown and the new one, so they can be checked byte for byte.
#pragma once

#include <array>
#include <string>

#include "terminal/text_screen.h"

namespace terminal {

struct PresentOptions {
    bool utf8 = true;       // otherwise the bytes of `singleByteOutput`, or plain ASCII stand-ins
    int terminalRows = 25;  // rows beyond the terminal are not drawn
    int terminalColumns = 80;
    // The terminal erases in the current background colour, so blanks can be
    // sent as erases and the screen cleared in the game's blue.
    bool backgroundColorErase = false;
    // The terminal draws the cursor shapes (DECSCUSR); where it ignores them
    // none is sent.
    bool cursorShapes = true;
    // The terminal draws 24-bit colour: the game's colours go out as the PC
    // palette's exact values (SGR 38;2 and 48;2) instead of palette codes,
    // which a colour theme may remap unreadably.
    bool exactColours = false;
    // The terminal takes a cursor colour (OSC 12) and gives its own back
    // (OSC 112, sent on the way out): a shown cursor is drawn in the
    // frame's foreground colour, as on a PC, not in the theme's.
    bool cursorColour = false;
    // Where the terminal's codeset has one byte a character: its byte for
    // each code page 852 byte.
    const std::array<char, 256>* singleByteOutput = nullptr;
};

// The bytes that turn a terminal showing `last` into one showing `next`, in
// the cheapest way the presenter knows: only the cells that look different,
// the shortest cursor moves, colours set only where they change, and the
// terminal's cursor left at the frame's cursor, shown only while an answer is
// typed. `last` null means the terminal's contents are unknown (start, resize,
// resume): everything is drawn. `shape`, if given, is the cursor shape last
// sent (Hidden: not known) and becomes the one sent by now, so that a shape
// is sent only when it changes.
std::string presentFrame(const TextScreen* last, const TextScreen& next, const PresentOptions& options,
                         TextCursor* shape = nullptr);

}  // namespace terminal
