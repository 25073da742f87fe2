// What a kill can leave: nothing while the nameless file is written; between
// its link to a temporary name and the rename (two calls), the temporary file
// with the whole new game beside the old one. With a temporary name from the
// start (not Linux, or a file system without O_TMPFILE) the window is the
// whole write, as it always was.
#include "files/posix_new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "files/posix_failure.h"
#include "files/posix_stale_files.h"

#ifdef __linux__
#include <sys/random.h>
#endif

namespace files {

namespace {

std::string inFolder(const std::string& folder, const char* stem) { return (folder == "/" ? "" : folder) + "/" + stem; }

// A file system that refuses the target's name (NTFS with Windows's rules
// refuses a trailing dot) answers EINVAL.
Failure failureToName() { return errno == EINVAL ? Failure::BadName : lastFailure(); }

}  // namespace

NewFile::NewFile(const std::string& folder, unsigned mode) : folder_(folder) {
#if defined(__linux__) && defined(O_TMPFILE)
    fd_ = UniqueFd(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, static_cast<mode_t>(mode)));
    if (fd_) {
        // Locked now, so that the name it may get later is never taken for
        // a dead game's.
        if (makeNameless() && lockTemporaryFile(fd_.get())) return;
        fd_.reset();
    } else if (errno == EACCES || errno == EPERM || errno == EROFS || errno == ENOENT || errno == ENOTDIR) {
        // The folder decides, whichever way the file is made.
        error_ = errno;
        return;
    }
#else
    (void)mode;
#endif
    makeNamed();
}

NewFile::~NewFile() {
    fd_.reset();
    if (!name_.empty()) ::unlink(name_.c_str());
}

// A nameless file can be named only through /proc (linkat with AT_EMPTY_PATH
// needs a privilege); without /proc it is of no use.
bool NewFile::makeNameless() {
    struct stat mine {
    }, seen{};
    const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
    return ::fstat(fd_.get(), &mine) == 0 && ::stat(self.c_str(), &seen) == 0 && mine.st_dev == seen.st_dev &&
           mine.st_ino == seen.st_ino;
}

// Another game's cleanup may take the file in the moment before it is locked
// (files/posix_stale_files.cpp); then it is made again.
bool NewFile::makeNamed() {
    for (int attempt = 0; attempt < 10; ++attempt) {
        name_ = inFolder(folder_, kTemporaryStem) + "XXXXXX";
        fd_ = UniqueFd(::mkstemp(name_.data()));
        if (!fd_) {
            error_ = errno;
            name_.clear();
            return false;
        }
        struct stat mine {
        }, named{};
        if (lockTemporaryFile(fd_.get()) && ::fstat(fd_.get(), &mine) == 0 && ::lstat(name_.c_str(), &named) == 0 &&
            mine.st_dev == named.st_dev && mine.st_ino == named.st_ino)
            return true;
        fd_.reset();
    }
    error_ = EBUSY;
    name_.clear();
    return false;
}

bool NewFile::link(const std::string& name) const {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// The web page's saves (web/saved_games_hooks.js) wait in this rename for the
// store: it keeps the renamed file's bytes under the target's name first, and
// fails the rename with the store's errno (ENOSPC for a full one).
Outcome NewFile::moveTo(const std::string& target) {
    if (!fd_) return Failure::Other;
    if (name_.empty()) {
        // A new game: the link is the one step that names it.
        if (link(target)) return {};
        if (errno != EEXIST) return failureToName();
        // The temporary name is random so that two games saving in one folder
        // at once never meet on it.
        for (int attempt = 0; attempt < 100 && name_.empty(); ++attempt) {
            unsigned long long random = 0;
#ifdef __linux__
            if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != sizeof random)
#endif
                random = static_cast<unsigned long long>(::getpid()) * 1000003u ^
                         static_cast<unsigned long long>(std::time(nullptr)) ^ static_cast<unsigned long long>(attempt);
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, "%06llx", random & 0xFFFFFFu);
            const std::string name = inFolder(folder_, kTemporaryStem) + suffix;
            if (link(name))
                name_ = name;
            else if (errno != EEXIST)
                return lastFailure();
        }
        if (name_.empty()) return Failure::Busy;  // a hundred names, all taken
    }
    if (::rename(name_.c_str(), target.c_str()) != 0) return failureToName();
    name_.clear();
    return {};
}

}  // namespace files
