// Where the player is sent for the rules: the manual page of an installed
// game, the README that travels beside estranzo.exe, or the web page's help
// panel. The title screen's contact lines and --help say it.
#pragma once

#include <cstdint>

namespace game {

enum class Guide : std::uint8_t { ManualPage, ReadmeFile, HelpPanel };

}  // namespace game
