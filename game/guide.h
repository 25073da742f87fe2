// Where the player is sent for the rules: the manual page of an installed
// game, or the README that travels beside estranzo.exe. The title screen's
// contact lines and --help say it.
#pragma once

#include <cstdint>

namespace game {

enum class Guide : std::uint8_t { ManualPage, ReadmeFile };

}  // namespace game
