// A paste far longer than any answer: 10 MiB of letters pasted at the main
// menu's prompt of the real program in a pseudo-terminal, then Ctrl+C. Prints
// the program's CPU time for the whole paste, how long after the paste's last
// byte the Ctrl+C showed "*Break*", and how many bells the refused keys cost.
// Options: --mib N (default 10), --game PATH.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/pty_session.h"

namespace {

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// Reads until `text` has come, or fails after `timeoutMs` of silence.
bool readUntil(bench::PtyChild& child, std::string& got, std::string_view text, std::size_t from) {
    while (got.find(text, from) == std::string::npos) {
        const std::size_t before = got.size();
        if (!child.read(got, 30000) || got.size() == before) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string game = ESTRANZO_GAME_PATH;
    long mib = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--mib")
            mib = std::atol(argv[i + 1]);
        else if (option == "--game")
            game = argv[i + 1];
    }
    std::string folder = (std::filesystem::temp_directory_path() / "estranzo-paste-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 1;

    bench::PtyChild child(game, folder, false);
    std::string got;
    // The title screen, left with F1; then the main menu's prompt.
    do child.read(got, 10);
    while (got.empty() || !child.idle());
    child.send("\x1bOP");
    const std::size_t menuFrom = got.size();
    if (!readUntil(child, got, "1-10", menuFrom)) {
        std::fprintf(stderr, "no main menu\n");
        return 1;
    }
    while (!child.idle()) child.read(got, 10);

    const bench::ProcessSample before = bench::sampleProcess(child.pid());
    const std::size_t pasteFrom = got.size();
    const std::string pattern = "abcdefghijklmnopqrstuvwxyz";
    std::string paste;
    paste.reserve(static_cast<std::size_t>(mib) << 20);
    while (paste.size() < (static_cast<std::size_t>(mib) << 20)) paste += pattern;
    paste.resize(static_cast<std::size_t>(mib) << 20);
    const std::int64_t start = bench::monotonicNanos();
    child.sendReading(paste, got);
    const std::int64_t pasted = bench::monotonicNanos();
    child.send("\x03");
    if (!readUntil(child, got, "*Break*", pasteFrom)) {
        std::fprintf(stderr, "no *Break* after the paste\n");
        return 1;
    }
    const std::int64_t broke = bench::monotonicNanos();
    while (child.read(got, 1000)) {
    }
    rusage usage{};
    const int status = child.wait(&usage);
    std::filesystem::remove_all(folder);

    const double cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime) - static_cast<double>(before.cpuNanos) / 1e9;
    const auto bells = std::count(got.begin() + static_cast<std::ptrdiff_t>(pasteFrom), got.end(), '\a');
    std::printf("paste of %ld MiB (%zu keys) at the main menu's prompt, then Ctrl+C\n", mib, paste.size());
    std::printf("  program's CPU from the paste to its exit: %.3f s (user and system)\n", cpu);
    std::printf("  wall time to send the paste: %.3f s\n", static_cast<double>(pasted - start) / 1e9);
    std::printf("  from the paste's last byte to *Break* on the screen: %.1f ms\n",
                static_cast<double>(broke - pasted) / 1e6);
    std::printf("  bells sent: %ld; bytes the program wrote meanwhile: %zu\n", static_cast<long>(bells),
                got.size() - pasteFrom);
    std::printf("  exit status: %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}
