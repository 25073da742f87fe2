// What the program does with its arguments before it touches the terminal or
// console: the game takes none, but answers --help and --version like its
// neighbours. Pure, shared by the terminal program and estranzo.exe.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/guide.h"

namespace game {

// A reply printed instead of starting the game.
struct CommandLineReply {
    int status;
    bool toStandardError;
    std::string text;  // whole lines, UTF-8 or plain ASCII as the locale asks
};

inline constexpr int kUsageErrorStatus = 2;

// No arguments: nothing, the game starts. `arguments` leaves out the program name.
std::optional<CommandLineReply> replyToArguments(std::span<const std::string_view> arguments, bool utf8,
                                                 Guide guide = Guide::ManualPage);

}  // namespace game
