/*
 * Builds each message as a new string that already ends in its line feed.
 */
#include "windows/console_text.h"

namespace windows {

std::string notConsoleRefusal() { return "estranzo: standardní vstup i výstup musí být konzole\n"; }

std::string inputModeRefusal() {
    return "estranzo: konzoli nejde přepnout do přímého režimu (bez ozvěny a úprav řádku)\n";
}

std::string failureLine(std::string_view what) {
    std::string line = "estranzo: nečekaná chyba: ";
    // Added unchanged, so a line feed inside it would split the message.
    line += what;
    line += '\n';
    return line;
}

}  // namespace windows
