// The session figures: the scripted session played in-process (frames, CPU
// per key of the game code) and by the real program in a pseudo-terminal
// (bytes, CPU per key, peak memory), the same frames drawn by the previous
// presenter and by ncurses, every output replayed on a model terminal, the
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

#include "app/front_end_facts.h"
#include "bench/figures.h"
#include "bench/key_script.h"
#include "bench/ncurses_replay.h"
#include "bench/previous_presenter.h"
#include "bench/pty_session.h"
#include "bench/recording_terminal.h"
#include "game/game.h"
#include "support/model_terminal.h"
#include "terminal/presenter.h"

namespace fs = std::filesystem;
using namespace bench;

namespace {

// The two paths are set when the benchmark is built; the command line can replace any of these
// values.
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
        // Moves `i` on to the value, so the loop does not take the value for an option. For
        // "--keys 500" it returns "500" and the next round starts behind it. A text that stoul or
        // stoi cannot read throws, and main reports it.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error("missing value after " + arg);
            return argv[++i];
        };
        if (arg == "--game")
            o.game = value();
        else if (arg == "--noop")
            o.noop = value();
        else if (arg == "--keys")
            o.keys = std::stoul(value());
        else if (arg == "--starts")
            o.starts = std::stoi(value());
        else if (arg == "--idle-seconds")
            o.idleSeconds = std::stoi(value());
        else
            throw std::runtime_error("usage: estranzo_session_bench [--game PATH] [--noop PATH] [--keys N] "
                                     "[--starts N] [--idle-seconds S]");
    }
    return o;
}

// A fresh folder for one run's saved games, removed at the end.
class TempFolder {
public:
    // mkdtemp overwrites the X's in place, so it needs a writable string, and the finished name is
    // taken from that same string. The session's files are written at once, so a run finds them
    // when it starts.
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "estranzo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        path_ = pattern;
        writeSessionFiles(path_);
    }
    ~TempFolder() {
        // The overload with an error code does not throw on a failed removal, which in a
        // destructor would end the program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::size_t totalSize(const std::vector<std::string>& parts) {
    // The start value fixes the type of the sum; a plain 0 would add up in int.
    return std::accumulate(parts.begin(), parts.end(), std::size_t{0},
                           [](std::size_t sum, const std::string& s) { return sum + s.size(); });
}

const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

// The widths match those of the heading and of the dashes in main: 44 characters and two blanks
// make the 46 dashes of the first column. A longer text is not cut, it pushes the line out.
void row(const char* figure, const std::string& measured, const std::string& target, const char* result) {
    std::printf("| %-44s | %-30s | %-22s | %-7s |\n", figure, measured.c_str(), target.c_str(), result);
}
// The pattern may hold at most two conversions, both for double; with one, the second argument is
// ignored. The text is cut at 127 characters.
std::string format(const char* pattern, double a, double b = 0) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// Holds what is moved out of the RecordingTerminal, which ends together with playInProcess.
struct InProcess {
    std::vector<terminal::TextScreen> frames;
    std::vector<std::string> output;
    std::vector<std::int64_t> cpuNanos;
    std::size_t keysPlayed = 0;
    int status = -1;
};

// The previous presenter behind the real one's signature: it knows no shape.
std::string previousPresenter(const terminal::TextScreen* last, const terminal::TextScreen& next,
                              const terminal::PresentOptions& options, terminal::TextCursor*) {
    return previousPresentFrame(last, next, options);
}

// The game runs in this very process, so the working directory is switched to the fresh folder and
// back. It is restored on both ways out, before the folder is removed, so the next run and any
// relative path still start from the same place.
InProcess playInProcess(const KeyScript& script, PresentFunction present = terminal::presentFrame) {
    TempFolder folder;
    const fs::path home = fs::current_path();
    fs::current_path(folder.path());
    RecordingTerminal terminal(script, true, present);
    InProcess run;
    try {
        run.status = game::runGame(terminal, app::terminalProgramFacts());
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
    // The slave side is not kept, so that the end of output shows when the program exits. The
    // child is killed by its destructor, after the time has been taken.
    PtyChild child(program, folder, false);
    std::string got;
    const std::int64_t deadline = child.startedAt() + 5'000'000'000;
    for (;;) {
        const bool open = child.read(got, 100);
        // The tail is looked for before the end of output is considered, so a program that writes
        // its frame and leaves at once still counts. Just the last 4096 bytes are searched; an
        // empty tail never matches here and means waiting for the exit.
        if (!tail.empty() && got.find(tail, got.size() > 4096 ? got.size() - 4096 : 0) != std::string::npos) break;
        if (!open) {
            if (tail.empty()) break;
            throw std::runtime_error(program + " ended before its first frame");
        }
        if (monotonicNanos() > deadline) throw std::runtime_error(program + " shows no first frame");
    }
    return monotonicNanos() - child.startedAt();
}

// The distribution is in microseconds, so dividing by 1000 gives milliseconds.
double medianMs(std::vector<std::int64_t> v) { return microseconds(std::move(v)).median / 1000.0; }
// Nearest rank, as for the medians.
double percentileMs(std::vector<std::int64_t> v, double fraction) {
    // Five values and a fraction of 0.9 give 4.5, rounded up to rank 5, which is index 4, the
    // largest. The clamp keeps a fraction of 0 at rank 1. The list must hold at least one value.
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(v.size())));
    return static_cast<double>(v[std::clamp<std::size_t>(rank, 1, v.size()) - 1]) / 1e6;
}

}  // namespace

