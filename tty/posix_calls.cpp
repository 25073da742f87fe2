/*
 * Thin wrappers that keep no state between calls; makeRaw only edits the structure it is given, so
 * the terminal changes once the caller passes that to tcsetattr.
 */
#include "tty/posix_calls.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace tty {

namespace {

// F_SETFL and F_SETFD replace the whole set, so the old flags are read first and kept.
bool addFlags(int fd, int getCommand, int setCommand, int flags) {
    const int old = ::fcntl(fd, getCommand);
    return old != -1 && ::fcntl(fd, setCommand, old | flags) != -1;
}

}  // namespace

bool openNonBlockingPipe(int fds[2]) {
    if (::pipe(fds) != 0) return false;
    for (int i = 0; i < 2; ++i) {
        if (!addFlags(fds[i], F_GETFL, F_SETFL, O_NONBLOCK) || !addFlags(fds[i], F_GETFD, F_SETFD, FD_CLOEXEC)) {
            // close may overwrite errno, and the caller reports the fcntl error from it.
            const int error = errno;
            ::close(fds[0]);
            ::close(fds[1]);
            errno = error;
            return false;
        }
    }
    return true;
}

void makeRaw(termios& modes) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    modes.c_cflag |= CS8;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
}

bool readWindowSize(int fd, int& rows, int& columns) {
#if defined(TIOCGWINSZ)
    winsize size{};
    // A size of 0 counts as unknown: rows and columns then keep the caller's earlier values.
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows = size.ws_row;
        columns = size.ws_col;
        return true;
    }
#else
    (void)fd, (void)rows, (void)columns;
#endif
    return false;
}

}  // namespace tty
