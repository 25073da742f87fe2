// Whether the game on the page has changed since it was last saved or loaded:
// the page then asks before it is closed. Judged by the saved-game line of the
// state, so looking at the status or a refused purchase changes nothing.
#pragma once

#include <string>

#include "state/game_state.h"

namespace web {

class UnsavedChanges {
public:
    // Where the state of the running game is; nullptr once it is over.
    void watch(const state::GameState* state);
    // At every wait for a key: takes the saved games the page has stored or
    // read for this game since the last check and tells the page the result.
    void check();

private:
    void tell(bool changed);

    const state::GameState* state_ = nullptr;
    std::string kept_;  // the line of the state last saved or loaded
    bool told_ = false;
};

}  // namespace web
