// How a typed file name becomes a path, and which names a system can hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace files {

// The path of a typed file name (code page 852): the name as typed, in the
// file system's UTF-8, relative to the folder the game was started in, with
// no extension added. Nothing for a name that is empty or only blanks, or one
// this system cannot hold (systemCanHoldName); the Windows file code gives the
// path to the system in UTF-16.
std::optional<std::string> pathOfName(std::string_view typedName);

// Whether Windows can hold the typed name (code page 852) as a file in the
// start folder: no folder part or drive (none of < > : " / \ | ? *), no
// trailing dot or blank, and not a device (CON, PRN, AUX, NUL, CONIN$,
// CONOUT$, COM0-COM9, LPT0-LPT9, in any case, with or without an extension).
// Pure, so the rules are checked on every platform. The rules look at ASCII
// characters only, so they hold for the name in UTF-8 too.
bool windowsCanHoldName(std::string_view typedName);

// This system's rule: windowsCanHoldName on Windows
// (files/windows_file_name.cpp), every name elsewhere (files/posix_file_name.cpp).
bool systemCanHoldName(std::string_view typedName);

}  // namespace files
