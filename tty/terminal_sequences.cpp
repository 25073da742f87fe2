// The real terminal's start-up decisions.
#include "tty/terminal_sequences.h"

#include <langinfo.h>

#include <cctype>
#include <cstdlib>

namespace tty {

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
    constexpr std::string_view kFamilies[] = {"xterm", "tmux",    "rxvt",      "linux", "vte",
                                              "gnome", "konsole", "alacritty", "foot"};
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
