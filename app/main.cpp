// The program's entry: the arguments, the real terminal, the game, and the way out.
#include <clocale>
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/front_end_facts.h"
#include "game/command_line.h"
#include "game/game.h"
#include "tty/run_on_posix_terminal.h"
#include "tty/terminal_sequences.h"

namespace {

constexpr int kUnwrittenStatus = 1;

}  // namespace

int main(int argc, char* argv[]) {
    // Help and version need no terminal, so they come before it is opened.
    const char* locale = std::setlocale(LC_CTYPE, "");
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const game::FrontEndFacts facts = app::terminalProgramFacts();
    const game::Charset charset = tty::processTakesUtf8(locale) ? game::Charset::utf8 : game::Charset::ascii;
    if (const auto reply = game::replyToArguments(arguments, charset, facts)) {
        std::FILE* stream = reply->toStandardError ? stderr : stdout;
        // Output that could not be written (a full disk, a closed pipe) is no success.
        if (std::fputs(reply->text.c_str(), stream) < 0 || std::fflush(stream) != 0)
            return reply->status == 0 ? kUnwrittenStatus : reply->status;
        return reply->status;
    }
    return tty::runOnPosixTerminal([&facts](terminal::Terminal& terminal) { return game::runGame(terminal, facts); });
}
