// How a typed file name becomes a path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace savegame {

// The path of a typed file name (code page 852): the name as typed, in the
// file system's UTF-8, relative to the folder the game was started in, with
// no extension added. Nothing for a name that is empty or only blanks, or on
// Windows one it cannot hold (savegame/windows_file_name.h); the Windows file
// layer gives the path to the system in UTF-16.
std::optional<std::string> pathOfName(std::string_view typedName);

}  // namespace savegame
