// The file systems are told apart by their magic numbers (linux/magic.h,
// repeated here since not every system has that header). Off Linux every
// file system is taken as one that keeps modes and names.
#include "files/posix_file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_name.h"

#ifdef __linux__
#include <sys/vfs.h>
#endif

namespace files {

namespace {

#ifdef __linux__
enum class Kind { KeepsAll, LikeWindows, Unknown };

Kind kindOf(const struct statfs& fs) {
    switch (static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFul) {
        case 0xEF53ul:      // ext2, ext3, ext4
        case 0x9123683Eul:  // btrfs
        case 0x58465342ul:  // xfs
        case 0x01021994ul:  // tmpfs
        case 0x794C7630ul:  // overlayfs
        case 0x2FC12FC1ul:  // zfs
        case 0xF2F52010ul:  // f2fs
        case 0x3153464Aul:  // jfs
        case 0x52654973ul:  // reiserfs
        case 0x6969ul:      // nfs
            return Kind::KeepsAll;
        case 0x4D44ul:      // FAT: msdos, vfat
        case 0x2011BAB0ul:  // exFAT
        case 0x5346544Eul:  // NTFS
        case 0x7366746Eul:  // ntfs3
            return Kind::LikeWindows;
        default: return Kind::Unknown;
    }
}

Kind kindOf(int fd) {
    struct statfs fs {};
    return ::fstatfs(fd, &fs) == 0 ? kindOf(fs) : Kind::Unknown;
}

Kind kindOf(const std::string& folder) {
    struct statfs fs {};
    return ::statfs(folder.c_str(), &fs) == 0 ? kindOf(fs) : Kind::Unknown;
}
#endif

char otherCase(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return c;
}

}  // namespace

bool fileSystemKeepsNone(int fd, int error) {
    if (error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP) return true;
#ifdef __linux__
    // The kernel's FAT refuses a mode it cannot show with EPERM, where a file
    // system with modes means a refusal by it.
    return error == EPERM && kindOf(fd) == Kind::LikeWindows;
#else
    (void)fd;
    return false;
#endif
}

NameRule nameRuleOf(const std::string& folder) {
#ifdef __linux__
    switch (kindOf(folder)) {
        case Kind::KeepsAll: return NameRule::Exact;
        case Kind::LikeWindows: return NameRule::LikeWindows;
        case Kind::Unknown: return NameRule::Unknown;
    }
#else
    (void)folder;
#endif
    return NameRule::Exact;
}

bool keepsName(NameRule rule, std::string_view name) { return rule == NameRule::Exact || windowsCanHoldName(name); }

bool foldsCase(const std::string& path) {
    const auto slash = path.rfind('/');
    std::string other = path;
    for (std::size_t at = slash == std::string::npos ? 0 : slash + 1; at < other.size(); ++at)
        other[at] = otherCase(other[at]);
    if (other == path) return false;
    struct stat st {};
    return ::lstat(other.c_str(), &st) == 0;
}

}  // namespace files
