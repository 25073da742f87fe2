// What a front end tells the game of itself, so that game/ names none of them:
// where its player finds the rules, and what it watches of a run.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

#include "state/game_state.h"

namespace game {

// One of the title screen's guide lines (code page 852). They stand on rows
// 17-19 behind five blanks and left of the logo at column 52; a longer line
// is a build error.
class TitleGuideLine {
public:
    static constexpr std::size_t kMostColumns = 46;

    constexpr TitleGuideLine() = default;
    consteval TitleGuideLine(std::string_view text) : text_(text) {
        if (text.size() > kMostColumns) throw "a title screen guide line runs into the logo";
    }
    constexpr std::string_view text() const { return text_; }

private:
    std::string_view text_;
};

// Learns where the state lives for a run, and gets nullptr once the game is over.
using StateWatch = std::function<void(const state::GameState*)>;

struct FrontEndFacts {
    // Where the rules are: the title screen's three lines under its contact heading,
    std::array<TitleGuideLine, 3> titleGuide = {};
    // and the line --help ends with (code page 852; a front end without a command line leaves it empty).
    std::string_view helpGuide = {};
    // Lines --help gives before the guide line (code page 852): how this front end's player makes a
    // saved game's file of the web page's link; none where no command does.
    std::array<std::string_view, 3> helpLink = {};
    // An argument the platform's own programs answer with their help (estranzo.exe: /?). It is not
    // one of the game's options, so the usage line and the manual pages' option lists leave it out.
    std::string_view helpAlias = {};
    // Told of the state for the run (the web page watches it for unsaved changes).
    StateWatch watch = {};
};

}  // namespace game
