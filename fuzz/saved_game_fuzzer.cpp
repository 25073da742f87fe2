// Any bytes as a saved game: the reader must not crash, must read the same
// whether the bytes come at once or one at a time, and what it loads must
// save to a line that loads again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "savegame/saved_game.h"
#include "state/game_state.h"

namespace {

class OneByteSource : public savegame::ByteSource {
public:
    explicit OneByteSource(std::string_view bytes) : rest_(bytes) {}
    std::optional<std::size_t> read(std::span<char> buffer) override {
        if (rest_.empty() || buffer.empty()) return 0;
        buffer[0] = rest_.front();
        rest_.remove_prefix(1);
        return 1;
    }

private:
    std::string_view rest_;
};

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    state::GameState current;
    state::setStartValues(current);

    const savegame::ReadResult whole = savegame::readSavedGame(bytes, current);
    OneByteSource trickle(bytes);
    const savegame::ReadResult pieces = savegame::readSavedGame(trickle, current);
    check(whole.state.has_value() == pieces.state.has_value());
    check(whole.failedItem == pieces.failedItem);
    if (!whole.state) {
        check(whole.failedItem >= 1 && whole.failedItem <= savegame::kItemCount);
        return 0;
    }
    check(*whole.state == *pieces.state);

    const state::GameState& loaded = *whole.state;
    check(loaded.menuChoice == current.menuChoice && loaded.artistWage == current.artistWage &&
          loaded.trainerWage == current.trainerWage && loaded.driverWage == current.driverWage);
    check(std::isfinite(loaded.capital) && std::isfinite(loaded.wagesPerTurn));

    // A quote or an end-of-file byte in the text cannot be written back.
    if (loaded.municipality.find_first_of("\"\x1A") != std::string::npos) return 0;
    const std::string line = savegame::writeSavedGame(loaded);
    check(line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0);
    const savegame::ReadResult again = savegame::readSavedGame(line, current);
    check(again.state.has_value());
    check(again.state->municipality == loaded.municipality);
    check(again.state->draftHorses == loaded.draftHorses && again.state->staffCount == loaded.staffCount);
    return 0;
}
