/*
 * Rejects unusable names first and converts from code page 852 to UTF-8 last.
 */
#include "savegame/file_name.h"

#include "savegame/windows_file_name.h"
#include "text/cp852.h"

namespace savegame {

std::optional<std::string> pathOfName(std::string_view typedName) {
    if (typedName.find_first_not_of(' ') == std::string_view::npos) return std::nullopt;
    // An embedded NUL would end the path early in C-string system calls.
    if (typedName.find('\0') != std::string_view::npos) return std::nullopt;
#ifdef _WIN32
    if (!windowsCanHoldName(typedName)) return std::nullopt;
#endif
    return text::cp852::toUtf8(typedName);
}

}  // namespace savegame
