// What the file system under a save can keep: modes, and names exactly as
// typed. FAT, exFAT and NTFS keep neither as a POSIX file system does.
#pragma once

#include <string>
#include <string_view>

namespace files {

// Whether a chmod or chown of the new file that failed with `error` only says
// that its file system keeps no modes or owners (every file gets the mount's):
// ENOSYS or ENOTSUP anywhere, EPERM where the file system is one of those that
// keep none.
bool fileSystemKeepsNone(int fd, int error);

// How the file system of a folder treats names.
enum class NameRule {
    Exact,        // every name kept byte for byte: ext4, btrfs, xfs, tmpfs, overlayfs...
    LikeWindows,  // names folded or refused as Windows does: FAT, exFAT, NTFS
    Unknown,      // neither known (FUSE among others): a probe tells
};
NameRule nameRuleOf(const std::string& folder);

// Whether a file system of `rule` keeps the last part of a path as it is:
// one that folds names like Windows takes only what Windows takes (no
// trailing dot or blank, none of its reserved characters or device names).
// Names that differ only in case it takes as the same file, and so does the
// save.
bool keepsName(NameRule rule, std::string_view name);

// The probe of an unknown file system: whether the file at `path` (one of the
// save's own temporary files, whose name has letters) is also found under the
// name in another case, as on a file system that folds names.
bool foldsCase(const std::string& path);

}  // namespace files
