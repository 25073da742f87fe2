// The fixed bytes the real terminal sends around the game's frames, and the
// start-up decisions it makes. Pure, so they can be checked without a tty.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tty {

// The game needs 80 columns; 24 rows show everything it writes (row 25 never is).
inline constexpr int kNeededRows = 24;
inline constexpr int kNeededColumns = 80;

bool gameFits(int rows, int columns);

// Moves what the user had on view into the scrollback (from the last row one
// line feed per row scrolls the whole screen away) and hides the cursor.
std::string enterSequence(int rows);

// Gives the terminal back: default colours, the cursor on a blank line below
// the game's 24 rows, shown in the user's own shape. Safe to send twice.
std::string_view leaveSequence();

// Shown instead of the game while the window is too small for it.
std::string tooSmallScreen(bool utf8);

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

// The terminal (by its TERM) erases in the current background colour. Only
// families known to do so say yes; GNU screen, for one, does not by default.
bool erasesInBackgroundColor(const char* term);

// The one line (ended) that explains why the game cannot start here, if it cannot.
std::optional<std::string> startRefusal(const char* term, bool inputIsTerminal, bool outputIsTerminal, bool utf8);

// The line (ended) for a terminal that cannot be put into raw mode.
std::string rawModeRefusal(bool utf8);

// The line reporting a failure the game did not expect.
std::string failureLine(std::string_view what, bool utf8);

}  // namespace tty
