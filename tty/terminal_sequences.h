// The start-up decisions the real terminal makes (the bytes it sends around
// the game's frames are the front ends' shared terminal/window_sequences.h).
// Pure, so they can be checked without a tty.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tty {

// nl_langinfo(CODESET) names UTF-8.
bool codesetIsUtf8(std::string_view codeset);

// Whether the terminal takes UTF-8. The locale's codeset says, unless no
// locale could be set (`locale`, setlocale's answer, is null: named but not
// installed) or the locale is C or POSIX; then, as terminal programs commonly
// decide, the codeset part of the first set of LC_ALL, LC_CTYPE and LANG does
// ("cs_CZ.UTF-8", "en_US.utf8@euro").
bool terminalTakesUtf8(const char* locale, std::string_view codeset, const char* lcAll, const char* lcCtype,
                       const char* lang);

// The same rule for this process, given what setlocale(LC_CTYPE, "") answered:
// everything it writes, the game and the answers before it, goes by it.
bool processTakesUtf8(const char* locale);

// What the environment says about the terminal: TERM, and which emulator
// announced itself in a variable of its own (VTE_VERSION, KONSOLE_VERSION,
// XTERM_VERSION), where exactly one did: a child terminal inherits the
// others' variables, so two of them name nobody.
struct TerminalEnvironment {
    std::string_view term;
    std::string_view announced;  // "vte", "konsole", "xterm" or empty
    std::string_view colorTerm;  // COLORTERM: "truecolor" or "24bit" say 24-bit colour is drawn
};
TerminalEnvironment terminalEnvironment(const char* term, const char* vteVersion, const char* konsoleVersion,
                                        const char* xtermVersion);
// This process's.
TerminalEnvironment processTerminalEnvironment();

// What a family of terminals is known to do beyond what every terminal does.
struct TerminalFamily {
    std::string_view name;
    // Erases in the current background colour (terminfo's bce); GNU screen,
    // for one, does not by default.
    bool erasesInBackground = false;
    // Gives the cursor back in the user's own shape. `CSI 0 SP q` is "the
    // default" to most but a blinking block to xterm, rxvt-unicode, mlterm and
    // qtermwidget, which take xterm's terminfo reset, the steady block.
    std::string_view cursorShapeReset = "\x1b[0 q";
    // Draws the cursor shapes the game asks for; where not, none is sent.
    bool cursorShapes = true;
    // Whether it draws 24-bit colour: always, where COLORTERM says so (tmux
    // draws it where its own terminal does), or never (GNU screen and
    // terminals not known, whatever an inherited COLORTERM says).
    enum class Colours : std::uint8_t { Palette, AsAnnounced, Exact };
    Colours colours = Colours::Palette;
    // Gives the cursor its own colour back (OSC 112) where the family takes
    // the game's (OSC 12) too; empty where it cannot be given back, so the
    // game sets none.
    std::string_view cursorColourReset = {};
};

// The family the environment names: the first row of the one table whose
// TERM prefix (the whole name, or up to a '-') and announced emulator match.
const TerminalFamily& terminalFamily(const TerminalEnvironment& environment);

// The bytes that give a family's cursor back: its shape, and its colour
// where the game sets one (for terminal::leaveSequence).
std::string cursorReset(const TerminalFamily& family);

// The names of the families the table knows, each once (for the manual pages' test).
std::vector<std::string_view> terminalFamilyNames();

// The game's colours go out as the PC palette's exact values (see Colours).
bool drawsExactColours(const TerminalEnvironment& environment);

// The terminal (by its TERM alone) erases in the current background colour.
bool erasesInBackgroundColor(const char* term);

// The one line (ended) that explains why the game cannot start here, if it cannot.
std::optional<std::string> startRefusal(const char* term, bool inputIsTerminal, bool outputIsTerminal, bool utf8);

// The line (ended) for a terminal that cannot be put into raw mode.
std::string rawModeRefusal(bool utf8);

// The line reporting a failure the game did not expect.
std::string failureLine(std::string_view what, bool utf8);

}  // namespace tty
