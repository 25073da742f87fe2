// The real terminal where only a process of its own shows what happens: it
// dies of a signal, stops, crashes, or is left in the background. Each case
// runs the terminal in a child on a pseudo-terminal and looks from outside.
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <fstream>
#include <functional>
#include <string>

#include "pseudo_terminal.h"
#include "terminal/window_sequences.h"
#include "tty/posix_terminal.h"
#include "tty/run_on_posix_terminal.h"
#include "tty/terminal_sequences.h"

namespace {

using terminal::Key;
using terminal::Terminal;
using terminal::TextScreen;
using testing_pty::PseudoTerminal;

struct Pipe {
    Pipe() { EXPECT_EQ(pipe(fd), 0); }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    void closeRead() {
        if (fd[0] >= 0) ::close(fd[0]);
        fd[0] = -1;
    }
    void closeWrite() {
        if (fd[1] >= 0) ::close(fd[1]);
        fd[1] = -1;
    }
    void send(char c) { [[maybe_unused]] const ssize_t n = write(fd[1], &c, 1); }
    // One byte, or 0 at the end.
    char receive() {
        char c = 0;
        return read(fd[0], &c, 1) == 1 ? c : 0;
    }
    std::string receiveAll() {
        closeWrite();
        std::string text;
        char chunk[256];
        ssize_t n;
        while ((n = read(fd[0], chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<std::size_t>(n));
        return text;
    }
    int fd[2] = {-1, -1};
};

// Runs `body` in a child that ends with its result and never returns here.
pid_t startChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        int result = 99;
        try {
            result = body();
        } catch (...) {
            result = 98;
        }
        _exit(result);
    }
    EXPECT_GT(pid, 0);
    return pid;
}

// The child's wait status; a child still running at the deadline is killed
// and the test fails.
int waitForEnd(pid_t pid, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ADD_FAILURE() << "the child did not end";
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        poll(nullptr, 0, 5);
    }
    return status;
}

// Waits until the child blocks in a call other than read (its wait for the
// go-ahead): with the output queue full, that is the write of its frame.
// Where the kernel does not show a process's call, it cannot wait.
void waitUntilBlockedPastItsRead(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/syscall";
    const auto end = std::chrono::steady_clock::now() + testing_pty::kDeadline;
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream file(path);
        std::string call;
        if (!(file >> call)) return;
        if (call != "running" && call != std::to_string(SYS_read)) return;
        poll(nullptr, 0, 5);
    }
    ADD_FAILURE() << "the child did not block";
}

// The game's standard streams on the pseudo-terminal, as a terminal program has them.
void useAsStandardStreams(int user) {
    dup2(user, STDIN_FILENO);
    dup2(user, STDOUT_FILENO);
    setenv("TERM", "xterm", 1);
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

// The way out the game sends under that TERM, with the emulator's own
// variables as they are.
std::string xtermLeave() {
    const auto environment = tty::terminalEnvironment("xterm", std::getenv("VTE_VERSION"),
                                                      std::getenv("KONSOLE_VERSION"), std::getenv("XTERM_VERSION"));
    return terminal::leaveSequence(tty::cursorReset(tty::terminalFamily(environment)));
}

class PosixTerminalProcess : public ::testing::Test {
protected:
    void SetUp() override { alarm(30); }  // a wait for a stop that never comes fails the test
    void TearDown() override { alarm(0); }

    void expectGivenBack() {
        const std::string out = pty_.output();
        EXPECT_TRUE(out.ends_with(xtermLeave())) << ::testing::PrintToString(out);
        termios after{};
        ASSERT_EQ(tcgetattr(pty_.user(), &after), 0);
        EXPECT_TRUE(testing_pty::sameModes(after, pty_.original()));
    }

    PseudoTerminal pty_;
};

// Every signal whose default action ends a process: the ones the game can
// carry on after are ignored (a save then fails with EFBIG, a write with
// EPIPE); any other gives the terminal back and ends the game of that signal.
TEST_F(PosixTerminalProcess, EachSignalThatWouldEndTheGameIsIgnoredOrEndsItRestored) {
    const int ending[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                          SIGXCPU, SIGTRAP, SIGSYS,  SIGBUS,  SIGFPE,  SIGILL,  SIGSEGV, SIGABRT,   SIGRTMIN};
    const int ignored[] = {SIGXFSZ, SIGPIPE};
    constexpr int kCarriedOn = 5;
    auto run = [&](int signo) {
        return startChild([&] {
            useAsStandardStreams(pty_.user());
            return tty::runOnPosixTerminal([&](Terminal& terminal) {
                terminal.open();
                raise(signo);
                std::deque<Key> keys;
                terminal.takeWaitingKeys(keys);
                return kCarriedOn;
            });
        });
    };
    for (int signo : ending) {
        SCOPED_TRACE(strsignal(signo));
        const int status = waitForEnd(run(signo));
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signo) << strsignal(signo) << ": status " << status;
        expectGivenBack();
    }
    for (int signo : ignored) {
        SCOPED_TRACE(strsignal(signo));
        const int status = waitForEnd(run(signo));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kCarriedOn)
            << strsignal(signo) << ": status " << status;
        expectGivenBack();
    }
}

