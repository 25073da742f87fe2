// The title screen shown once at start-up: the star frame with the circus's
// name and version, the description, the credits and the shade-block logo.
// Called with the colours at 15 on 1 and leaves them so; the key that ends it
// stays queued for the first prompt.
#pragma once

#include <array>

#include "game/front_end_facts.h"

namespace console {
class Console;
}

namespace game {

// `guide` is the front end's: where its player finds the rules.
void showTitleScreen(console::Console& console, const std::array<TitleGuideLine, 3>& guide);

// The logo at rows 14-20, columns 52-69, in 13 on 1; the cursor ends at row 1, column 1.
void drawLogo(console::Console& console);

}  // namespace game
