// The pseudo-terminal runs. A key is sent only when the child sleeps in a
// wait for input with its input queue empty and its output read, and it has
// been scheduled since the previous key was sent, so every key meets the
// program blocked and each frame is the frame of one key.
#include "bench/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bench {

// The monotonic clock is used so that a change of the wall clock cannot bend a duration. The
// seconds are widened to 64 bits before the multiplication: 2 s and 5 ns give 2'000'000'005.
std::int64_t monotonicNanos() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

namespace {

// A file that cannot be opened gives an empty string and no exception. sampleProcess builds on
// this: for a process that has gone, its fields keep their defaults and the state stays '?'.
std::string readProcFile(pid_t pid, const char* name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Takes the first match and lets atoll skip the blanks and stop at the unit, so "VmHWM:  5120 kB"
// gives 5120; a missing field gives 0. "voluntary_ctxt_switches:" is also the tail of the
// nonvoluntary line, so the result rests on the kernel listing the voluntary line first.
std::int64_t statusField(const std::string& status, const std::string& field) {
    const auto at = status.find(field + ":");
    return at == std::string::npos ? 0 : std::atoll(status.c_str() + at + field.size() + 1);
}

// The blocking calls a wait for input can sit in (x86-64 numbers).
bool waitsForInput(const std::string& syscall) {
    if (syscall.empty()) return true;  // unreadable here: the state alone decides
    const long number = std::strtol(syscall.c_str(), nullptr, 10);
    // strtol turns the word "running" into 0, which is one of the accepted numbers below, so the
    // word has to be ruled out before the switch.
    if (syscall.compare(0, 7, "running") == 0) return false;
    switch (number) {
        case 0:
        case 7:
        case 23:
        case 232:
        case 270:
        case 271:
        case 281: return true;
        default: return false;
    }
}

}  // namespace

ProcessSample sampleProcess(pid_t pid) {
    ProcessSample s;
    std::istringstream sched(readProcFile(pid, "schedstat"));
    std::int64_t delay = 0;
    sched >> s.cpuNanos >> delay >> s.runs;
    const std::string stat = readProcFile(pid, "stat");
    // The program's name stands in parentheses and may itself hold blanks or a ')', so the search
    // runs from the end. Two characters further on is the state letter, from where the fields can
    // be split at blanks.
    const auto close = stat.rfind(')');
    if (close != std::string::npos && close + 2 < stat.size()) {
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        fields >> s.state;
        // Fields 4 to 13 come before utime (14) and stime (15).
        for (int i = 4; i <= 13; ++i) fields >> field;
        std::int64_t utime = 0, stime = 0;
        fields >> utime >> stime;
        s.ticks = utime + stime;
    }
    const std::string status = readProcFile(pid, "status");
    s.voluntarySwitches = statusField(status, "voluntary_ctxt_switches");
    s.involuntarySwitches = statusField(status, "nonvoluntary_ctxt_switches");
    s.peakResidentKiB = statusField(status, "VmHWM");
    const std::string syscall = readProcFile(pid, "syscall");
    // Keeps the first word, without the call's arguments. An empty text stays empty, which
    // waitsForInput takes as "cannot tell".
    s.syscall = syscall.substr(0, syscall.find_first_of(" \n"));
    return s;
}

PtyChild::PtyChild(const std::string& program, const std::string& folder, bool keepSlave) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
    // The child gets the terminal through the copies dup2 makes on 0, 1 and 2, which do not carry
    // the close-on-exec flag; the two originals vanish at execve.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    started_ = monotonicNanos();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        // A process must lead a session that has no terminal yet before it can take one as its
        // controlling terminal, so setsid comes before TIOCSCTTY.
        setsid();
        ioctl(slave_, TIOCSCTTY, 0);
        dup2(slave_, 0);
        dup2(slave_, 1);
        dup2(slave_, 2);
        // After the fork the child leaves with _exit, so that it neither runs the benchmark's exit
        // handlers nor writes out its copied stdio buffers a second time.
        if (chdir(folder.c_str()) != 0) _exit(126);
        const char* argv[] = {program.c_str(), nullptr};
        const char* envp[] = {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin", nullptr};
        execve(program.c_str(), const_cast<char* const*>(argv), const_cast<char* const*>(envp));
        _exit(127);
    }
    // While this process holds the slave side open, the master reports no end of output when the
    // child exits. A caller that waits for that end, as startUntil does, passes false; playInPty
    // passes true and watches the process state instead.
    if (!keepSlave) {
        ::close(slave_);
        slave_ = -1;
    }
}

