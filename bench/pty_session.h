// The real program in a pseudo-terminal of 80 x 25: started, fed a key script
// one key at a time (each key only once the program is blocked waiting for
// the next), with everything it writes read back. Linux only: it watches the
// child through /proc.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/key_script.h"

namespace bench {

// What /proc says about a process at one moment.
struct ProcessSample {
    std::int64_t cpuNanos = 0;  // time on a CPU, user and system (schedstat)
    std::int64_t runs = 0;      // times it was scheduled in
    char state = '?';
    std::int64_t ticks = 0;  // utime + stime, in clock ticks
    std::int64_t voluntarySwitches = 0;
    std::int64_t involuntarySwitches = 0;
    std::int64_t peakResidentKiB = 0;  // VmHWM: the resident high-water mark since exec
    std::string syscall;               // the call it is blocked in, "running", or "" when unreadable
};
ProcessSample sampleProcess(pid_t pid);

// A child on a fresh pseudo-terminal; killed and reaped if still running when it goes.
class PtyChild {
public:
    // Starts `program` in `folder` with TERM=xterm-256color and a UTF-8 locale.
    // `keepSlave` keeps the terminal's own side open here, to see its input queue.
    PtyChild(const std::string& program, const std::string& folder, bool keepSlave);
    ~PtyChild();
    PtyChild(const PtyChild&) = delete;
    PtyChild& operator=(const PtyChild&) = delete;

    pid_t pid() const { return pid_; }
    std::int64_t startedAt() const { return started_; }  // CLOCK_MONOTONIC ns, just before fork
    void send(std::string_view bytes);
    // Sends `bytes` while reading what the child writes meanwhile into `into`,
    // so a child that answers every byte cannot block both sides.
    void sendReading(std::string_view bytes, std::string& into);
    // Appends what the child wrote within `timeoutMs`; false at end of output.
    bool read(std::string& into, int timeoutMs);
    // Blocked for input, with all input taken and all output read back.
    bool idle();
    // Waits for the exit; the status. `usage`: the child's CPU time too.
    int wait(struct rusage* usage = nullptr);

private:
    pid_t pid_ = -1;
    int master_ = -1;
    int slave_ = -1;
    std::int64_t started_ = 0;
    bool reaped_ = false;
};

// Reads until the child has handled what it was sent: it has been scheduled
// since `runsBefore` (-1: no matter), sleeps for input again with nothing
// queued, and has sent `expectedSize` bytes (or sent nothing more for 100 ms).
// A lone Esc needs the decoder's quiet time on top.
void waitUntilHandled(PtyChild& child, std::string& got, std::size_t expectedSize, std::int64_t runsBefore,
                      bool loneEscape);

struct PtySession {
    std::vector<std::string> output;     // as RecordingTerminal::output
    std::vector<std::int64_t> cpuNanos;  // per key, from schedstat
    std::size_t keysMatching = 0;        // keys whose bytes are those expected
    std::size_t firstMismatch = 0;       // the first key that differs (0 before the first key)
    bool anyMismatch = false;
    int exitStatus = -1;
    // Sampled before the last key. Not getrusage: its maximum includes the
    // moment between fork and exec, when the child still maps this process.
    long peakResidentKiB = 0;
    double seconds = 0;
};

// Plays `script`; `expected` (the in-process run's output) tells when a key's
// frame is complete, and the bytes are compared with it.
PtySession playInPty(const std::string& program, const std::string& folder, const KeyScript& script,
                     const std::vector<std::string>& expected);

std::int64_t monotonicNanos();

}  // namespace bench
