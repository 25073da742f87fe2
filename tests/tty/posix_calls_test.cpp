// The portable forms of the terminal calls against the usual ones where the C
// library has those too.
#include "tty/posix_calls.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <random>

namespace {

// The project's own pipe and raw-mode helpers are held against what the system reports: the
// descriptor flags of both pipe ends, and the result of cfmakeraw where the C library has it.
TEST(PosixCalls, PipeEndsAreNonBlockingAndClosedOnExec) {
    int fds[2];
    ASSERT_TRUE(tty::openNonBlockingPipe(fds));
    for (int fd : fds) {
        EXPECT_NE(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
        EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    }
    char byte = 0;
    EXPECT_EQ(::read(fds[0], &byte, 1), -1);  // empty: does not block
    EXPECT_EQ(errno, EAGAIN);
    ::close(fds[0]);
    ::close(fds[1]);
}

#if defined(__GLIBC__) || defined(__APPLE__) || defined(__FreeBSD__)
TEST(PosixCalls, RawModesAreThoseOfCfmakeraw) {
    // The fixed seed gives the same hundred starting states on every run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 100; ++i) {
        termios start;
        auto* bytes = reinterpret_cast<unsigned char*>(&start);
        // Random bits in every field also show up a flag that makeRaw should have left alone.
        for (std::size_t b = 0; b < sizeof start; ++b) bytes[b] = static_cast<unsigned char>(random());
        termios mine = start, library = start;
        tty::makeRaw(mine);
        cfmakeraw(&library);
        EXPECT_EQ(mine.c_iflag, library.c_iflag);
        EXPECT_EQ(mine.c_oflag, library.c_oflag);
        EXPECT_EQ(mine.c_cflag, library.c_cflag);
        EXPECT_EQ(mine.c_lflag, library.c_lflag);
        EXPECT_EQ(std::memcmp(mine.c_cc, library.c_cc, sizeof mine.c_cc), 0);
    }
}
#endif

}  // namespace
