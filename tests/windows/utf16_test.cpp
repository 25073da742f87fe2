// The UTF-16 helper against the system's own conversion, which it stands in
// for: MultiByteToWideChar(CP_UTF8, 0, ...) on the texts the game gives it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "text/utf16.h"

namespace {

std::u16string systemUtf16(const std::string& utf8) {
    const int size = static_cast<int>(utf8.size());
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), units);
    return std::u16string(wide.begin(), wide.end());
}

TEST(Utf16AgainstTheSystem, WellFormedTextConvertsAsTheSystemConvertsIt) {
    for (const std::string utf8 : {"hra.sav", "Žluťoučký kůň ░▒▓█ ÷ ×", " Chyba při ukládání!\r\n",
                                   "\xF0\x9F\x8E\xAA \xF4\x8F\xBF\xBF \xEF\xBF\xBF"}) {
        EXPECT_EQ(text::utf16FromUtf8(utf8), systemUtf16(utf8)) << utf8;
    }
}

// Where the second byte is a continuation byte out of its lead's range (an
// overlong E0 80 AF, a surrogate ED A0 80, F4 90 80 80 past U+10FFFF) Wine
// takes the lead and what follows as one part, making fewer replacements
// (2, 2, 3 against 3, 3, 4); the game never gives such bytes, its UTF-8 being
// made from code page 852.
TEST(Utf16AgainstTheSystem, IllFormedBytesBecomeReplacementsAsTheSystemMakesThem) {
    for (const std::string utf8 :
         {"a\x80z", "\xC0\xAF", "ab\xE2\x82", "\xE2\x82x", "\xC5\xC5\xBD", "\xFF", "\xF0\x9F\x8Ey"}) {
        EXPECT_EQ(text::utf16FromUtf8(utf8), systemUtf16(utf8)) << testing::PrintToString(utf8);
    }
}

}  // namespace
