#include "winapp/program.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/command_line.h"
#include "game/game.h"
#include "windows/run_on_console.h"
#include "windows/standard_stream.h"

namespace winapp {

namespace {

constexpr int kUnwrittenStatus = 1;

// estranzo.exe sends its player to the guide that travels beside it.
game::FrontEndFacts windowsProgramFacts() {
    return {.titleGuide = {"Návod a popis hry: soubor README.txt"_cp, "vedle estranzo.exe (česky, pak anglicky)."_cp,
                           "Nápověda k příkazové řádce: estranzo /?"_cp},
            .helpGuide = "Návod ke hře: soubor README.txt vedle estranzo.exe"_cp,
            // Windows programs answer /? with their help.
            .helpAlias = "/?"};
}

std::string utf8Of(const wchar_t* wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    text.pop_back();
    return text;
}

}  // namespace

int runProgram(std::span<wchar_t* const> arguments, windows::SequenceRequest request) {
    // Help and version need no console, so they come before it is opened.
    std::vector<std::string> given;
    for (const wchar_t* argument : arguments) given.push_back(utf8Of(argument));
    const std::vector<std::string_view> views(given.begin(), given.end());
    const game::FrontEndFacts facts = windowsProgramFacts();
    // The text goes out as UTF-16 to a console and as UTF-8 elsewhere (windows/standard_stream.h).
    if (const auto reply = game::replyToArguments(views, game::Charset::utf8, facts)) {
        const HANDLE stream = GetStdHandle(reply->toStandardError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
        if (!windows::writeText(stream, reply->text)) return reply->status == 0 ? kUnwrittenStatus : reply->status;
        return reply->status;
    }
    return windows::runOnConsole([&facts](terminal::Terminal& terminal) { return game::runGame(terminal, facts); },
                                 request);
}

}  // namespace winapp
