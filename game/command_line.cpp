// The texts are code page 852 like every other text of the game and reach the
// terminal by the same rule: UTF-8 where the locale is, ASCII look-alikes elsewhere.
#include "game/command_line.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "configured/release.h"
#include "text/cp852.h"

namespace game {

namespace {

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

std::string usageLine() {
    std::string line("Použití: estranzo ["_cp);
    for (const CommandLineOption& option : kCommandLineOptions) {
        if (&option != &kCommandLineOptions[0]) line += " | ";
        line += option.shortForm;
        line += " | ";
        line += option.longForm;
    }
    return line + "]";
}

std::string_view optionHelp(CommandLineAnswer answer) {
    switch (answer) {
        case CommandLineAnswer::help: return "vypíše tuto nápovědu"_cp;
        case CommandLineAnswer::version: return "vypíše verzi a licenci"_cp;
    }
    return {};
}

// "  -h, --help     what it does", the descriptions in one column.
std::string optionLine(const CommandLineOption& option) {
    constexpr std::size_t kDescriptionColumn = 17;
    std::string line = "  ";
    line += option.shortForm;
    line += ", ";
    line += option.longForm;
    line.append(std::max<std::size_t>(2, kDescriptionColumn - std::min(kDescriptionColumn, line.size())), ' ');
    line += optionHelp(option.answer);
    return line;
}

std::optional<CommandLineAnswer> answerTo(std::string_view argument, const FrontEndFacts& facts) {
    for (const CommandLineOption& option : kCommandLineOptions)
        if (argument == option.shortForm || argument == option.longForm) return option.answer;
    if (!facts.helpAlias.empty() && argument == facts.helpAlias) return CommandLineAnswer::help;
    return std::nullopt;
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

std::string helpText(const FrontEndFacts& facts, const ReleaseFacts& release, bool utf8) {
    std::string text =
        lines({usageLine(), "", "estranzo je strategická hra v češtině pro barevný textový terminál 80 × 25:"_cp,
               "jste ředitelem cestovního cirkusu a nesmíte zkrachovat."_cp, "",
               "Hra sama žádné volby nemá; spusťte ji bez argumentů."_cp},
              utf8);
    for (const CommandLineOption& option : kCommandLineOptions) appendLine(text, optionLine(option), utf8);
    appendLine(text, "", utf8);
    if (!facts.helpLink.front().empty()) {
        for (std::string_view line : facts.helpLink)
            if (!line.empty()) appendLine(text, line, utf8);
        appendLine(text, "", utf8);
    }
    appendLine(text, facts.helpGuide, utf8);
    // The addresses are printable ASCII (cmake/release.cmake), the same bytes in code page 852.
    if (!release.homePage.empty())
        appendLine(text, std::string("Domovská stránka: "_cp) + std::string(release.homePage), utf8);
    if (!release.bugAddress.empty()) appendLine(text, "Chyby hlaste na: " + std::string(release.bugAddress), utf8);
    return text;
}

}  // namespace

ReleaseFacts configuredRelease() { return {configured::kVersion, configured::kHomePage, configured::kBugAddress}; }

std::optional<CommandLineReply> replyToArguments(std::span<const std::string_view> arguments, Charset charset,
                                                 const FrontEndFacts& facts, const ReleaseFacts& release) {
    if (arguments.empty()) return std::nullopt;
    const bool utf8 = charset == Charset::utf8;
    // A wrong argument anywhere wins over a known one before it, as with getopt.
    for (std::string_view argument : arguments) {
        if (answerTo(argument, facts)) continue;
        std::string text = utf8 ? "estranzo: neznámý argument: " : "estranzo: neznamy argument: ";
        text += shown(argument);
        text += '\n';
        appendLine(text, usageLine(), utf8);
        return CommandLineReply{.status = kUsageErrorStatus, .toStandardError = true, .text = text};
    }
    switch (*answerTo(arguments.front(), facts)) {
        case CommandLineAnswer::help:
            return CommandLineReply{.status = 0, .toStandardError = false, .text = helpText(facts, release, utf8)};
        case CommandLineAnswer::version: break;
    }
    return CommandLineReply{.status = 0,
                            .toStandardError = false,
                            .text = lines({"estranzo " + std::string(release.version),
                                           "Copyright (c) 2026 The estranzo developers",
                                           "Licence MIT: hru smíte používat, šířit a upravovat; je bez záruky."_cp},
                                          utf8)};
}

}  // namespace game
