/*
 * Screens a typed name, then converts it: pathOfName refuses blank names and NUL bytes, asks
 * systemCanHoldName, and converts to UTF-8 last, so the checks see the bytes as typed.
 */
#include "files/file_name.h"

#include "text/cp852.h"

namespace files {

namespace {

constexpr std::string_view kForbidden = "<>:\"/\\|?*";

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Windows takes the part before the first dot, blanks at its end dropped, as
// the device name.
bool isDevice(std::string_view name) {
    // Without a dot, find gives npos and substr keeps the whole name. "nul .txt" becomes "nul ",
    // "nul", then "NUL": a device.
    std::string base(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (char& c : base) c = upper(c);
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" || base == "CONOUT$")
        return true;
    // The size check lets COM10 and COM through.
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '0' && base[3] <= '9';
}

}  // namespace

std::optional<std::string> pathOfName(std::string_view typedName) {
    if (typedName.find_first_not_of(' ') == std::string_view::npos) return std::nullopt;
    // A C string would end at the NUL and name another file.
    if (typedName.find('\0') != std::string_view::npos) return std::nullopt;
    if (!systemCanHoldName(typedName)) return std::nullopt;
    return text::cp852::toUtf8(typedName);
}

bool windowsCanHoldName(std::string_view typedName) {
    if (typedName.empty() || typedName.find_first_of(kForbidden) != std::string_view::npos) return false;
    if (typedName.back() == '.' || typedName.back() == ' ') return false;
    return !isDevice(typedName);
}

}  // namespace files
