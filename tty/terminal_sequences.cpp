// The real terminal's start-up decisions.
#include "tty/terminal_sequences.h"

#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace tty {

// Drops hyphens and underscores and lowers the case before comparing, so "UTF-8", "utf8" and
// "UTF_8" all match, while "ISO-8859-2" becomes "iso88592" and does not. The cast to unsigned char
// is needed because tolower is undefined for negative values other than EOF.
bool codesetIsUtf8(std::string_view codeset) {
    std::string plain;
    for (char c : codeset)
        if (c != '-' && c != '_') plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return plain == "utf8";
}

bool terminalTakesUtf8(const char* locale, std::string_view codeset, const char* lcAll, const char* lcCtype,
                       const char* lang) {
    const std::string_view set = locale ? locale : "";
    // A real locale settles the answer here, and the variables are not looked at even if they name
    // another codeset.
    if (locale && set != "C" && set != "POSIX") return codesetIsUtf8(codeset);
    // The first variable that is set and not empty decides alone, even when it names no codeset:
    // LC_ALL=C with LANG=cs_CZ.UTF-8 gives false. An empty one counts as unset.
    for (const char* variable : {lcAll, lcCtype, lang}) {
        if (!variable || !*variable) continue;
        std::string_view name = variable;
        const auto dot = name.find('.');
        if (dot == std::string_view::npos) return false;
        name.remove_prefix(dot + 1);
        // For "en_US.utf8@euro" the part after the dot is "utf8@euro" and the cut at '@' leaves
        // "utf8". Without an '@', find returns npos and substr keeps the whole rest.
        return codesetIsUtf8(name.substr(0, name.find('@')));
    }
    return false;
}

// nl_langinfo reads the locale in force at the time of the call, so setlocale has to run first,
// and its answer is what belongs in `locale`.
bool processTakesUtf8(const char* locale) {
    return terminalTakesUtf8(locale, nl_langinfo(CODESET), std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                             std::getenv("LANG"));
}

namespace {

constexpr std::string_view kShapeDefault = "\x1b[0 q";
constexpr std::string_view kSteadyBlock = "\x1b[2 q";
constexpr std::string_view kOwnCursorColour = "\x1b]112\a";

// One rule of the table: it applies when namesFamily accepts TERM for termPrefix and the announced
// emulator fits too.
struct FamilyRow {
    std::string_view termPrefix;
    std::string_view announced;  // empty: whoever
    TerminalFamily family;
};

// The one table of terminal families. Rows sharing a prefix go from the most
// particular to the least; the last row is every other terminal.
constexpr auto kPalette = TerminalFamily::Colours::Palette;
constexpr auto kAsAnnounced = TerminalFamily::Colours::AsAnnounced;
constexpr auto kExact = TerminalFamily::Colours::Exact;

// The order matters because the first match wins. "xterm-kitty" has to precede "xterm", whose
// prefix also fits it, and the plain "xterm" row has to follow those that ask for an emulator. A
// row that leaves out the last value gets the empty cursorColourReset. The table lasts as long as
// the program, so references and views into it stay valid.
constexpr FamilyRow kFamilies[] = {
    {"tmux", "", {"tmux", true, kShapeDefault, true, kAsAnnounced}},
    {"xterm-kitty", "", {"kitty", true, kShapeDefault, true, kExact, kOwnCursorColour}},
    {"xterm", "vte", {"VTE", true, kShapeDefault, true, kExact, kOwnCursorColour}},
    {"xterm", "konsole", {"Konsole", true, kShapeDefault, true, kExact}},
    {"xterm", "xterm", {"xterm", true, kSteadyBlock, true, kExact, kOwnCursorColour}},
    // qterminal, PuTTY (which ignores shapes: harmless), xterm over ssh and
    // whoever else says xterm: xterm's terminfo reset (Se).
    {"xterm", "", {"xterm", true, kSteadyBlock, true, kAsAnnounced}},
    {"rxvt", "", {"rxvt-unicode", true, kSteadyBlock, true, kAsAnnounced}},
    // mlterm ignores a colour sequence giving both exact colours at once
    // (0;38;2;...;48;2;...), as the game's first does: the palette codes.
    {"mlterm", "", {"mlterm", true, kSteadyBlock, true, kPalette}},
    {"st", "", {"st", true, kShapeDefault, true, kExact}},
    {"putty", "", {"PuTTY", true, "", false, kExact}},
    {"linux", "", {"Linux", true, kShapeDefault, true, kPalette}},
    {"vte", "", {"VTE", true, kShapeDefault, true, kExact, kOwnCursorColour}},
    {"gnome", "", {"VTE", true, kShapeDefault, true, kExact, kOwnCursorColour}},
    {"konsole", "", {"Konsole", true, kShapeDefault, true, kExact}},
    {"alacritty", "", {"alacritty", true, kShapeDefault, true, kExact, kOwnCursorColour}},
    {"foot", "", {"foot", true, kShapeDefault, true, kExact, kOwnCursorColour}},
    {"", "", {"other", false, kShapeDefault, true, kPalette}},
};

// The prefix has to end at the end of the name or at a '-': "st" fits "st" and "st-256color" but
// not "sterm". The index in the last line is in range, because the comparison before it fails for
// a term shorter than the prefix.
bool namesFamily(std::string_view term, std::string_view prefix) {
    if (prefix.empty()) return true;
    if (term.substr(0, prefix.size()) != prefix) return false;
    return term.size() == prefix.size() || term[prefix.size()] == '-';
}

}  // namespace

