// The names a save or load can use on Windows. Pure, so the rules are checked
// on every platform.
#pragma once

#include <string_view>

namespace savegame {

// Whether Windows can hold the typed name (code page 852) as a file in the
// start folder: no folder part or drive (none of < > : " / \ | ? *), no
// trailing dot or blank, and not a device (CON, PRN, AUX, NUL, CONIN$,
// CONOUT$, COM0-COM9, LPT0-LPT9, in any case, with or without an extension).
bool windowsCanHoldName(std::string_view typedName);

}  // namespace savegame