int main(int argc, char** argv) try {
    const Options options = parse(argc, argv);
    // Without this, a write to a closed pipe would kill the benchmark; now the write fails and
    // send throws. An ignored signal stays ignored across execve, so the started programs inherit
    // it.
    signal(SIGPIPE, SIG_IGN);
    // 1. Start-up beside a program that does nothing, and the CPU used while
    // the main menu waits for a key, while this process is small: fork copies
    // its page tables. The title screen's and the main menu's bytes come from
    // a short in-process run.
    KeyScript opening;
    // Two keys give the entries used further down: output[0] up to the title screen, output[1] for
    // F1 and output[2] for the typed character.
    opening.press(keys::kF1);
    opening.type("5");  // a typed character at the end of an answer
    const InProcess first = playInProcess(opening);
    const InProcess firstBefore = playInProcess(opening, previousPresenter);
    std::vector<std::int64_t> gameStart, noopStart, trueStart;
    {
        TempFolder folder;
        const std::string& title = first.output[0];
        // The last 48 bytes of the title frame tell startUntil that the frame is complete. A
        // shorter output is used whole, as the subtraction would otherwise wrap around.
        const std::string tail = title.substr(title.size() > 48 ? title.size() - 48 : 0);
        // The three programs take turns within a round, so a slow spell of the machine falls on
        // all three lists and not on one.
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
        // No key has been sent yet, so there is no run count to compare with and -1 is passed.
        waitUntilHandled(child, got, first.output[0].size(), -1, false);
        const std::int64_t runs = sampleProcess(child.pid()).runs;
        child.send(keys::kF1);
        // `got` still holds the start's bytes, so the size to wait for is the sum of both entries.
        // The run count was read before the key was sent, otherwise a fast answer could be missed.
        waitUntilHandled(child, got, first.output[0].size() + first.output[1].size(), runs, false);
        // Gives work that trails the menu's frame time to settle before the first sample, so that
        // it is not charged to the waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        idleBefore = sampleProcess(child.pid());
        std::this_thread::sleep_for(std::chrono::seconds(options.idleSeconds));
        idleAfter = sampleProcess(child.pid());
    }

    // 2. The session in-process: the frames, and the CPU time of the game code per key.
    const KeyScript script = sessionScript(options.keys);
    // The same with the previous presenter, for its CPU per key beside today's;
    // each is played after a run of the other, so that neither has the cold start.
    playInProcess(script, previousPresenter);
    const InProcess inProcess = playInProcess(script);
    const InProcess before = playInProcess(script, previousPresenter);
    // The figures per key and the comparison with the pseudo-terminal rest on the whole script
    // having been played, so a game that ended early stops the benchmark here.
    if (inProcess.keysPlayed != script.size())
        throw std::runtime_error("the in-process game ended after " + std::to_string(inProcess.keysPlayed) + " of " +
                                 std::to_string(script.size()) + " keys");

    std::printf("Scripted session: %s keys, %s frames.\nScreens shown (frames):", grouped(script.size()).c_str(),
                grouped(inProcess.frames.size()).c_str());
    bool everyScreen = true;
    for (const ScreenMark& mark : screensToVisit()) {
        // A screen counts as visited when its marker text occurs in the dump of at least one
        // frame. One frame may count for several marks, so the counts need not add up to the
        // number of frames.
        const auto count =
            std::count_if(inProcess.frames.begin(), inProcess.frames.end(),
                          [&](const terminal::TextScreen& f) { return f.dump().find(mark.text) != std::string::npos; });
        everyScreen = everyScreen && count > 0;
        std::printf(" %s %ld;", mark.name.c_str(), static_cast<long>(count));
    }
    std::printf("\n%s\n", everyScreen ? "Every screen was visited." : "SOME SCREEN WAS NOT VISITED.");

    // 3. The byte figures of the frame sequence: the presenter's outputs
    // again (as the game sends them), the previous presenter's on the same
    // frames, the changed cells, and each output replayed on a model terminal.
    const terminal::PresentOptions naive;
    // These are the options RecordingTerminal uses too, so the frames are presented again under
    // the same conditions. `naive` above keeps the defaults and serves the full redraw.
    const terminal::PresentOptions present = bench::ptyPresentOptions();
    std::size_t changedCells = 0, strictChangedCells = 0, fullRedraw = 0, presenterBytes = 0, previousBytes = 0;
    std::size_t framesReplayed = 0;
    std::string firstReplayError;
    std::vector<std::size_t> presenterPerFrame;
    {
        testing_support::ModelTerminal model(present.terminalRows, present.terminalColumns,
                                             present.backgroundColorErase);
        // The presenter reads and updates the cursor shape through the pointer, so one variable
        // has to live across the whole loop, as shape_ does in RecordingTerminal.
        terminal::TextCursor shape = terminal::TextCursor::Hidden;
        for (std::size_t i = 0; i < inProcess.frames.size(); ++i) {
            // The first frame has no predecessor, and a null pointer stands for that.
            const terminal::TextScreen* last = i ? &inProcess.frames[i - 1] : nullptr;
            const terminal::TextScreen& frame = inProcess.frames[i];
            changedCells += changedCellBytes(last, frame, false);
            strictChangedCells += changedCellBytes(last, frame, true);
            // Passing null for every frame, not just the first, makes the presenter draw each one
            // from nothing.
            fullRedraw += terminal::presentFrame(nullptr, frame, naive).size();
            const std::string out = terminal::presentFrame(last, frame, present, &shape);
            presenterPerFrame.push_back(out.size());
            presenterBytes += out.size();
            previousBytes += previousPresentFrame(last, frame, present).size();
            const bool played = model.apply(out);
            // An output the model cannot play gives its error text, one it can play gives the
            // difference from the frame meant. An empty text is a frame drawn exactly.
            const std::string difference = played ? model.differenceFrom(frame) : model.error();
            if (difference.empty())
                ++framesReplayed;
            else if (firstReplayError.empty())
                firstReplayError = "frame " + std::to_string(i) + ": " + difference;
            if (!played) break;
        }
    }
    // What is not frame output is carried over to the previous presenter's total: with 1000 bytes
    // in all, 900 of them frames, and 1300 bytes of previous frames, its session comes to 1400.
    const std::size_t inProcessBytes = totalSize(inProcess.output);
    // The start and end sequences and the bells are the same for both presenters.
    const std::size_t previousSession = inProcessBytes - presenterBytes + previousBytes;

    // 4. The real program in a pseudo-terminal.
    PtySession pty;
    {
        TempFolder folder;
        // The in-process output serves twice: its sizes tell when a frame is complete, its bytes
        // are what the program's are compared with.
        pty = playInPty(options.game, folder.path(), script, inProcess.output);
    }
    // The start has an entry of its own and is compared like a key, so for a script of 10 000 keys
    // both counts printed below can reach 10 001.
    const std::size_t ptyBytes = totalSize(pty.output);
    std::printf("Pseudo-terminal run: %.1f s, exit status %d; %s of %s keys sent the same bytes as in-process",
                pty.seconds, pty.exitStatus, grouped(pty.keysMatching).c_str(), grouped(pty.output.size()).c_str());
    if (pty.anyMismatch) {
        // Index 0 is the start, before any key. The pseudo-terminal run may have more entries than
        // the in-process one, hence the size test before the second text is taken.
        const std::size_t k = pty.firstMismatch;
        std::printf(";\n  first difference at key %zu: pty \"%s\"\n  in-process \"%s\"", k,
                    escaped(pty.output[k], 160).c_str(),
                    k < inProcess.output.size() ? escaped(inProcess.output[k], 160).c_str() : "");
    }
    std::printf(".\n");

    // 5. ncurses on the same frames: fairly, and as first measured.
    const CursesBytes curses = ncursesBytes(inProcess.frames, true);
    const CursesBytes cursesBefore = ncursesBytes(inProcess.frames, false);

    // Where the bytes go: frames that change little (typing, a message row)
    // and frames that change much of the screen (a new screen).
    struct Share {
        // Both groups use the same fields, so the loop can pick one by reference and add to it.
        // Every frame goes into exactly one of them.
        std::size_t frames = 0, presenter = 0, changedCells = 0, curses = 0;
    } small, large;
    for (std::size_t i = 0; i < inProcess.frames.size(); ++i) {
        const terminal::TextScreen* last = i ? &inProcess.frames[i - 1] : nullptr;
        const std::size_t changed = changedCellBytes(last, inProcess.frames[i], false);
        // The border belongs to the small group: 80 changed bytes are small, 81 are large. The
        // bytes are those of the changed cells, not those the presenter sent.
        Share& share = changed <= 80 ? small : large;
        ++share.frames;
        share.presenter += presenterPerFrame[i];
        share.changedCells += changed;
        share.curses += curses.perFrame[i];
    }

    // The game's start: the start sequence, the title screen and the first main menu.
    const std::size_t startBytes = first.output[0].size() + first.output[1].size();
    // Entry 2 is the answer to the typed "5" alone, so it shows what one character costs at the
    // end of an answer.
    const std::size_t typedBytes = first.output[2].size();
    const std::size_t startBefore = firstBefore.output[0].size() + firstBefore.output[1].size();
    const std::size_t typedBefore = firstBefore.output[2].size();
    // With 8N1 a byte takes ten bits on the line: a start bit, eight data bits and a stop bit.
    // 1200 bytes at 2400 baud take 5 s.
    auto seconds = [](std::size_t bytes, double baud) { return static_cast<double>(bytes) * 10.0 / baud; };

    // The table.
    const Distribution ptyCpu = microseconds(pty.cpuNanos);
    const Distribution gameCpu = microseconds(inProcess.cpuNanos);
    const Distribution gameCpuBefore = microseconds(before.cpuNanos);
    // A difference of medians, not a median of differences: the two lists are reduced on their own
    // first.
    const double startDifference = medianMs(gameStart) - medianMs(noopStart);
    const double rssMiB = static_cast<double>(pty.peakResidentKiB) / 1024.0;
    // Both samples come from the same child, so the counters can simply be subtracted. A process
    // that stays blocked gains neither CPU time nor context switches.
    const std::int64_t idleCpu = idleAfter.cpuNanos - idleBefore.cpuNanos;
    const std::int64_t idleWakeups = (idleAfter.voluntarySwitches - idleBefore.voluntarySwitches) +
                                     (idleAfter.involuntarySwitches - idleBefore.involuntarySwitches);

    std::printf("\n| %-44s | %-30s | %-22s | %-7s |\n", "figure", "measured", "target", "result");
    std::printf("|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(32, '-').c_str(),
                std::string(24, '-').c_str(), std::string(9, '-').c_str());
    row("CPU per key, program in pty: median / p99", format("%.1f / %.1f us", ptyCpu.median, ptyCpu.p99), "-", "-");
    // The limit is relative: the run with the previous presenter on the same script sets it.
    // Median and p99 must both stay within 1.1 times theirs; with medians of 20 and 22 us the
    // first half is just met.
    row("CPU per key, in-process game: median / p99", format("%.1f / %.1f us", gameCpu.median, gameCpu.p99),
        format("<= 1.1 x: %.1f / %.1f", gameCpuBefore.median * 1.1, gameCpuBefore.p99 * 1.1),
        verdict(gameCpu.median <= gameCpuBefore.median * 1.1 && gameCpu.p99 <= gameCpuBefore.p99 * 1.1));
    row("  the same, previous presenter", format("%.1f / %.1f us", gameCpuBefore.median, gameCpuBefore.p99), "-", "-");
    // Below 1 means fewer bytes than the other side: 750 against 1000 gives 0.75, which still
    // meets the target. The bytes are those of the real program in the pseudo-terminal, not of the
    // in-process run.
    const double toPrevious = static_cast<double>(ptyBytes) / static_cast<double>(previousSession);
    const double toCurses = static_cast<double>(ptyBytes) / static_cast<double>(curses.total());
    row("bytes to the terminal (program in pty)", grouped(ptyBytes), "<= 1 177 000", verdict(ptyBytes <= 1177000));
    row("  previous presenter, same frames", grouped(previousSession) + format(" (ratio %.3f)", toPrevious),
        "ratio <= 0.75", verdict(toPrevious <= 0.75));
    row("  ncurses, fair: same frames", grouped(curses.total()) + format(" (ratio %.3f)", toCurses), "ratio <= 0.75",
        verdict(toCurses <= 0.75));
    row("  ncurses as first measured", grouped(cursesBefore.total()), "-", "-");
    row("  changed-cell bytes (UTF-8 of the cells)", grouped(changedCells), "-", "-");
    row("  full redraw of every frame", grouped(fullRedraw), "-", "-");
    // Frames are counted when the model's screen equals them, so one wrong cell in one frame is
    // enough to miss this target.
    row("frames replayed exactly on a model terminal",
        grouped(framesReplayed) + " of " + grouped(inProcess.frames.size()), "all",
        verdict(framesReplayed == inProcess.frames.size()));
    row("a typed character at the end of an answer",
        grouped(typedBytes) + (typedBytes == 1 ? " byte" : " bytes") + " (previous " + grouped(typedBefore) + ")",
        "1 byte", verdict(typedBytes == 1));
    row("game's start: title screen and main menu",
        grouped(startBytes) + " bytes (previous " + grouped(startBefore) + ")", "<= 1 650",
        verdict(startBytes <= 1650));
    row("  seconds at 2 400 / 9 600 baud (8N1)",
        format("%.2f / %.2f s", seconds(startBytes, 2400), seconds(startBytes, 9600)), "-", "-");
    // The target is printed as the median of the do-nothing program plus 5 ms, while the verdict
    // tests the difference of the medians; both state the same limit. The p90 in brackets is for
    // information and is not tested.
    row("exec to first complete frame: median (p90)",
        format("%.2f ms (%.2f)", medianMs(gameStart), percentileMs(gameStart, 0.9)),
        format("<= noop + 5: %.2f ms", medianMs(noopStart) + 5), verdict(startDifference <= 5.0));
    row("  exec of a program that does nothing",
        format("%.2f ms (%.2f)", medianMs(noopStart), percentileMs(noopStart, 0.9)), "-", "-");
    row("  exec of /bin/true", format("%.2f ms (%.2f)", medianMs(trueStart), percentileMs(trueStart, 0.9)), "-", "-");
    row("peak resident memory (whole session)", format("%.2f MiB", rssMiB), "<= 8 MiB", verdict(rssMiB <= 8.0));
    // The temporary string lives until the end of the whole call, so its c_str() stays valid
    // inside row. The target is strict: one nanosecond or one context switch misses it.
    row(("CPU while waiting " + std::to_string(options.idleSeconds) + " s for a key").c_str(),
        format("%.0f ns, ", static_cast<double>(idleCpu)) + std::to_string(idleWakeups) + " wake-ups", "0",
        verdict(idleCpu == 0 && idleWakeups == 0));

    std::printf("\nDetails: in-process output %s bytes (%s).\n", grouped(inProcessBytes).c_str(),
                inProcessBytes == ptyBytes ? "the same as the pty" : "differs from the pty");
    // Just the first difference is kept, as a wrong cell tends to show again in the frames after
    // it.
    if (!firstReplayError.empty()) std::printf("  first replay difference: %s\n", firstReplayError.c_str());
    std::printf("  ncurses: fair %s bytes, of them %zu before the first frame and %zu in endwin; as first measured "
                "%s.\n",
                grouped(curses.total()).c_str(), curses.setup, curses.teardown, grouped(cursesBefore.total()).c_str());
    std::printf("  presenter's frame outputs %s bytes, previous presenter's %s; the rest is the start and end "
                "sequences and bells.\n",
                grouped(presenterBytes).c_str(), grouped(previousBytes).c_str());
    // The clock ticks are a coarser second view of the CPU time from schedstat, taken from the
    // same two samples.
    std::printf("  while waiting: blocked in syscall %s, state %c, %lld clock ticks used; %d starts of each program.\n",
                idleAfter.syscall.empty() ? "(unreadable)" : idleAfter.syscall.c_str(), idleAfter.state,
                static_cast<long long>(idleAfter.ticks - idleBefore.ticks), options.starts);
    std::
        printf("  CPU per key max: %.1f us in pty, %.1f us in-process; peak RSS %ld KiB (VmHWM before the last key).\n",
               ptyCpu.max, gameCpu.max, pty.peakResidentKiB);
    // std::pair deduces a plain character pointer from both literals despite their different
    // lengths, so the two pairs have one type, as the braced list requires.
    for (const auto& [name, share] :
         {std::pair{"few cells (changed-cell bytes <= 80)", small}, std::pair{"many cells", large}})
        std::printf("  Frames changing %s: %s; presenter %s bytes, changed cells %s, fair ncurses %s.\n", name,
                    grouped(share.frames).c_str(), grouped(share.presenter).c_str(),
                    grouped(share.changedCells).c_str(), grouped(share.curses).c_str());
    // The strict count differs from the other one in blanks, where a changed foreground cannot be
    // seen.
    std::printf("  Changed-cell bytes counting blanks whose foreground alone changed too: %s.\n",
                grouped(strictChangedCells).c_str());
    // A missed target does not change the exit status; 1 is returned when an exception ends the
    // run.
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "estranzo_session_bench: %s\n", e.what());
    return 1;
}
