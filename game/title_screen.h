// The title screen shown once at start-up: the star frame with the circus's
// name and version, the description, the credits and the shade-block logo.
// Called with the colours at 15 on 1 and leaves them so; the key that ends it
// stays queued for the first prompt.
#pragma once

#include <array>
#include <string_view>

#include "text/cp852.h"

namespace console {
class Console;
}

namespace game {

// The three contact lines on rows 17-19 that say where the manual is, in code
// page 852. Each front end names its own; each line begins with five blanks.
using ManualLines = std::array<std::string_view, 3>;

// The terminal program's: the man command.
inline constexpr ManualLines kManualByCommand = {
    "     Návod a popis hry: příkaz man estranzo"_cp,
    "     (ve složce zdrojových kódů hry:"_cp,
    "     man -l docs/estranzo.6).",
};

// Lines on rows 14-20 must end before the logo's column 52.
constexpr bool keepsClearOfTheLogo(const ManualLines& lines) {
    for (std::string_view line : lines) {
        if (line.size() > 51 || line.substr(0, 5) != "     ") return false;
    }
    return true;
}
static_assert(keepsClearOfTheLogo(kManualByCommand));

void showTitleScreen(console::Console& console, const ManualLines& manual = kManualByCommand);

// The logo at rows 14-20, columns 52-69, in 13 on 1; the cursor ends at row 1, column 1.
void drawLogo(console::Console& console);

}  // namespace game