PtyChild::~PtyChild() {
    // Once wait() has reaped the child its number may belong to another process, so the kill is
    // skipped then.
    if (!reaped_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (slave_ >= 0) ::close(slave_);
    ::close(master_);
}

void PtyChild::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("write to the pseudo-terminal");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Reading comes before writing in each round, so the child's output queue is drained even while
// its input queue is full. The poll has no time limit: it returns when either direction is ready.
void PtyChild::sendReading(std::string_view bytes, std::string& into) {
    while (!bytes.empty()) {
        pollfd p{master_, POLLIN | POLLOUT, 0};
        if (poll(&p, 1, -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("poll on the pseudo-terminal");
        }
        if (p.revents & POLLIN) {
            char buffer[1 << 16];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0) into.append(buffer, static_cast<std::size_t>(n));
        }
        if (p.revents & POLLOUT) {
            // A piece the terminal takes at once: a blocking write of more could wait for ever.
            const ssize_t n = ::write(master_, bytes.data(), std::min<std::size_t>(bytes.size(), 1024));
            if (n < 0 && errno != EINTR && errno != EAGAIN) throw std::runtime_error("write to the pseudo-terminal");
            if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        if (p.revents & (POLLHUP | POLLERR)) throw std::runtime_error("the pseudo-terminal closed");
    }
}

// True does not mean that something arrived: a timeout and an interrupted call return true as well
// and leave `into` as it was. Callers compare sizes to see whether there was output.
bool PtyChild::read(std::string& into, int timeoutMs) {
    pollfd p{master_, POLLIN, 0};
    const int ready = poll(&p, 1, timeoutMs);
    if (ready <= 0) return true;
    char buffer[1 << 16];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
    return n < 0 && errno == EINTR;  // EIO: every side of the terminal has closed
}

// The input queue can be looked at only through the slave side, so without keepSlave that test is
// left out. Any event on the master, a hang-up included, counts as not idle.
bool PtyChild::idle() {
    const ProcessSample s = sampleProcess(pid_);
    if (s.state != 'S' || !waitsForInput(s.syscall)) return false;
    if (slave_ >= 0) {
        int queued = 0;
        if (ioctl(slave_, FIONREAD, &queued) == 0 && queued > 0) return false;
    }
    pollfd p{master_, POLLIN, 0};
    return poll(&p, 1, 0) == 0;
}

int PtyChild::wait(struct rusage* usage) {
    int status = 0;
    if (wait4(pid_, &status, 0, usage) < 0) throw std::runtime_error("waitpid");
    reaped_ = true;
    return status;
}

namespace {
constexpr std::int64_t kMillisecond = 1'000'000;
}  // namespace

void waitUntilHandled(PtyChild& child, std::string& got, std::size_t expectedSize, std::int64_t runsBefore,
                      bool loneEscape) {
    const std::int64_t sent = monotonicNanos();
    std::int64_t idleSince = 0;
    for (;;) {
        // Besides collecting output, the 1 ms limit paces this loop while the child is silent.
        child.read(got, 1);
        const std::int64_t now = monotonicNanos();
        if (now - sent > 10'000 * kMillisecond) throw std::runtime_error("the program stopped answering");
        // An unchanged run count means the child has not been scheduled since the key was sent, so
        // the sleep seen is still the one from before it. A count is never negative, so -1
        // switches this test off.
        if (sampleProcess(child.pid()).runs == runsBefore || !child.idle()) {
            idleSince = 0;
            continue;
        }
        if (loneEscape && now - sent < 60 * kMillisecond) continue;
        if (got.size() >= expectedSize) return;
        // Fewer bytes than the in-process run sent: give it a moment, then take what came.
        if (idleSince == 0) idleSince = now;
        // The 100 ms must be one unbroken idle spell, as any activity sets idleSince back to 0.
        if (now - idleSince > 100 * kMillisecond) return;
    }
}

PtySession playInPty(const std::string& program, const std::string& folder, const KeyScript& script,
                     const std::vector<std::string>& expected) {
    PtySession session;
    const std::int64_t start = monotonicNanos();
    PtyChild child(program, folder, true);
    // An entry beyond the expected ones asks for 0 bytes, so the wait then ends as soon as the
    // child is idle.
    auto expectedSize = [&](std::size_t k) { return k < expected.size() ? expected[k].size() : 0; };
    auto check = [&](std::size_t k) {
        if (k < expected.size() && session.output[k] == expected[k]) {
            ++session.keysMatching;
        } else if (!session.anyMismatch) {
            session.anyMismatch = true;
            session.firstMismatch = k;
        }
    };

    session.output.emplace_back();
    waitUntilHandled(child, session.output[0], expectedSize(0), -1, false);
    check(0);
    // output[k] belongs to keys()[k - 1], as entry 0 holds the start. With three keys this loop
    // sends the first two into output[1] and output[2], and the last goes into output[3] below.
    // The script needs at least one key.
    for (std::size_t k = 1; k < script.size(); ++k) {
        const std::string& key = script.keys()[k - 1];
        const ProcessSample before = sampleProcess(child.pid());
        session.output.emplace_back();
        child.send(key);
        waitUntilHandled(child, session.output[k], expectedSize(k), before.runs, isLoneEscape(key));
        session.cpuNanos.push_back(sampleProcess(child.pid()).cpuNanos - before.cpuNanos);
        check(k);
    }
    // The last key ends the program: its bytes run up to the exit, and a
    // little beyond, as the terminal may still be passing them on.
    std::string& last = session.output.emplace_back();
    const ProcessSample beforeLast = sampleProcess(child.pid());
    session.peakResidentKiB = beforeLast.peakResidentKiB;
    const std::int64_t cpuBefore = beforeLast.cpuNanos;
    std::int64_t cpuAtExit = cpuBefore;
    child.send(script.keys().back());
    for (;;) {
        const ProcessSample s = sampleProcess(child.pid());
        // Once /proc no longer answers, the sample holds zeros, so the last figure read while the
        // process was visible is kept. An exited child stays visible as 'Z' until wait() below
        // reaps it.
        if (s.state != '?') cpuAtExit = s.cpuNanos;
        if (s.state == 'Z' || s.state == '?') break;
        child.read(last, 1);
    }
    // The impossible first size forces one pass; the loop ends after a read that adds nothing
    // within 50 ms.
    for (std::size_t size = ~std::size_t{0}; size != last.size();) {
        size = last.size();
        child.read(last, 50);
    }
    session.cpuNanos.push_back(cpuAtExit - cpuBefore);
    check(script.size());
    const int status = child.wait();
    // A death by signal is reported as shells do it: signal 9 gives 137.
    session.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    session.seconds = static_cast<double>(monotonicNanos() - start) / 1e9;
    return session;
}

}  // namespace bench
