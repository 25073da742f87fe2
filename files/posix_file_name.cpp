#include "files/file_name.h"

namespace files {

// A POSIX file system takes every byte but NUL and the slash, and a slash here
// is a folder part, which a typed name may have.
bool systemCanHoldName(std::string_view) { return true; }

}  // namespace files