// The result holds views of the caller's strings, not copies, so those have to outlive it.
// colorTerm stays empty here; processTerminalEnvironment fills it in.
TerminalEnvironment terminalEnvironment(const char* term, const char* vteVersion, const char* konsoleVersion,
                                        const char* xtermVersion) {
    // A string_view must not be built from a null pointer, so an unset TERM becomes the empty
    // name, which only the table's last row matches.
    TerminalEnvironment environment{.term = term ? term : "", .announced = {}, .colorTerm = {}};
    int announcements = 0;
    const std::pair<const char*, std::string_view> variables[] = {{vteVersion, "vte"},
                                                                  {konsoleVersion, "konsole"},
                                                                  {xtermVersion, "xterm"}};
    for (const auto& [value, who] : variables) {
        if (!value || !*value) continue;
        ++announcements;
        environment.announced = who;
    }
    // The loop leaves the last announcer found, which means something only if it was the sole one.
    // With VTE_VERSION and XTERM_VERSION both set the count is 2, the name is cleared, and
    // TERM=xterm-256color falls to the plain "xterm" row.
    if (announcements != 1) environment.announced = {};
    return environment;
}

// The views point into the process's environment, so changing these variables later with setenv or
// putenv can leave them dangling.
TerminalEnvironment processTerminalEnvironment() {
    TerminalEnvironment environment = terminalEnvironment(std::getenv("TERM"), std::getenv("VTE_VERSION"),
                                                          std::getenv("KONSOLE_VERSION"), std::getenv("XTERM_VERSION"));
    const char* colorTerm = std::getenv("COLORTERM");
    environment.colorTerm = colorTerm ? colorTerm : "";
    return environment;
}

// With TERM=xterm-256color and "konsole" announced, the "xterm-kitty" row fails on the prefix and
// the "vte" one on the announcement, so the Konsole row is returned. A row with an empty
// `announced` takes any announcement, or none.
const TerminalFamily& terminalFamily(const TerminalEnvironment& environment) {
    for (const FamilyRow& row : kFamilies)
        if (namesFamily(environment.term, row.termPrefix) &&
            (row.announced.empty() || row.announced == environment.announced))
            return row.family;
    return kFamilies[std::size(kFamilies) - 1].family;
}

// Either part may be empty and then adds nothing: PuTTY's row has neither, so its result is the
// empty string.
std::string cursorReset(const TerminalFamily& family) {
    std::string bytes(family.cursorShapeReset);
    bytes += family.cursorColourReset;
    return bytes;
}

// Several rows can share a name, as the three for VTE do, so a name is added only when not yet in
// the list; the order is the table's. The catch-all row has an empty prefix and is left out.
std::vector<std::string_view> terminalFamilyNames() {
    std::vector<std::string_view> names;
    for (const FamilyRow& row : kFamilies)
        if (!row.termPrefix.empty() && std::find(names.begin(), names.end(), row.family.name) == names.end())
            names.push_back(row.family.name);
    return names;
}

bool drawsExactColours(const TerminalEnvironment& environment) {
    switch (terminalFamily(environment).colours) {
        case TerminalFamily::Colours::Palette: return false;
        case TerminalFamily::Colours::AsAnnounced:
            // The comparison is exact, so "TrueColor" or an unset COLORTERM means palette colours
            // for these families.
            return environment.colorTerm == "truecolor" || environment.colorTerm == "24bit";
        case TerminalFamily::Colours::Exact: return true;
    }
    return false;
}

// Passing no announcements is enough only while rows sharing a TERM prefix agree on
// erasesInBackground, as the "xterm" ones do. A row that differed by its emulator would not be
// seen here.
bool erasesInBackgroundColor(const char* term) {
    return terminalFamily(terminalEnvironment(term, nullptr, nullptr, nullptr)).erasesInBackground;
}

// TERM is checked first, so with TERM=dumb and redirected output the player reads about TERM.
// Without UTF-8 the same text goes out in plain ASCII, its accents dropped.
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

// The line end is added here, so `what` should come without one; its bytes are copied unchanged
// whichever prefix is chosen.
std::string failureLine(std::string_view what, bool utf8) {
    std::string line = utf8 ? "estranzo: nečekaná chyba: " : "estranzo: necekana chyba: ";
    line += what;
    line += '\n';
    return line;
}

}  // namespace tty
