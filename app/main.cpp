// The program's entry: the arguments, the real terminal, the game, and the way out.
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "game/command_line.h"
#include "posix/posix_terminal.h"
#include "posix/terminal_sequences.h"

namespace {

constexpr int kUnwrittenStatus = 1;

}  // namespace

int main(int argc, char* argv[]) {
    // Help and version need no terminal, so they come before it is opened.
    std::setlocale(LC_CTYPE, "");
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (const auto reply = game::replyToArguments(arguments, console::codesetIsUtf8(nl_langinfo(CODESET)))) {
        std::FILE* stream = reply->toStandardError ? stderr : stdout;
        // Output that could not be written (a full disk, a closed pipe) is no success.
        if (std::fputs(reply->text.c_str(), stream) < 0 || std::fflush(stream) != 0)
            return reply->status == 0 ? kUnwrittenStatus : reply->status;
        return reply->status;
    }
    return console::runOnPosixTerminal([](console::Terminal& terminal) { return game::runGame(terminal); });
}
