// The terminal calls whose usual forms are not in POSIX, in one place and in
// forms that build on any POSIX system: the rest of the terminal, signal and
// file code uses plain POSIX calls only.
#pragma once

#include <termios.h>

namespace tty {

// A pipe with both ends non-blocking and closed on exec; false with errno set.
// pipe2 would do it in one call but is not everywhere; the game has one thread
// and starts no programs, so setting the flags afterwards leaks nothing.
bool openNonBlockingPipe(int fds[2]);

// The modes of a raw terminal, as cfmakeraw (not POSIX) sets them: bytes in and
// out unchanged, 8 bits, no echo, no signals or flow control from keys, reads
// that wait for one byte.
void makeRaw(termios& modes);

// The window's size in character cells, where the terminal reports one
// (TIOCGWINSZ is not POSIX, though the systems the game builds on have it).
bool readWindowSize(int fd, int& rows, int& columns);

}  // namespace tty
