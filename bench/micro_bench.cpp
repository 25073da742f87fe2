// Micro benchmarks of the pieces every key goes through: the presenter on a
// typed character, on a change of screen and on a full redraw; the key
// decoder over the whole session's bytes; the number forms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <string>

#include "app/front_end_facts.h"
#include "bench/key_script.h"
#include "bench/recording_terminal.h"
#include "game/game.h"
#include "terminal/key_decoder.h"
#include "terminal/presenter.h"
#include "text/number_format.h"

namespace {

// The title screen, the main menu, the menu with "5" typed, the status report.
const std::vector<terminal::TextScreen>& sampleFrames() {
    // Played once, at the first call; later calls share the frames, and references into them stay
    // valid. The benchmarks call this before their timed loop, so the session itself is not
    // measured.
    static const std::vector<terminal::TextScreen> frames = [] {
        bench::KeyScript script;
        script.press(bench::keys::kF1);
        // Two keys, 5 and Enter. With F1 before them the frames run from index 0, before any key,
        // to index 3, after Enter.
        script.type("5\r");
        bench::RecordingTerminal terminal(script, true);
        game::runGame(terminal, app::terminalProgramFacts());
        return terminal.frames;
    }();
    return frames;
}

// A null `last` asks for a full redraw. Every iteration gets the same input, so the size kept from
// the last one stands for all.
void present(benchmark::State& state, const terminal::TextScreen* last, const terminal::TextScreen& next) {
    const terminal::PresentOptions options = bench::ptyPresentOptions();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out = terminal::presentFrame(last, next, options);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_PresentTypedCharacter(benchmark::State& state) { present(state, &sampleFrames()[1], sampleFrames()[2]); }
void BM_PresentScreenChange(benchmark::State& state) { present(state, &sampleFrames()[2], sampleFrames()[3]); }
void BM_PresentFullRedraw(benchmark::State& state) { present(state, nullptr, sampleFrames()[3]); }
// The same frame on both sides: times a comparison that finds nothing to change.
void BM_PresentUnchanged(benchmark::State& state) { present(state, &sampleFrames()[3], sampleFrames()[3]); }

void BM_DecodeSessionKeys(benchmark::State& state) {
    const bench::KeyScript script = bench::sessionScript(10000);
    std::string bytes;
    // Joined without pauses, so a lone Esc runs straight into the next key's bytes.
    for (const std::string& key : script.keys()) bytes += key;
    std::deque<terminal::Key> keys;
    for (auto _ : state) {
        // A fresh decoder each time, so no half-read sequence carries over.
        terminal::KeyDecoder decoder;
        // Where char is signed, the first byte of "č", 0xC4, is -60; the cast makes it 196 again.
        for (char byte : bytes) decoder.feed(static_cast<std::uint8_t>(byte), keys);
        decoder.timeout(keys);
        benchmark::DoNotOptimize(keys.size());
        keys.clear();
    }
    // Counts the script's keys, which may exceed 10000 because rounds are played whole.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(script.size()));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

template <typename T>
void BM_FormatNumber(benchmark::State& state, T value) {
    for (auto _ : state) benchmark::DoNotOptimize(text::formatNumber(value));
}

void BM_FormatGrouped(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(text::formatGrouped(24199.5f));
}

}  // namespace

BENCHMARK(BM_PresentTypedCharacter);
BENCHMARK(BM_PresentScreenChange);
BENCHMARK(BM_PresentFullRedraw);
BENCHMARK(BM_PresentUnchanged);
BENCHMARK(BM_DecodeSessionKeys);
// The second argument is only a label; T is deduced from the value.
BENCHMARK_CAPTURE(BM_FormatNumber, float, 1234.567f);
BENCHMARK_CAPTURE(BM_FormatNumber, double, 0.1);
// Without the explicit type this would be measured as an int.
BENCHMARK_CAPTURE(BM_FormatNumber, int16, std::int16_t{-32768});
BENCHMARK(BM_FormatGrouped);

BENCHMARK_MAIN();
