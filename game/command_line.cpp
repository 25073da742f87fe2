// The texts are code page 852 like every other text of the game and reach the
// terminal by the same rule: UTF-8 where the locale is, ASCII look-alikes elsewhere.
#include "game/command_line.h"

#include <cstdint>
#include <initializer_list>

#include "text/cp852.h"

namespace game {

namespace {

constexpr std::string_view kUsageLine = "Použití: estranzo [-h | --help | -V | --version]"_cp;

// One line of code page 852 text in the terminal's character set, ended.
void appendLine(std::string& out, std::string_view line, bool utf8) {
    if (utf8) {
        out += text::cp852::toUtf8(line);
    } else {
        for (char c : line) out += text::cp852::toAscii(static_cast<std::uint8_t>(c));
    }
    out += '\n';
}

std::string lines(std::initializer_list<std::string_view> texts, bool utf8) {
    std::string out;
    for (std::string_view text : texts) appendLine(out, text, utf8);
    return out;
}

// The argument as typed, but never a control byte: it goes to a terminal.
std::string shown(std::string_view argument) {
    std::string out;
    for (char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        out += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    return out;
}

std::string_view guideLine(Guide guide) {
    switch (guide) {
    case Guide::ManualPage:
        return "Návod ke hře: man estranzo"_cp;
    case Guide::ReadmeFile:
        return "Návod ke hře: soubor README.txt vedle estranzo.exe"_cp;
    case Guide::HelpPanel:
        break;
    }
    return "Návod ke hře: tlačítko Nápověda na stránce hry"_cp;
}

}  // namespace

std::optional<CommandLineReply> replyToArguments(std::span<const std::string_view> arguments, bool utf8, Guide guide) {
    if (arguments.empty()) return std::nullopt;
    // A wrong argument anywhere wins over a known one before it, as with getopt.
    for (std::string_view argument : arguments) {
        if (argument == "-h" || argument == "--help" || argument == "-V" || argument == "--version") continue;
        std::string text = utf8 ? "estranzo: neznámý argument: " : "estranzo: neznamy argument: ";
        text += shown(argument);
        text += '\n';
        appendLine(text, kUsageLine, utf8);
        return CommandLineReply{kUsageErrorStatus, true, text};
    }
    const std::string_view first = arguments.front();
    if (first == "-h" || first == "--help")
        return CommandLineReply{
            0, false,
            lines({kUsageLine, "",
                   "estranzo je strategická hra v češtině pro barevný textový terminál 80 × 25:"_cp,
                   "jste ředitelem cestovního cirkusu a nesmíte zkrachovat."_cp, "",
                   "Hra sama žádné volby nemá; spusťte ji bez argumentů."_cp,
                   "  -h, --help     vypíše tuto nápovědu"_cp,
                   "  -V, --version  vypíše verzi a licenci"_cp, "",
                   guideLine(guide)},
                  utf8)};
    return CommandLineReply{0, false,
                            lines({"estranzo 1.0", "Copyright (c) 2026 The estranzo developers",
                                   "Licence MIT: hru smíte používat, šířit a upravovat; je bez záruky."_cp},
                                  utf8)};
}

}  // namespace game
