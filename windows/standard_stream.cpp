/*
 * Writes text to a handle in bounded pieces, looping until all is taken. GetConsoleMode picks the
 * path: if it fails, the UTF-8 bytes go out unchanged, otherwise they are converted to UTF-16 for
 * WriteConsoleW. A call that fails or writes nothing ends either loop with false.
 */
#include "windows/standard_stream.h"

#include <algorithm>
#include <string>

#include "text/utf16.h"

namespace windows {

namespace {

bool writeBytes(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        if (!WriteFile(handle, bytes.data(), piece, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

bool writeText(HANDLE handle, std::string_view utf8) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    DWORD mode = 0;
    if (!GetConsoleMode(handle, &mode)) return writeBytes(handle, utf8);
    if (utf8.empty()) return true;
    // A console takes a line end as CR LF.
    std::wstring text;
    for (char16_t c : text::utf16FromUtf8(utf8)) {
        if (c == u'\n') text += L'\r';
        text += static_cast<wchar_t>(c);
    }
    for (std::size_t at = 0; at < text.size();) {
        DWORD written = 0;
        // Counts UTF-16 units, not bytes: 10000 units go as 8192, then 1808, when each piece is
        // taken whole.
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(text.size() - at, 8192));
        if (!WriteConsoleW(handle, text.data() + at, piece, &written, nullptr) || written == 0) return false;
        at += written;
    }
    return true;
}

}  // namespace windows
