// POSIX side of the saved games: the new-file-and-rename replace (or the
// in-place rewrite where a rename would change the file) and the non-blocking,
// regular-files-only reader. Every failure cleans up after itself and says why.
//
// The web page builds this code too: web/saved_games_hooks.js replaces its stat
// (the saved game read fresh from the browser's store before the look), rename
// (NewFile::moveTo, files/posix_new_file.cpp: the bytes stored under the
// target's name first) and fsync (a file written in place stored), so it
// depends on which of these a save or a load makes and in what order: a change
// here is one there too.
#include "files/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/posix_failure.h"
#include "files/posix_file_attributes.h"
#include "files/posix_file_system.h"
#include "files/posix_in_place_write.h"
#include "files/posix_new_file.h"
#include "files/posix_stale_files.h"
#include "files/posix_write_target.h"

namespace files {

namespace {

// The game is single-threaded, so reading the umask by setting it back at
// once cannot race with another file being created.
mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

Outcome writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return lastFailure();
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

// After the rename the save has happened: this only makes it last, as far as
// it can. A folder the user may not read cannot be opened to sync it; then the
// whole file system is synced through the new file.
void syncFolder(const std::string& folder, int newFile) {
    const UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir) {
        ::fsync(dir.get());
        return;
    }
#ifdef __linux__
    ::syncfs(newFile);
#else
    (void)newFile;
#endif
}

// The old file, open for reading and writing: the in-place rewrite reads what
// it may have to put back, and the C library's emulation of posix_fallocate
// reads the file. A file the user may write but not read is still opened, for
// a replace by rename.
UniqueFd openExisting(const std::string& path, bool& readable) {
    constexpr int kFlags = O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC;
    readable = true;
    UniqueFd fd(::open(path.c_str(), O_RDWR | kFlags));
    if (!fd && errno == EACCES) {
        readable = false;
        fd = UniqueFd(::open(path.c_str(), O_WRONLY | kFlags));
    }
    return fd;
}

// A file the user may not read cannot have its old bytes put back.
Outcome inPlace(UniqueFd existing, bool readable, std::string_view bytes) {
    if (!readable) return Failure::Denied;
    return writeInPlace(std::move(existing), bytes);
}

std::string lastPartOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

// A new file renamed over the old one keeps the file what it was only when the
// old one has no other name and its owner and extended attributes can be given
// to the new one; else the old file is written in place, as it is where the
// folder is read-only. Where the file system would fold the name into another
// (FAT drops trailing dots) the save is refused: it would report success for
// a file of another name, perhaps another game's.
Outcome replaceFile(const std::string& path, std::string_view bytes) {
    if (path.empty()) return Failure::BadName;
    const auto target = writeTargetOf(path);
    if (!target) return target.failure();
    const std::string folder = folderOf(*target);
    const NameRule names = nameRuleOf(folder);
    if (names == NameRule::LikeWindows && !keepsName(names, lastPartOf(*target))) return Failure::BadName;
    removeStaleTemporaryFiles(folder);

    struct stat old {};
    UniqueFd existing;
    bool readable = false;
    if (::stat(target->c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) return Failure::NotAFile;
        // A file that a plain open could not write (read-only) is not replaced
        // either. Opening a regular file without truncating it changes nothing.
        existing = openExisting(*target, readable);
        if (!existing || ::fstat(existing.get(), &old) != 0) return lastFailure();
        if (!S_ISREG(old.st_mode)) return Failure::NotAFile;
        if (old.st_nlink > 1) return inPlace(std::move(existing), readable, bytes);
    } else if (errno != ENOENT) {
        return lastFailure();
    }

    const mode_t mode = existing ? (old.st_mode & 07777) : (0666 & ~currentUmask());
    NewFile file(folder, mode & 0777);
    if (!file) {
        if (existing && (file.error() == EACCES || file.error() == EPERM || file.error() == EROFS))
            return inPlace(std::move(existing), readable, bytes);
        return failureOfErrno(file.error());
    }

    // An unknown file system that finds the save's own temporary file in
    // another case folds names as FAT does.
    if (names == NameRule::Unknown && !file.temporaryName().empty() && foldsCase(file.temporaryName()) &&
        !keepsName(NameRule::LikeWindows, lastPartOf(*target)))
        return Failure::BadName;

    if (existing) {
        // Keep the owner (root saving over a player's file), the extended
        // attributes, then the mode, since a change of owner clears the set-id bits.
        if (::fchown(file.fd(), old.st_uid, old.st_gid) != 0) {
            const int error = errno;
            if (error == EPERM) return inPlace(std::move(existing), readable, bytes);
            if (!fileSystemKeepsNone(file.fd(), error)) return failureOfErrno(error);
        }
        if (!copyExtendedAttributes(existing.get(), file.fd())) return inPlace(std::move(existing), readable, bytes);
    }
    if (::fchmod(file.fd(), mode) != 0) {
        const int error = errno;
        if (!fileSystemKeepsNone(file.fd(), error)) return failureOfErrno(error);
    }
    if (const Outcome written = writeAll(file.fd(), bytes); !written) return written;
    if (::fsync(file.fd()) != 0) return lastFailure();
    if (const Outcome moved = file.moveTo(*target); !moved) return moved;
    syncFolder(folder, file.fd());
    return {};
}

Result<InputFile> InputFile::open(const std::string& path) {
    if (path.empty()) return Failure::BadName;
    // Look before opening: opening a device or a pipe can already do something.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return lastFailure();
    if (!S_ISREG(st.st_mode)) return Failure::NotAFile;
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) return lastFailure();
    // It may have been swapped between the look and the open.
    if (::fstat(fd.get(), &st) != 0) return lastFailure();
    if (!S_ISREG(st.st_mode)) return Failure::NotAFile;
    return InputFile(std::move(fd));
}

Result<std::size_t> InputFile::read(std::span<char> buffer) {
    for (;;) {
        const ssize_t n = ::read(fd_.get(), buffer.data(), buffer.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return lastFailure();
    }
}

}  // namespace files
