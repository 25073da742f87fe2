// POSIX side of the saved games: the temporary-file-and-rename replace and the
// non-blocking, regular-files-only reader. Every failure cleans up after itself.
#include "savegame/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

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

constexpr int kMaxLinkHops = 40;

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Where a write to `path` lands: the last component's symbolic links
// followed (the kernel follows the ones in the folders), each relative target
// taken from the folder of its link. A missing file is a valid answer.
std::optional<std::string> resolveLinks(std::string path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT) return path;
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) return path;
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return std::nullopt;  // changed under us
        std::string next(target.data(), static_cast<std::size_t>(n));
        if (next.empty()) return std::nullopt;
        if (next.front() != '/') {
            const std::string folder = folderOf(path);
            next = (folder == "/" ? "" : folder) + "/" + next;
        }
        path = std::move(next);
    }
    return std::nullopt;
}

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

bool syncFolder(const std::string& folder) {
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) return false;
    // Some file systems cannot sync a folder; the rename has happened anyway.
    if (::fsync(dir.get()) != 0 && errno != EINVAL) return false;
    return dir.reset();
}

// The temporary file: removed unless the rename has taken it.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& folder) : name_((folder == "/" ? "" : folder) + "/.estranzo-XXXXXX") {
        fd_ = UniqueFd(::mkstemp(name_.data()));
        if (!fd_) name_.clear();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        fd_.reset();
        if (!name_.empty()) ::unlink(name_.c_str());
    }

    explicit operator bool() const { return static_cast<bool>(fd_); }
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
};

}  // namespace

bool replaceFile(const std::string& path, std::string_view bytes) {
    if (path.empty()) return false;
    const auto target = resolveLinks(path);
    if (!target) return false;

    struct stat old {};
    bool exists = false;
    if (::stat(target->c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) return false;
        // A file that a plain open could not write (read-only) is not replaced
        // either. Opening a regular file without truncating it changes nothing.
        if (!UniqueFd(::open(target->c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))) return false;
        exists = true;
    } else if (errno != ENOENT) {
        return false;
    }

    const std::string folder = folderOf(*target);
    TemporaryFile temp(folder);
    if (!temp) return false;

    // Keep the owner where that is allowed (root saving over a player's file);
    // then the mode, since a change of owner clears the set-id bits.
    if (exists && ::fchown(temp.fd(), old.st_uid, old.st_gid) != 0 && errno != EPERM) return false;
    const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(temp.fd(), mode) != 0) return false;
    if (!writeAll(temp.fd(), bytes)) return false;
    if (::fsync(temp.fd()) != 0) return false;
    if (!temp.close()) return false;
    if (!temp.renameTo(*target)) return false;
    return syncFolder(folder);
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
