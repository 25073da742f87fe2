/*
 * Forwards the system's name check to windowsCanHoldName, whose answer is returned unchanged.
 */
#include "files/file_name.h"

namespace files {

bool systemCanHoldName(std::string_view typedName) { return windowsCanHoldName(typedName); }

}  // namespace files
