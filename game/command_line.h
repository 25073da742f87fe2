// What the program does with its arguments before it touches the terminal or
// console: the game takes none, but answers --help and --version like its
// neighbours. Pure, shared by the terminal program and estranzo.exe.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/front_end_facts.h"

namespace game {

// A reply printed instead of starting the game.
struct CommandLineReply {
    int status;
    bool toStandardError;
    std::string text;  // whole lines, UTF-8 or plain ASCII as the locale asks
};

inline constexpr int kUsageErrorStatus = 2;

// The character set of the program's standard streams, as the locale gives it.
enum class Charset : std::uint8_t { ascii, utf8 };

enum class CommandLineAnswer { help, version };

struct CommandLineOption {
    std::string_view shortForm;
    std::string_view longForm;
    CommandLineAnswer answer;
};

// Every option the program knows; the usage line, --help and the manual
// pages' OPTIONS sections list these.
inline constexpr CommandLineOption kCommandLineOptions[] = {
    {"-h", "--help", CommandLineAnswer::help},
    {"-V", "--version", CommandLineAnswer::version},
};

// The release the texts name; empty contacts are left out.
struct ReleaseFacts {
    std::string_view version;
    std::string_view homePage;
    std::string_view bugAddress;
};

// The facts this build was configured with.
ReleaseFacts configuredRelease();

// No arguments: nothing, the game starts. `arguments` leaves out the program name;
// --help ends with the front end's guide line.
std::optional<CommandLineReply> replyToArguments(std::span<const std::string_view> arguments, Charset charset,
                                                 const FrontEndFacts& facts,
                                                 const ReleaseFacts& release = configuredRelease());

}  // namespace game
