// The process around the game: whether it can start here, which character set
// it writes, its exit status, and dying of the signal that ended it so the
// shell sees 128 + its number.
#include "tty/run_on_posix_terminal.h"

#include <langinfo.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "tty/codeset_conversion.h"
#include "tty/posix_terminal.h"
#include "tty/terminal_sequences.h"

namespace tty {

namespace {

constexpr int kRefusedStatus = 1;
constexpr int kFailedStatus = 70;  // an error the game did not expect

void writeError(std::string_view line) {
    while (!line.empty()) {
        const ssize_t n = write(STDERR_FILENO, line.data(), line.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        line.remove_prefix(static_cast<std::size_t>(n));
    }
}

void dieOf(int signo) {
    // The signal was handled; a core of the re-raise would show nothing.
    if (signo == SIGQUIT || signo == SIGXCPU) {
        rlimit core{};
        if (getrlimit(RLIMIT_CORE, &core) == 0) {
            core.rlim_cur = 0;
            setrlimit(RLIMIT_CORE, &core);
        }
    }
    std::signal(signo, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signo);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signo);
}

}  // namespace

int runOnPosixTerminal(const std::function<int(terminal::Terminal&)>& run) {
    const char* locale = std::setlocale(LC_CTYPE, "");
    const bool utf8 = processTakesUtf8(locale);
    if (auto refusal = startRefusal(std::getenv("TERM"), isatty(STDIN_FILENO), isatty(STDOUT_FILENO), utf8)) {
        writeError(*refusal);
        return kRefusedStatus;
    }

    int status = 0;
    int signo = 0;
    std::optional<std::string> failure;
    bool refused = false;
    {
        // A single-byte locale other than C gets its own codeset's letters.
        std::optional<terminal::SingleByteCodeset> singleByte;
        if (!utf8 && locale && MB_CUR_MAX == 1) singleByte = singleByteCodeset(nl_langinfo(CODESET));
        const TerminalEnvironment environment = processTerminalEnvironment();
        PosixTerminal terminal(STDIN_FILENO, STDOUT_FILENO,
                               {.utf8 = utf8,
                                .family = terminalFamily(environment),
                                .exactColours = drawsExactColours(environment),
                                .singleByte = std::move(singleByte)});
        try {
            status = run(terminal);
        } catch (const terminal::TerminatedBySignal& e) {
            signo = e.signal;
        } catch (const RawModeUnavailable&) {
            refused = true;
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "?";
        }
        terminal.release();
        if (!signo && !failure && !refused) signo = terminal.lateSignal();
    }
    if (refused) {
        writeError(rawModeRefusal(utf8));
        return kRefusedStatus;
    }
    if (failure) {
        writeError(failureLine(*failure, utf8));
        return kFailedStatus;
    }
    if (signo) {
        dieOf(signo);
        return 128 + signo;
    }
    return status;
}

}  // namespace tty
