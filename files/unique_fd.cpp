#include "files/unique_fd.h"

#include <unistd.h>

#include <cerrno>

namespace files {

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

}  // namespace files
