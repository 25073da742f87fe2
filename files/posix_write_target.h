// Where a save to a typed path lands: the symbolic links of its last part
// followed the way the kernel would follow them for an open.
#pragma once

#include <string>

#include "files/failure.h"

namespace files {

// The folder part of a path ("." for a bare name).
std::string folderOf(const std::string& path);

// The path a write to `path` reaches, its last component's links followed
// (the kernel follows those in the folders), each relative target read from
// its link's folder. A missing file is a valid answer. UnsafeLink for a loop,
// a link that changes while it is read, or a link the kernel's protected-links
// rule would refuse to follow: one in a sticky, world-writable folder that
// belongs neither to the user nor to the folder's owner.
Result<std::string> writeTargetOf(std::string path);

}  // namespace files
