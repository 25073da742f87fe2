// POSIX side of the saved games: the temporary-file-and-rename replace (or the
// in-place rewrite where a rename would change the file) and the non-blocking,
// regular-files-only reader. Every failure cleans up after itself.
#include "savegame/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "savegame/write_target.h"

namespace savegame {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

bool UniqueFd::reset() {
    if (fd_ < 0) return true;
    // After a close that fails with EINTR the descriptor is gone on Linux:
    // closing again could close someone else's file.
    const bool ok = ::close(fd_) == 0 || errno == EINTR;
    fd_ = -1;
    return ok;
}

namespace {

// The game is single-threaded, so reading the umask by setting it back at
// once cannot race with another file being created.
mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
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
    if (newFile >= 0) ::syncfs(newFile);
#else
    (void)newFile;
#endif
}

// The old file rewritten where it stands. The space is reserved first, so a
// full disk or a size limit fails before the old game is touched.
bool writeInPlace(UniqueFd file, const struct stat& old, std::string_view bytes) {
    const auto length = static_cast<off_t>(bytes.size());
    if (length > 0) {
        const int error = ::posix_fallocate(file.get(), 0, length);
        // A file system that cannot reserve: go on only where the file already
        // holds the room, so no new block has to be found mid-write.
        if (error == EOPNOTSUPP || error == EINVAL) {
            if (static_cast<off_t>(old.st_blocks) * 512 < length) return false;
        } else if (error != 0) {
            return false;
        }
    }
    for (off_t at = 0; !bytes.empty();) {
        const ssize_t n = ::pwrite(file.get(), bytes.data(), bytes.size(), at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        at += n;
    }
    if (::ftruncate(file.get(), length) != 0) return false;
    if (::fsync(file.get()) != 0) return false;
    return file.reset();
}

// The temporary file: removed unless the rename has taken it.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& folder) : name_((folder == "/" ? "" : folder) + "/.estranzo-XXXXXX") {
        fd_ = UniqueFd(::mkstemp(name_.data()));
        if (!fd_) {
            error_ = errno;
            name_.clear();
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        fd_.reset();
        if (!name_.empty()) ::unlink(name_.c_str());
    }

    explicit operator bool() const { return static_cast<bool>(fd_); }
    // Why it could not be made.
    int error() const { return error_; }
    int fd() const { return fd_.get(); }
    bool close() { return fd_.reset(); }
    bool renameTo(const std::string& target) {
        if (::rename(name_.c_str(), target.c_str()) != 0) return false;
        name_.clear();
        return true;
    }

private:
    std::string name_;
    UniqueFd fd_;
    int error_ = 0;
};

}  // namespace

// A new file renamed over the old one keeps the file what it was only when the
// old one has no other name and its owner can be given to the new one; else
// the old file is written in place, as it is where the folder is read-only.
bool replaceFile(const std::string& path, std::string_view bytes) {
    if (path.empty()) return false;
    const auto target = writeTargetOf(path);
    if (!target) return false;

    struct stat old {};
    UniqueFd existing;
    if (::stat(target->c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) return false;
        // A file that a plain open could not write (read-only) is not replaced
        // either. Opening a regular file without truncating it changes nothing.
        existing = UniqueFd(::open(target->c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
        if (!existing || ::fstat(existing.get(), &old) != 0 || !S_ISREG(old.st_mode)) return false;
        if (old.st_nlink > 1) return writeInPlace(std::move(existing), old, bytes);
    } else if (errno != ENOENT) {
        return false;
    }

    const std::string folder = folderOf(*target);
    TemporaryFile temp(folder);
    if (!temp) {
        if (existing && (temp.error() == EACCES || temp.error() == EPERM))
            return writeInPlace(std::move(existing), old, bytes);
        return false;
    }

    // Keep the owner (root saving over a player's file); then the mode, since
    // a change of owner clears the set-id bits.
    if (existing && ::fchown(temp.fd(), old.st_uid, old.st_gid) != 0) {
        if (errno != EPERM) return false;
        return writeInPlace(std::move(existing), old, bytes);
    }
    const mode_t mode = existing ? (old.st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(temp.fd(), mode) != 0) return false;
    if (!writeAll(temp.fd(), bytes)) return false;
    if (::fsync(temp.fd()) != 0) return false;
    const UniqueFd newFile(::fcntl(temp.fd(), F_DUPFD_CLOEXEC, 0));
    if (!temp.close()) return false;
    if (!temp.renameTo(*target)) return false;
    syncFolder(folder, newFile.get());
    return true;
}

std::optional<InputFile> InputFile::open(const std::string& path) {
    if (path.empty()) return std::nullopt;
    // Look before opening: opening a device or a pipe can already do something.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) return std::nullopt;
    // It may have been swapped between the look and the open.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return InputFile(std::move(fd));
}

std::optional<std::size_t> InputFile::read(std::span<char> buffer) {
    for (;;) {
        const ssize_t n = ::read(fd_.get(), buffer.data(), buffer.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return std::nullopt;
    }
}

}  // namespace savegame
