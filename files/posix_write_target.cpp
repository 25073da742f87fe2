// Link resolution for the save. The game renames onto the resolved path, so
// the kernel never follows the last link itself and its protection for links
// planted in shared folders (/tmp) has to be applied here.
#include "files/posix_write_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "files/posix_failure.h"

namespace files {

namespace {

constexpr int kMaxLinkHops = 40;

bool mayFollow(const struct stat& link, const std::string& folder) {
    if (link.st_uid == ::geteuid()) return true;
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) return false;
    const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return !shared || dir.st_uid == link.st_uid;
}

}  // namespace

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

Result<std::string> writeTargetOf(std::string path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT) return path;
            return lastFailure();
        }
        if (!S_ISLNK(st.st_mode)) return path;
        const std::string folder = folderOf(path);
        if (!mayFollow(st, folder)) return Failure::UnsafeLink;
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) return lastFailure();
        if (static_cast<std::size_t>(n) >= target.size()) return Failure::UnsafeLink;  // changed under us
        std::string next(target.data(), static_cast<std::size_t>(n));
        if (next.empty()) return Failure::NotFound;  // names nothing, as an empty path does
        if (next.front() != '/') next = (folder == "/" ? "" : folder) + "/" + next;
        path = std::move(next);
    }
    return Failure::UnsafeLink;  // the kernel's ELOOP
}

}  // namespace files
