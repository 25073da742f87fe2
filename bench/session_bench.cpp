// The session figures: the scripted session played in-process (frames, CPU
// per key of the game code) and by the real program in a pseudo-terminal
// (bytes, CPU per key, peak memory), the same frames drawn by ncurses, the
// start-up time beside a program that does nothing, and the CPU used while
// the game waits for a key. Prints every figure beside its target; asserts
// nothing.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/figures.h"
#include "bench/key_script.h"
#include "bench/ncurses_replay.h"
#include "bench/pty_session.h"
#include "bench/recording_terminal.h"
#include "terminal/presenter.h"
#include "game/game.h"

namespace fs = std::filesystem;
using namespace bench;

namespace {

struct Options {
    std::string game = ESTRANZO_GAME_PATH;
    std::string noop = ESTRANZO_NOOP_PATH;
    std::size_t keys = 10000;
    int starts = 100;
    int idleSeconds = 10;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error("missing value after " + arg);
            return argv[++i];
        };
        if (arg == "--game") o.game = value();
        else if (arg == "--noop") o.noop = value();
        else if (arg == "--keys") o.keys = std::stoul(value());
        else if (arg == "--starts") o.starts = std::stoi(value());
        else if (arg == "--idle-seconds") o.idleSeconds = std::stoi(value());
        else throw std::runtime_error("usage: estranzo_session_bench [--game PATH] [--noop PATH] [--keys N] "
                                      "[--starts N] [--idle-seconds S]");
    }
    return o;
}

// A fresh folder for one run's saved games, removed at the end.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "estranzo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        path_ = pattern;
        writeSessionFiles(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::size_t totalSize(const std::vector<std::string>& parts) {
    return std::accumulate(parts.begin(), parts.end(), std::size_t{0},
                           [](std::size_t sum, const std::string& s) { return sum + s.size(); });
}

const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

void row(const char* figure, const std::string& measured, const std::string& target, const char* result) {
    std::printf("| %-44s | %-30s | %-22s | %-7s |\n", figure, measured.c_str(), target.c_str(), result);
}
std::string format(const char* pattern, double a, double b = 0) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

struct InProcess {
    std::vector<console::TextScreen> frames;
    std::vector<std::string> output;
    std::vector<std::int64_t> cpuNanos;
    std::size_t keysPlayed = 0;
    int status = -1;
};

InProcess playInProcess(const KeyScript& script) {
    TempFolder folder;
    const fs::path home = fs::current_path();
    fs::current_path(folder.path());
    RecordingTerminal terminal(script, true);
    InProcess run;
    try {
        run.status = game::runGame(terminal);
    } catch (...) {
        fs::current_path(home);
        throw;
    }
    fs::current_path(home);
    run.frames = std::move(terminal.frames);
    run.output = std::move(terminal.output);
    run.cpuNanos = std::move(terminal.cpuNanos);
    run.keysPlayed = terminal.keysPlayed();
    return run;
}

// Start-up: from just before fork to the last bytes of the first frame, or
// for the program that does nothing, to the end of its output (its exit).
std::int64_t startUntil(const std::string& program, const std::string& folder, const std::string& tail) {
    PtyChild child(program, folder, false);
    std::string got;
    const std::int64_t deadline = child.startedAt() + 5'000'000'000;
    for (;;) {
        const bool open = child.read(got, 100);
        if (!tail.empty() && got.find(tail, got.size() > 4096 ? got.size() - 4096 : 0) != std::string::npos) break;
        if (!open) {
            if (tail.empty()) break;
            throw std::runtime_error(program + " ended before its first frame");
        }
        if (monotonicNanos() > deadline) throw std::runtime_error(program + " shows no first frame");
    }
    return monotonicNanos() - child.startedAt();
}

double medianMs(std::vector<std::int64_t> v) { return microseconds(std::move(v)).median / 1000.0; }
// Nearest rank, as for the medians.
double percentileMs(std::vector<std::int64_t> v, double fraction) {
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(v.size())));
    return static_cast<double>(v[std::clamp<std::size_t>(rank, 1, v.size()) - 1]) / 1e6;
}

}  // namespace

