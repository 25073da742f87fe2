// Byte strings of the real terminal. The cursor shape is reset on the blank
// line below the game and the line erased afterwards, so a terminal that does
// not know the shape sequence and prints part of it leaves nothing behind.
#include "tty/terminal_sequences.h"

#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace tty {

bool gameFits(int rows, int columns) { return rows >= kNeededRows && columns >= kNeededColumns; }

std::string enterSequence(int rows) {
    rows = std::max(rows, 1);
    std::string out = "\x1b[0m\x1b[?25l\x1b[" + std::to_string(rows) + ";1H";
    out.append(static_cast<std::size_t>(rows), '\n');
    return out;
}

std::string_view leaveSequence() {
    return "\x1b[0m\x1b[24;1H\r\n\x1b[0 q\r\x1b[K\x1b[?25h";
}

std::string tooSmallScreen(bool utf8) {
    std::string out = "\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
    // Two short lines, so that a narrow window does not break a word.
    out += utf8 ? "Okno je příliš malé.\r\nZvětšete je prosím alespoň na 80 × 24 znaků."
                : "Okno je prilis male.\r\nZvetsete je prosim alespon na 80 x 24 znaku.";
    return out;
}

bool codesetIsUtf8(std::string_view codeset) {
    std::string plain;
    for (char c : codeset)
        if (c != '-' && c != '_') plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return plain == "utf8";
}

bool terminalTakesUtf8(const char* locale, std::string_view codeset, const char* lcAll, const char* lcCtype,
                       const char* lang) {
    const std::string_view set = locale ? locale : "";
    if (locale && set != "C" && set != "POSIX") return codesetIsUtf8(codeset);
    for (const char* variable : {lcAll, lcCtype, lang}) {
        if (!variable || !*variable) continue;
        std::string_view name = variable;
        const auto dot = name.find('.');
        if (dot == std::string_view::npos) return false;
        name.remove_prefix(dot + 1);
        return codesetIsUtf8(name.substr(0, name.find('@')));
    }
    return false;
}

bool processTakesUtf8(const char* locale) {
    return terminalTakesUtf8(locale, nl_langinfo(CODESET), std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                             std::getenv("LANG"));
}

bool erasesInBackgroundColor(const char* term) {
    const std::string_view name = term ? term : "";
    constexpr std::string_view kFamilies[] = {"xterm", "tmux", "rxvt", "linux", "vte", "gnome", "konsole", "alacritty", "foot"};
    for (std::string_view family : kFamilies)
        if (name.substr(0, family.size()) == family) return true;
    return false;
}

std::optional<std::string> startRefusal(const char* term, bool inputIsTerminal, bool outputIsTerminal, bool utf8) {
    const std::string_view name = term ? term : "";
    if (name.empty() || name == "dumb")
        return std::string(utf8 ? "estranzo: terminál neumí řídicí sekvence (TERM není nastaveno nebo je \"dumb\")\n"
                                : "estranzo: terminal neumi ridici sekvence (TERM neni nastaveno nebo je \"dumb\")\n");
    if (!inputIsTerminal || !outputIsTerminal)
        return std::string(utf8 ? "estranzo: standardní vstup i výstup musí být terminál\n"
                                : "estranzo: standardni vstup i vystup musi byt terminal\n");
    return std::nullopt;
}

std::string rawModeRefusal(bool utf8) {
    return utf8 ? "estranzo: terminál nejde přepnout do přímého režimu (bez ozvěny a úprav řádku)\n"
                : "estranzo: terminal nejde prepnout do primeho rezimu (bez ozveny a uprav radku)\n";
}

std::string failureLine(std::string_view what, bool utf8) {
    std::string line = utf8 ? "estranzo: nečekaná chyba: " : "estranzo: necekana chyba: ";
    line += what;
    line += '\n';
    return line;
}

}  // namespace tty