// The terminal stopped reading (its output queue is full) in the middle of a frame: the game still
// hears a terminating signal, and a resize is drawn once output flows again.
// (Last, the stall that is never read away.)
TEST_F(PosixTerminalProcess, AStalledTerminalStillHearsSignals) {
    auto startStalled = [&](Pipe& ready, Pipe& go) {
        return startChild([&] {
            useAsStandardStreams(pty_.user());
            return tty::runOnPosixTerminal([&](Terminal& terminal) {
                terminal.open();
                ready.send('r');
                go.receive();
                // A colour a cell: a frame larger than any room the queue may free.
                TextScreen screen;
                for (int cell = 0; cell < 24 * 80 - 1; ++cell) {
                    screen.setColors(static_cast<std::uint8_t>(cell % 15 + 1), static_cast<std::uint8_t>(cell % 7));
                    screen.writeText("x");
                }
                terminal.waitForKeyPress(screen);
                return 0;
            });
        });
    };
    {
        Pipe ready, go;
        const pid_t child = startStalled(ready, go);
        ready.receive();
        pty_.fillOutputQueue();
        go.send('g');
        waitUntilBlockedPastItsRead(child);
        pty_.setSize(20, 60);
        kill(child, SIGWINCH);
        pty_.readUntil("Okno je p");
        kill(child, SIGTERM);
        const int status = waitForEnd(child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    }
    {
        Pipe ready, go;
        const pid_t child = startStalled(ready, go);
        ready.receive();
        pty_.fillOutputQueue();
        go.send('g');
        waitUntilBlockedPastItsRead(child);
        kill(child, SIGTERM);
        const int status = waitForEnd(child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
        termios after{};
        ASSERT_EQ(tcgetattr(pty_.user(), &after), 0);
        EXPECT_TRUE(testing_pty::sameModes(after, pty_.original()));
    }
}

// Ctrl+Z leaves raw mode, which drops what was typed behind it; the bytes
// behind it in the same read are dropped as well.
TEST_F(PosixTerminalProcess, CtrlZStopsInTheUsersModesAndDropsWhatCameBehindIt) {
    Pipe ready, keys;
    const pid_t child = startChild([&] {
        setpgid(0, 0);  // stops its own group only
        tty::PosixTerminal terminal(pty_.user(), pty_.user(), {.utf8 = true});
        terminal.open();
        ready.send('r');
        PseudoTerminal::waitForInput(pty_.user(), 3);
        std::deque<Key> taken;
        terminal.takeWaitingKeys(taken);
        for (const Key& key : taken)
            keys.send(key.code == terminal::KeyCode::Character ? static_cast<char>(key.ch) : '?');
        return 0;
    });
    ready.receive();
    pty_.type("1\x1a"
              "2");
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << status;
    termios stopped{};
    ASSERT_EQ(tcgetattr(pty_.user(), &stopped), 0);
    EXPECT_TRUE(testing_pty::sameModes(stopped, pty_.original()));
    kill(child, SIGCONT);
    status = waitForEnd(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(keys.receiveAll(), "1");
}

// std::terminate gives the terminal back before its message is written, so
// the message shows on the user's terminal as it was.
TEST_F(PosixTerminalProcess, TerminateGivesTheTerminalBackBeforeItsMessage) {
    const pid_t child = startChild([&]() -> int {
        dup2(pty_.user(), STDERR_FILENO);
        tty::PosixTerminal terminal(pty_.user(), pty_.user(), {.utf8 = true});
        terminal.open();
        std::terminate();
    });
    const int status = waitForEnd(child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
    const std::string out = pty_.output();
    const auto given = out.find(terminal::leaveSequence());
    const auto message = out.find("terminate called");
    ASSERT_NE(given, std::string::npos) << out;
    ASSERT_NE(message, std::string::npos) << out;
    EXPECT_LT(given, message) << out;
}

// Where raw mode cannot be had (here: a background process group whose shell
// is gone, where the terminal refuses a change of modes), the game does not
// start: one line on stderr and status 1.
TEST_F(PosixTerminalProcess, RefusesToStartWhereRawModeCannotBeHad) {
    Pipe result, error, go, done;
    const pid_t leader = startChild([&] {
        setsid();
        const int terminal = ::open(pty_.userName().c_str(), O_RDWR);
        if (terminal < 0 || ioctl(terminal, TIOCSCTTY, 0) != 0) return 1;
        const pid_t middle = fork();
        if (middle == 0) {
            if (fork() == 0) {
                setpgid(0, 0);
                go.receive();  // the middle process is gone: an orphaned background group
                dup2(terminal, STDIN_FILENO);
                dup2(terminal, STDOUT_FILENO);
                dup2(error.fd[1], STDERR_FILENO);
                setenv("TERM", "xterm", 1);
                const int status = tty::runOnPosixTerminal([](Terminal& t) {
                    t.open();
                    return 0;
                });
                result.send(static_cast<char>(status));
                _exit(0);
            }
            _exit(0);
        }
        waitpid(middle, nullptr, 0);
        go.send('g');
        done.closeWrite();
        result.closeWrite();
        done.receive();  // the session keeps its terminal until the game is done
        return 0;
    });
    done.closeWrite();
    go.closeRead();
    EXPECT_EQ(result.receiveAll(), std::string(1, '\x01'));
    const std::string line = error.receiveAll();
    EXPECT_EQ(line.rfind("estranzo: ", 0), 0u) << line;
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    waitForEnd(leader);
}

}  // namespace
