// The temporary files of saves that never finished. Each game holds a lock on
// its own temporary file from the moment it is made, so an unlocked one was
// left by a game that is gone (killed, crashed, the power cut).
#pragma once

#include <string>

namespace files {

// The stem of every temporary file's name in a save's folder.
inline constexpr const char* kTemporaryStem = ".estranzo-";

// Takes the lock a game holds on its temporary file while it writes; false
// (errno set) where another holds it. Where there are no locks (the web
// page's in-memory files) true.
bool lockTemporaryFile(int fd);

// Removes the unlocked temporary files in `folder`, each only while holding
// its lock, and only the file that was locked. Best effort: a file it cannot
// open or lock stays.
void removeStaleTemporaryFiles(const std::string& folder);

}  // namespace files
