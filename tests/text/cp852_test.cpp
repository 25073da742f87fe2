// Code page 852 conversions, and control bytes that must never reach a terminal.
#include "text/cp852.h"

#include <gtest/gtest.h>

#include "text/cp852_reference.h"

TEST(Cp852, GameLettersRoundTripThroughUtf8) {
    const std::string_view letters = "áéíúýčďěňřšůž ÁÍČĚŘŠŮŽ ░▓";
    auto bytes = text::cp852::fromUtf8(letters);
    ASSERT_TRUE(bytes.has_value());
    // 13 small letters, 8 capitals, 2 shades and 2 blanks make 25 characters of one byte each; in
    // UTF-8 the same text is longer.
    EXPECT_EQ(bytes->size(), 25u);
    EXPECT_EQ(text::cp852::toUtf8(*bytes), letters);
}

TEST(Cp852, UpperHalfIsTheCLibrarysCodePage) {
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the
    // loop. Checking both directions also proves that no two upper bytes share a character.
    for (int b = 0x80; b < 0x100; ++b) {
        const char32_t expected = testing_support::kCp852UpperHalfFromIconv[b - 0x80];
        const auto byte = static_cast<std::uint8_t>(b);
        EXPECT_EQ(text::cp852::toUnicode(byte), expected) << std::hex << b;
        EXPECT_EQ(text::cp852::fromUnicode(expected), byte) << std::hex << b;
    }
}

TEST(Cp852, LiteralIsConvertedAtCompileTime) {
    constexpr std::string_view town = "město"_cp;
    // The size is 5 rather than the 6 bytes of the UTF-8 spelling, and static_assert compiles only
    // if the conversion is a constant expression.
    static_assert(town.size() == 5);
    EXPECT_EQ(town, "m\xD8sto");
    EXPECT_EQ("░▓"_cp, "\xB0\xB2");
}

TEST(Cp852, CharactersOutsideTheCodePageAreRefused) {
    // The euro sign is valid UTF-8 without a place in the code page, while 0xFF can never occur in
    // UTF-8.
    EXPECT_FALSE(text::cp852::fromUtf8("€").has_value());
    EXPECT_FALSE(text::cp852::fromUtf8("\xC3").has_value());  // cut short
    EXPECT_FALSE(text::cp852::fromUtf8("\xFF").has_value());
}

TEST(Cp852, ControlBytesBecomeVisibleGlyphs) {
    for (int b = 0; b < 0x20; ++b) EXPECT_GE(text::cp852::toUnicode(static_cast<std::uint8_t>(b)), 0x80u) << b;
    EXPECT_GE(text::cp852::toUnicode(0x7F), 0x80u);
    EXPECT_EQ(text::cp852::toAscii(0x1B), '?');
}

TEST(Cp852, AsciiStandIns) {
    EXPECT_EQ(text::cp852::toAscii(0xD8), 'e');  // ě
    EXPECT_EQ(text::cp852::toAscii(0xB0), ':');  // light shade
    EXPECT_EQ(text::cp852::toAscii(0xB2), '#');  // dark shade
    for (int b = 0x80; b < 0x100; ++b) {
        const char c = text::cp852::toAscii(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << b;
    }
}
