// UTF-8 to UTF-16, for the Windows calls that take text and file names in
// UTF-16 (files/windows_safe_file.cpp, windows/standard_stream.cpp). Pure, so
// it is tested on every platform.
#pragma once

#include <string>
#include <string_view>

namespace text {

// The UTF-16 of `utf8`, as MultiByteToWideChar(CP_UTF8, 0, ...) gives it for
// the game's text: each ill-formed part (a stray continuation byte, a sequence
// cut short, an overlong form, a surrogate, a value past U+10FFFF) becomes one
// U+FFFD, the longest start of a sequence that could still have been valid
// taken as one part (Unicode's maximal subpart), so the bytes behind it are
// read afresh. tests/windows/utf16_test.cpp holds it against the system's.
std::u16string utf16FromUtf8(std::string_view utf8);

}  // namespace text
