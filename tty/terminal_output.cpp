/*
 * Keeps a terminal that takes nothing from trapping the game inside a write. Both public writers
 * repeat one step: poll for room, hand the rest to writeSome, drop what it took, so a partial
 * write just leads to another round. They differ in what ends the wait: write has no time limit
 * but serves the wake descriptor, writeBounded stops waiting at a deadline.
 */
#include "tty/terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace tty {

namespace {

// A blocking write of this much after POLLOUT does not wait in practice.
constexpr std::size_t kBlockingPiece = 256;

bool sameTerminal(int a, int b) {
    // st_rdev names the device behind a node, so two paths to one terminal still compare equal.
    struct stat first {
    }, second{};
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && S_ISCHR(first.st_mode) && first.st_rdev == second.st_rdev;
}

}  // namespace

TerminalOutput::TerminalOutput(int fd) : fd_(fd) {
    char name[256];  // a terminal's name; longer ones keep the shared description
    if (ttyname_r(fd, name, sizeof name) != 0) return;
    own_ = ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // The name may lead to another device than fd does; bytes must not go there, so fd_ then stays
    // the caller's descriptor, which the destructor leaves open.
    if (own_ >= 0 && !sameTerminal(own_, fd)) {
        ::close(own_);
        own_ = -1;
    }
    if (own_ >= 0) fd_ = own_;
}

TerminalOutput::~TerminalOutput() {
    if (own_ >= 0) ::close(own_);
}

long TerminalOutput::writeSome(std::string_view bytes) noexcept {
    // Only the descriptor opened here is known to be non-blocking and can be offered everything.
    // On the shared one, 600 bytes go as 256, 256 and 88 if each piece is taken whole, with a poll
    // before each.
    const std::size_t size = own_ >= 0 ? bytes.size() : std::min(bytes.size(), kBlockingPiece);
    for (;;) {
        const ssize_t n = ::write(fd_, bytes.data(), size);
        if (n >= 0) return static_cast<long>(n);
        if (errno == EINTR) continue;
        // A full terminal gives 0, so the callers keep their bytes and poll again; -1 makes them
        // give up.
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    }
}

bool TerminalOutput::write(std::string_view bytes, int wakeFd, const std::function<void()>& onWake) {
    while (!bytes.empty()) {
        pollfd fds[2] = {{fd_, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // poll reports readiness for as long as it lasts, so onWake has to drain wakeFd or the
        // loop spins.
        if (fds[1].revents != 0) onWake();
        if (fds[0].revents & POLLOUT) {
            const long n = writeSome(bytes);
            if (n < 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (fds[0].revents != 0) {
            return false;  // the terminal went away
        }
    }
    return true;
}

void TerminalOutput::writeBounded(std::string_view bytes, int timeoutMs) noexcept {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!bytes.empty()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        pollfd out{fd_, POLLOUT, 0};
        // The deadline is fixed before the loop, so interruptions and partial writes do not extend
        // it. Once it has passed, left is negative, which poll would take as no limit; 0 makes it
        // look once without waiting.
        const int ready = poll(&out, 1, static_cast<int>(std::max<long long>(left, 0)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || !(out.revents & POLLOUT)) return;
        const long n = writeSome(bytes);
        if (n < 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace tty
