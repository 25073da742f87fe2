// A game that makes its temporary file and one that cleans up may meet: the
// cleaner may lock and remove a file in the moment between its mkstemp and
// its lock. The maker therefore checks, once it holds the lock, that its name
// is still its file (files/posix_new_file.cpp), and makes another if not.
// The web page's files live in memory and go with the page: nothing to do.
#include "files/posix_stale_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/unique_fd.h"

namespace files {

bool lockTemporaryFile(int fd) {
#ifdef __EMSCRIPTEN__
    (void)fd;
    return true;
#else
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
#if defined(__linux__) && defined(F_OFD_SETLK)
    // Held by this open file, so no other close in the game can drop it.
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
    if (errno != EINVAL) return false;
#endif
    return ::fcntl(fd, F_SETLK, &lock) == 0;
#endif
}

void removeStaleTemporaryFiles(const std::string& folder) {
#ifdef __EMSCRIPTEN__
    (void)folder;
#else
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const std::size_t stemLength = std::strlen(kTemporaryStem);
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, kTemporaryStem, stemLength) != 0) continue;
        const std::string path = (folder == "/" ? "" : folder) + "/" + entry->d_name;
        // Opening a device or a pipe planted under such a name could already
        // do something.
        struct stat seen {};
        if (::lstat(path.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode)) continue;
        const UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat locked {
        }, named{};
        if (!fd || ::fstat(fd.get(), &locked) != 0 || !S_ISREG(locked.st_mode)) continue;
        if (!lockTemporaryFile(fd.get())) continue;  // a game is writing it
        if (::lstat(path.c_str(), &named) == 0 && named.st_dev == locked.st_dev && named.st_ino == locked.st_ino)
            ::unlink(path.c_str());
    }
    ::closedir(dir);
#endif
}

}  // namespace files
