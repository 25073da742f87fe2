// The extended attributes of a file (ACLs among them, on Linux) carried over
// to the new file that replaces it.
#pragma once

namespace files {

// Makes the extended attributes of `to` those of `from`: each of `from`'s
// copied, any other that `to` has (an ACL inherited from the folder) removed.
// False where one cannot be read, set or removed (a file system without them,
// an attribute only a privilege may set): then a new file cannot be what the
// old one was. Where the system has no such attributes, true.
bool copyExtendedAttributes(int from, int to);

}  // namespace files