int main(int argc, char** argv) try {
    const Options options = parse(argc, argv);
    signal(SIGPIPE, SIG_IGN);
    // 1. Start-up beside a program that does nothing, and the CPU used while
    // the main menu waits for a key, while this process is small: fork copies
    // its page tables. The title screen's and the main menu's bytes come from
    // a short in-process run.
    KeyScript opening;
    opening.press(keys::kF1);
    const InProcess first = playInProcess(opening);
    std::vector<std::int64_t> gameStart, noopStart, trueStart;
    {
        TempFolder folder;
        const std::string& title = first.output[0];
        const std::string tail = title.substr(title.size() > 48 ? title.size() - 48 : 0);
        for (int i = 0; i < options.starts; ++i) {
            gameStart.push_back(startUntil(options.game, folder.path(), tail));
            noopStart.push_back(startUntil(options.noop, folder.path(), {}));
            trueStart.push_back(startUntil("/bin/true", folder.path(), {}));
        }
    }

    ProcessSample idleBefore, idleAfter;
    {
        TempFolder folder;
        PtyChild child(options.game, folder.path(), true);
        std::string got;
        waitUntilHandled(child, got, first.output[0].size(), -1, false);
        const std::int64_t runs = sampleProcess(child.pid()).runs;
        child.send(keys::kF1);
        waitUntilHandled(child, got, first.output[0].size() + first.output[1].size(), runs, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        idleBefore = sampleProcess(child.pid());
        std::this_thread::sleep_for(std::chrono::seconds(options.idleSeconds));
        idleAfter = sampleProcess(child.pid());
    }

    // 2. The session in-process: the frames, and the CPU time of the game code per key.
    const KeyScript script = sessionScript(options.keys);
    const InProcess inProcess = playInProcess(script);
    if (inProcess.keysPlayed != script.size())
        throw std::runtime_error("the in-process game ended after " + std::to_string(inProcess.keysPlayed) +
                                 " of " + std::to_string(script.size()) + " keys");

    std::printf("Scripted session: %s keys, %s frames.\nScreens shown (frames):", grouped(script.size()).c_str(),
                grouped(inProcess.frames.size()).c_str());
    bool everyScreen = true;
    for (const ScreenMark& mark : screensToVisit()) {
        const auto count = std::count_if(inProcess.frames.begin(), inProcess.frames.end(),
                                         [&](const console::TextScreen& f) { return f.dump().find(mark.text) != std::string::npos; });
        everyScreen = everyScreen && count > 0;
        std::printf(" %s %ld;", mark.name.c_str(), static_cast<long>(count));
    }
    std::printf("\n%s\n", everyScreen ? "Every screen was visited." : "SOME SCREEN WAS NOT VISITED.");

    // 3. The byte figures of the frame sequence.
    // The naive full redraw sends every cell; the presenter's share uses what the pty run uses.
    const console::PresentOptions naive;
    const console::PresentOptions present = bench::ptyPresentOptions();
    std::size_t lowerBound = 0, strictLowerBound = 0, fullRedraw = 0;
    for (std::size_t i = 0; i < inProcess.frames.size(); ++i) {
        const console::TextScreen* last = i ? &inProcess.frames[i - 1] : nullptr;
        lowerBound += changedCellBytes(last, inProcess.frames[i], false);
        strictLowerBound += changedCellBytes(last, inProcess.frames[i], true);
        fullRedraw += console::presentFrame(nullptr, inProcess.frames[i], naive).size();
    }
    const std::size_t inProcessBytes = totalSize(inProcess.output);

    // 4. The real program in a pseudo-terminal.
    PtySession pty;
    {
        TempFolder folder;
        pty = playInPty(options.game, folder.path(), script, inProcess.output);
    }
    const std::size_t ptyBytes = totalSize(pty.output);
    std::printf("Pseudo-terminal run: %.1f s, exit status %d; %s of %s keys sent the same bytes as in-process",
                pty.seconds, pty.exitStatus, grouped(pty.keysMatching).c_str(), grouped(pty.output.size()).c_str());
    if (pty.anyMismatch) {
        const std::size_t k = pty.firstMismatch;
        std::printf(";\n  first difference at key %zu: pty \"%s\"\n  in-process \"%s\"", k,
                    escaped(pty.output[k], 160).c_str(),
                    k < inProcess.output.size() ? escaped(inProcess.output[k], 160).c_str() : "");
    }
    std::printf(".\n");

    // 5. ncurses on the same frames.
    const CursesBytes curses = ncursesBytes(inProcess.frames, false);
    const CursesBytes cursesLines = ncursesBytes(inProcess.frames, true);
    const std::size_t cursesBest = std::min(curses.total(), cursesLines.total());

    // Where the bytes go: frames that change little (typing, a message row)
    // and frames that change much of the screen (a new screen).
    struct Share {
        std::size_t frames = 0, presenter = 0, lowerBound = 0, curses = 0;
    } small, large;
    for (std::size_t i = 0; i < inProcess.frames.size(); ++i) {
        const console::TextScreen* last = i ? &inProcess.frames[i - 1] : nullptr;
        const std::size_t bound = changedCellBytes(last, inProcess.frames[i], false);
        Share& share = bound <= 80 ? small : large;
        ++share.frames;
        share.presenter += console::presentFrame(last, inProcess.frames[i], present).size();
        share.lowerBound += bound;
        share.curses += curses.perFrame[i];
    }

    // The table.
    const Distribution ptyCpu = microseconds(pty.cpuNanos);
    const Distribution gameCpu = microseconds(inProcess.cpuNanos);
    const double startDifference = medianMs(gameStart) - medianMs(noopStart);
    const double rssMiB = static_cast<double>(pty.peakResidentKiB) / 1024.0;
    const std::int64_t idleCpu = idleAfter.cpuNanos - idleBefore.cpuNanos;
    const std::int64_t idleWakeups = (idleAfter.voluntarySwitches - idleBefore.voluntarySwitches) +
                                     (idleAfter.involuntarySwitches - idleBefore.involuntarySwitches);

    std::printf("\n| %-44s | %-30s | %-22s | %-7s |\n", "figure", "measured", "target", "result");
    std::printf("|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(32, '-').c_str(),
                std::string(24, '-').c_str(), std::string(9, '-').c_str());
    row("CPU per key, program in pty: median / p99", format("%.1f / %.1f us", ptyCpu.median, ptyCpu.p99), "-", "-");
    row("CPU per key, in-process game: median / p99", format("%.1f / %.1f us", gameCpu.median, gameCpu.p99), "-", "-");
    row("bytes to the terminal (program in pty)", grouped(ptyBytes), "-", "-");
    row("  lower bound: UTF-8 bytes of changed cells", grouped(lowerBound),
        "<= 1.5 x: " + grouped(lowerBound * 3 / 2), verdict(ptyBytes * 2 <= lowerBound * 3));
    row("  full redraw of every frame", grouped(fullRedraw), "<= 1/4: " + grouped(fullRedraw / 4),
        verdict(ptyBytes * 4 <= fullRedraw));
    row("  ncurses drawing the same frames", grouped(cursesBest), "no more: " + grouped(cursesBest),
        verdict(ptyBytes <= cursesBest));
    row("  ratios: to lower bound / full / ncurses",
        format("%.3f / %.3f / ", static_cast<double>(ptyBytes) / static_cast<double>(lowerBound),
               static_cast<double>(ptyBytes) / static_cast<double>(fullRedraw)) +
            format("%.3f", static_cast<double>(ptyBytes) / static_cast<double>(cursesBest)),
        "-", "-");
    row("exec to first complete frame: median (p90)", format("%.2f ms (%.2f)", medianMs(gameStart), percentileMs(gameStart, 0.9)),
        format("<= noop + 5: %.2f ms", medianMs(noopStart) + 5), verdict(startDifference <= 5.0));
    row("  exec of a program that does nothing", format("%.2f ms (%.2f)", medianMs(noopStart), percentileMs(noopStart, 0.9)),
        "-", "-");
    row("  exec of /bin/true", format("%.2f ms (%.2f)", medianMs(trueStart), percentileMs(trueStart, 0.9)), "-", "-");
    row("peak resident memory (whole session)", format("%.2f MiB", rssMiB), "<= 8 MiB", verdict(rssMiB <= 8.0));
    row(("CPU while waiting " + std::to_string(options.idleSeconds) + " s for a key").c_str(),
        format("%.0f ns, ", static_cast<double>(idleCpu)) + std::to_string(idleWakeups) + " wake-ups", "0",
        verdict(idleCpu == 0 && idleWakeups == 0));

    std::printf("\nDetails: in-process output %s bytes (%s).\n", grouped(inProcessBytes).c_str(),
                inProcessBytes == ptyBytes ? "the same as the pty" : "differs from the pty");
    std::printf("  ncurses: %s bytes with its defaults, %s with idlok (scrolling and line insertion allowed);\n"
                "  of them %zu before the first frame and %zu in endwin.\n",
                grouped(curses.total()).c_str(), grouped(cursesLines.total()).c_str(), curses.setup, curses.teardown);
    std::printf("  while waiting: blocked in syscall %s, state %c, %lld clock ticks used; %d starts of each program.\n",
                idleAfter.syscall.empty() ? "(unreadable)" : idleAfter.syscall.c_str(), idleAfter.state,
                static_cast<long long>(idleAfter.ticks - idleBefore.ticks), options.starts);
    std::printf("  CPU per key max: %.1f us in pty, %.1f us in-process; peak RSS %ld KiB (VmHWM before the last key).\n",
                ptyCpu.max, gameCpu.max, pty.peakResidentKiB);
    for (const auto& [name, share] : {std::pair{"few cells (lower bound <= 80 bytes)", small},
                                      std::pair{"many cells", large}})
        std::printf("  Frames changing %s: %s; presenter %s bytes, lower bound %s, ncurses %s.\n", name,
                    grouped(share.frames).c_str(), grouped(share.presenter).c_str(), grouped(share.lowerBound).c_str(),
                    grouped(share.curses).c_str());
    std::printf("  Lower bound counting every changed cell, blanks whose foreground alone changed too: %s bytes.\n",
                grouped(strictLowerBound).c_str());
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "estranzo_session_bench: %s\n", e.what());
    return 1;
}
