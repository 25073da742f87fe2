// UTF-8 to UTF-16 as the Windows calls get it: every well-formed character,
// the surrogate pairs beyond the basic plane, and one U+FFFD for each
// ill-formed part, the bytes behind it read afresh.
#include "text/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using text::utf16FromUtf8;

TEST(Utf16FromUtf8, WellFormedTextKeepsEveryCharacter) {
    EXPECT_EQ(utf16FromUtf8(""), u"");
    EXPECT_EQ(utf16FromUtf8("hra.sav\r\n"), u"hra.sav\r\n");
    EXPECT_EQ(utf16FromUtf8("Žluťoučký kůň ░▒▓"), u"Žluťoučký kůň ░▒▓");
    EXPECT_EQ(utf16FromUtf8(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
    // The edges of each length, and beyond the basic plane as a surrogate pair.
    EXPECT_EQ(utf16FromUtf8("\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"), u"\u007F\u0080\u07FF\u0800\uFFFF");
    EXPECT_EQ(utf16FromUtf8("\xED\x9F\xBF\xEE\x80\x80"), u"\uD7FF\uE000");
    EXPECT_EQ(utf16FromUtf8("\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\xF0\x9F\x8E\xAA"), u"\U00010000\U0010FFFF\U0001F3AA");
}

TEST(Utf16FromUtf8, EachIllFormedPartBecomesOneReplacement) {
    const struct {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"a stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"bytes that never lead", "\xC0\xC1\xF5\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"an overlong form", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"an overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"a surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut short at the end", "ab\xE2\x82", u"ab\uFFFD"},
        {"cut short by a letter", "\xE2\x82x\xF0\x9F\x8Ey", u"\uFFFDx\uFFFDy"},
        {"cut short by another lead", "\xC5\xC5\xBD", u"\uFFFD\u017D"},
    };
    for (const auto& c : cases) EXPECT_EQ(utf16FromUtf8(c.utf8), c.utf16) << c.what;
}

}  // namespace
