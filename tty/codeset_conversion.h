// The tables between code page 852 and the locale's own codeset, from the C
// library's iconv.
#pragma once

#include <optional>

#include "terminal/single_byte_codeset.h"

namespace tty {

// The tables for `codeset` (as nl_langinfo(CODESET) names it). Nothing when
// iconv does not know it, or when it holds none of the code page's upper
// half (plain ASCII, the C locale), where the stand-ins serve as before.
// Meant for single-byte locales: a character that takes several bytes gets
// its stand-in.
std::optional<terminal::SingleByteCodeset> singleByteCodeset(const char* codeset);

}  // namespace tty
