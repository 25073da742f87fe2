// Linux's attribute calls. Other systems have other interfaces (or none); there
// the new file keeps only the mode and owner.
#include "files/posix_file_attributes.h"

#ifdef __linux__
#include <sys/xattr.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>
#endif

namespace files {

#ifdef __linux__

namespace {

// The names, or nothing when they could not be read. A file system without
// extended attributes has none.
bool namesOf(int fd, std::set<std::string>& names) {
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) return errno == ENOTSUP;
        std::vector<char> list(static_cast<std::size_t>(size));
        const ssize_t got = ::flistxattr(fd, list.data(), list.size());
        if (got < 0 && errno == ERANGE) continue;  // one was added meanwhile
        if (got < 0) return false;
        for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
            const std::string name(list.data() + at);
            at += name.size() + 1;
            names.insert(name);
        }
        return true;
    }
}

bool valueOf(int fd, const std::string& name, std::vector<char>& value) {
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0) return false;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got < 0 && errno == ERANGE) continue;
        if (got < 0) return false;
        value.resize(static_cast<std::size_t>(got));
        return true;
    }
}

}  // namespace

bool copyExtendedAttributes(int from, int to) {
    std::set<std::string> wanted, present;
    if (!namesOf(from, wanted) || !namesOf(to, present)) return false;
    for (const std::string& name : present)
        if (!wanted.contains(name) && ::fremovexattr(to, name.c_str()) != 0) return false;
    std::vector<char> value;
    for (const std::string& name : wanted)
        if (!valueOf(from, name, value) || ::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    return true;
}

#else

bool copyExtendedAttributes(int, int) { return true; }

#endif

}  // namespace files
