// Each step leaves something the reader takes whole: the reservation keeps the
// size (or adds only zero bytes or the new line's tail behind the old line
// end), the write puts the new line in front of old bytes, and the length is
// cut only once the new line is on the disk, so a crash cannot leave a cut
// old line.
#include "files/posix_in_place_write.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

#include "files/posix_failure.h"

namespace files {

namespace {

// Another game holds the lock only for the few calls of its own save.
constexpr auto kLockWait = std::chrono::seconds(2);
constexpr int kLongestPauseMs = 50;

bool tryLock(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;  // l_start and l_len 0: the whole file, however long
#if defined(__linux__) && defined(F_OFD_SETLK)
    // Held by this open file, not by the process: nothing else the game
    // opens or closes can drop it. Kernels before 3.15 lack it.
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
    if (errno != EINVAL) return false;
#endif
    return ::fcntl(fd, F_SETLK, &lock) == 0;
}

// There is no lock wait with a time limit; retrying with growing pauses keeps
// a lock that is never given up from holding the game.
Outcome lockWhole(int fd) {
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    for (int pauseMs = 1;; pauseMs = std::min(pauseMs * 2, kLongestPauseMs)) {
        if (tryLock(fd)) return {};
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) return lastFailure();
        if (std::chrono::steady_clock::now() >= deadline) return Failure::Busy;
        ::poll(nullptr, 0, pauseMs);
    }
}

Outcome writeAt(int fd, std::string_view bytes, off_t at) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return lastFailure();
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        at += n;
    }
    return {};
}

Outcome readAll(int fd, std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t n = ::pread(fd, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return lastFailure();
        if (n == 0) return Failure::Busy;  // cut short meanwhile, by someone who took no lock
        at += static_cast<std::size_t>(n);
    }
    return {};
}

Outcome cutTo(int fd, off_t length) {
    for (;;) {
        if (::ftruncate(fd, length) == 0) return {};
        if (errno != EINTR) return lastFailure();
    }
}

Outcome syncData(int fd) { return ::fsync(fd) == 0 ? Outcome() : lastFailure(); }

struct Reservation {
    enum Kind { Made, Unsupported, Failed } kind;
    Failure failure = Failure::None;  // why it Failed
};

// Finds the blocks the new bytes need before a byte of the old game changes,
// so a full disk or a size limit fails here.
Reservation reserve(int fd, off_t length) {
#ifdef __linux__
    // Keeping the size leaves the file as it was: the blocks lie behind its end.
    for (;;) {
        if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length) == 0) return {Reservation::Made};
        if (errno != EINTR) break;
    }
    if (errno != EOPNOTSUPP && errno != ENOSYS) return {Reservation::Failed, lastFailure()};
#endif
    // Where the file system cannot, the C library emulates it by reading the
    // file (so it must be open for reading) and writing zero bytes behind its end.
    for (;;) {
        const int error = ::posix_fallocate(fd, 0, length);  // its error is its result, not errno
        if (error == 0) return {Reservation::Made};
        if (error == EINTR) continue;
        if (error == EOPNOTSUPP || error == EINVAL || error == ENOSYS) return {Reservation::Unsupported};
        return {Reservation::Failed, failureOfErrno(error)};
    }
}

// The old length and bytes back, as far as the file takes them.
void restore(int fd, const std::string& old, bool overwritten) {
    // Nothing is left to fall back on should these fail too.
    if (overwritten) static_cast<void>(writeAt(fd, old, 0));
    static_cast<void>(cutTo(fd, static_cast<off_t>(old.size())));
    ::fsync(fd);
}

}  // namespace

Outcome writeInPlace(UniqueFd file, std::string_view bytes) {
    const int fd = file.get();
    if (const Outcome locked = lockWhole(fd); !locked) return locked;
    // Looked at under the lock: another game may have just rewritten it.
    struct stat st {};
    if (::fstat(fd, &st) != 0) return lastFailure();
    if (st.st_size > kMaxInPlaceBytes) return Failure::TooLarge;
    std::string old(static_cast<std::size_t>(st.st_size), '\0');
    if (const Outcome read = readAll(fd, old); !read) return read;

    const auto length = static_cast<off_t>(bytes.size());
    const auto oldLength = static_cast<off_t>(old.size());
    const Reservation reservation = length > 0 ? reserve(fd, length) : Reservation{Reservation::Made};
    switch (reservation.kind) {
        case Reservation::Made: break;
        case Reservation::Unsupported:
            // The new line's tail behind the old line end finds the new blocks;
            // the rest of the line goes where the old bytes already are.
            if (length > oldLength) {
                if (const Outcome tail = writeAt(fd, bytes.substr(old.size()), oldLength); !tail) {
                    restore(fd, old, false);
                    return tail;
                }
            }
            break;
        case Reservation::Failed: restore(fd, old, false); return reservation.failure;
    }
    // The data on the disk before the cut, so a crash never finds the old line
    // cut short without the new one in front.
    Outcome written = writeAt(fd, bytes, 0);
    if (written) written = syncData(fd);
    if (written) written = cutTo(fd, length);
    if (written) written = syncData(fd);
    if (!written) {
        restore(fd, old, true);
        return written;
    }
    return file.reset() ? Outcome() : lastFailure();
}

}  // namespace files
