// A terminal for the benchmarks that plays a key script through the real key
// decoder, one key at a time as the pseudo-terminal run sends them, and shows
// every frame through the real presenter into a pipe. It records each frame,
// the bytes each key caused and the CPU time the game took for each key.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "bench/key_script.h"
#include "terminal/key_decoder.h"
#include "terminal/presenter.h"
#include "terminal/terminal.h"

namespace bench {

// What the game's own terminal code chooses for the benchmark's pty
// (TERM=xterm-256color, UTF-8, 80 x 25).
terminal::PresentOptions ptyPresentOptions();

// A presenter: the real one, or the previous one to compare with.
using PresentFunction = std::string (*)(const terminal::TextScreen* last, const terminal::TextScreen& next,
                                        const terminal::PresentOptions& options, terminal::TextCursor* shape);

class RecordingTerminal : public terminal::Terminal {
public:
    // `keepFrames` off keeps only the counts (the micro benchmarks need frames,
    // the CPU figures do not need the memory).
    RecordingTerminal(const KeyScript& script, bool keepFrames, PresentFunction present = terminal::presentFrame);
    ~RecordingTerminal() override;
    RecordingTerminal(const RecordingTerminal&) = delete;
    RecordingTerminal& operator=(const RecordingTerminal&) = delete;

    void open() override;
    void close(const terminal::TextScreen& finalScreen) override;
    void takeWaitingKeys(std::deque<terminal::Key>& keys) override;
    terminal::Key waitForKeyPress(const terminal::TextScreen& screen) override;
    void beep() override;

    // The screen at every wait, then the final screen.
    std::vector<terminal::TextScreen> frames;
    // output[0]: the bytes up to the first wait; output[k]: those key k caused,
    // the last one including the final screen and the way out (which has an
    // entry of its own when the script runs out at a wait).
    std::vector<std::string> output;
    // cpuNanos[k - 1]: thread CPU time from handing over key k to the end of
    // the write of the frame it led to.
    std::vector<std::int64_t> cpuNanos;
    std::size_t keysPlayed() const { return next_; }
    int beeps = 0;

private:
    void send(std::string_view bytes);
    terminal::Key decodeNext();

    const KeyScript& script_;
    const bool keepFrames_;
    const PresentFunction present_;
    terminal::PresentOptions options_ = ptyPresentOptions();
    terminal::KeyDecoder decoder_;
    std::deque<terminal::Key> decoded_;
    std::optional<terminal::TextScreen> shown_;
    terminal::TextCursor shape_ = terminal::TextCursor::Hidden;  // the cursor shape last sent
    std::string pending_;                                        // what the key under way has sent so far
    std::size_t next_ = 0;
    std::int64_t keyStart_ = 0;
    int pipe_[2] = {-1, -1};
};

// Thread CPU time in nanoseconds.
std::int64_t threadCpuNanos();

}  // namespace bench
