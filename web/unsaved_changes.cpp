// A game read back from a stored file counts as kept when its line is the
// state's: a save wrote exactly that line, and a load that succeeded made the
// state what the file says (a failed one leaves it as it was).
#include "web/unsaved_changes.h"

#include "savegame/saved_game.h"
#include "web/page_bridge.h"

namespace web {

void UnsavedChanges::watch(const state::GameState* state) {
    state_ = state;
    if (state_) kept_ = savegame::writeSavedGame(*state_);
    tell(false);
}

void UnsavedChanges::check() {
    if (!state_) return;
    const std::string line = savegame::writeSavedGame(*state_);
    while (const auto bytes = takeStoredGame()) {
        const auto read = savegame::readSavedGame(*bytes, *state_);
        if (read.state && savegame::writeSavedGame(*read.state) == line) kept_ = line;
    }
    tell(line != kept_);
}

void UnsavedChanges::tell(bool changed) {
    if (changed == told_) return;
    told_ = changed;
    showUnsavedChanges(changed);
}

}  // namespace web
