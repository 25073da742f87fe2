// Text for a standard handle (a refusal, --help): UTF-16 through the console's
// own call where the handle is a console, whatever its code page, and the
// UTF-8 bytes as they are where it is a file or a pipe.
#pragma once

#include <windows.h>

#include <string_view>

namespace windows {

// False when not all of it could be written.
bool writeText(HANDLE handle, std::string_view utf8);

}  // namespace windows
