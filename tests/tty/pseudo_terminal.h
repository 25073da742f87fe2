// A pseudo-terminal for the tests of the real terminal: the test types into
// the master and reads what the program wrote; the program gets the other side.
// Every wait for a state has a deadline and fails the test when it passes.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>

namespace testing_pty {

inline constexpr std::chrono::seconds kDeadline{10};

class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
            ADD_FAILURE() << "no pseudo-terminal";
            return;
        }
        user_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY);
        EXPECT_GE(user_, 0);
        EXPECT_EQ(fcntl(master_, F_SETFL, O_NONBLOCK), 0);
        setSize(25, 80);
        EXPECT_EQ(tcgetattr(user_, &original_), 0);
    }
    ~PseudoTerminal() {
        if (master_ >= 0) ::close(master_);
        if (user_ >= 0) ::close(user_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int user() const { return user_; }
    int master() const { return master_; }
    std::string userName() const { return ptsname(master_); }
    const termios& original() const { return original_; }

    void closeMaster() {
        ::close(master_);
        master_ = -1;
    }

    void setSize(int rows, int columns) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        EXPECT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
    }

    void type(std::string_view bytes) {
        EXPECT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // For a child process, which must not use the test's assertions: whether
    // `bytes` typed bytes arrived at `fd` before the deadline.
    static bool waitForInput(int fd, int bytes) {
        const auto end = std::chrono::steady_clock::now() + kDeadline;
        int available = 0;
        while (ioctl(fd, FIONREAD, &available) == 0 && available < bytes) {
            if (std::chrono::steady_clock::now() > end) return false;
            poll(nullptr, 0, 5);
        }
        return available >= bytes;
    }

    // Typed bytes reach the program's side with a delay.
    void waitUntilReadable(int bytes) {
        const auto end = std::chrono::steady_clock::now() + kDeadline;
        int available = 0;
        while (std::chrono::steady_clock::now() < end) {
            ASSERT_EQ(ioctl(user_, FIONREAD, &available), 0);
            if (available >= bytes) return;
            poll(nullptr, 0, 5);
        }
        ADD_FAILURE() << "only " << available << " of " << bytes << " typed bytes arrived";
    }

    // What was written since the last read, up to and including `text`.
    std::string readUntil(std::string_view text) {
        const auto end = std::chrono::steady_clock::now() + kDeadline;
        std::string bytes;
        while (bytes.find(text) == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd fd{master_, POLLIN, 0};
            if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
                ADD_FAILURE() << "no " << ::testing::PrintToString(std::string(text)) << " in the output "
                              << ::testing::PrintToString(bytes);
                return bytes;
            }
            char chunk[4096];
            const ssize_t n = read(master_, chunk, sizeof chunk);
            if (n > 0) bytes.append(chunk, static_cast<std::size_t>(n));
        }
        return bytes;
    }

    // Everything the program wrote so far: a mark written behind it on the
    // same side shows where it ends.
    std::string output() {
        constexpr std::string_view kMark = "<end of output>";
        EXPECT_EQ(write(user_, kMark.data(), kMark.size()), static_cast<ssize_t>(kMark.size()));
        std::string bytes = readUntil(kMark);
        const auto at = bytes.find(kMark);
        if (at != std::string::npos) bytes.erase(at);
        return bytes;
    }

    // Fills the output queue the way a terminal that stopped reading does.
    void fillOutputQueue() {
        const int fd = ::open(ptsname(master_), O_WRONLY | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        const std::string chunk(4096, '.');
        while (write(fd, chunk.data(), chunk.size()) > 0) {
        }
        EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK) << errno;
        ::close(fd);
    }

private:
    int master_ = -1;
    int user_ = -1;
    termios original_{};
};

inline bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::string_view(reinterpret_cast<const char*>(a.c_cc), sizeof a.c_cc) ==
               std::string_view(reinterpret_cast<const char*>(b.c_cc), sizeof b.c_cc);
}

}  // namespace testing_pty
