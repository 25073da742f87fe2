// The tables between code page 852 and single-byte codesets, built with the C
// library's iconv and checked against each codeset's bytes as published.
#include "tty/codeset_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/cp852.h"

namespace {

using terminal::SingleByteCodeset;
using tty::singleByteCodeset;

std::string shown(const SingleByteCodeset& tables, std::string_view text) {
    std::string out;
    for (char c : text) out += tables.output[static_cast<std::uint8_t>(c)];
    return out;
}

constexpr std::string_view kPangram = "příliš žluťoučký kůň úpěl ďábelské ódy ░▓"_cp;

TEST(CodesetConversion, LettersInTheCodesetsOwnBytesStandInsForTheRest) {
    struct Case {
        const char* codeset;
        std::string_view bytes;
    };
    const Case cases[] = {
        {"ISO-8859-2", "p\xF8\xEDli\xB9 \xBElu\xBBou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1"
                       "belsk\xE9 \xF3"
                       "dy :#"},
        {"CP1250", "p\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1"
                   "belsk\xE9 \xF3"
                   "dy :#"},
        {"CP852", "p\xFD\xA1li\xE7 \xA7lu\x9Cou\x9Fk\xEC k\x85\xE5 \xA3p\xD8l \xD4\xA0"
                  "belsk\x82 \xA2"
                  "dy \xB0\xB2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codeset);
        const auto tables = singleByteCodeset(c.codeset);
        ASSERT_TRUE(tables);
        EXPECT_EQ(shown(*tables, kPangram), c.bytes);
        // Control bytes never reach the terminal as controls.
        for (int b = 0; b < 256; ++b) {
            const auto out = static_cast<unsigned char>(tables->output[static_cast<std::size_t>(b)]);
            EXPECT_TRUE(out >= 0x20 && out != 0x7F) << b;
        }
    }
}

TEST(CodesetConversion, TypedBytesBecomeTheSameLetters) {
    for (const char* codeset : {"ISO-8859-2", "CP1250", "CP852"}) {
        SCOPED_TRACE(codeset);
        const auto tables = singleByteCodeset(codeset);
        ASSERT_TRUE(tables);
        int letters = 0;
        for (int b = 0x80; b < 0x100; ++b) {
            const std::uint8_t ch = tables->input[static_cast<std::size_t>(b - 0x80)];
            if (ch == 0) continue;
            ++letters;
            EXPECT_EQ(static_cast<unsigned char>(tables->output[ch]), b) << std::hex << b;
        }
        EXPECT_GE(letters, 90);
    }
    const auto iso = singleByteCodeset("ISO-8859-2");
    ASSERT_TRUE(iso);
    EXPECT_EQ(iso->input[0xEC - 0x80], 0xD8);  // ě
    EXPECT_EQ(iso->input[0xB9 - 0x80], 0xE7);  // š
    EXPECT_EQ(iso->input[0x9B - 0x80], 0);     // a C1 control, no character
    EXPECT_EQ(iso->input[0xA4 - 0x80], 0xCF);  // ¤, which both have
}

TEST(CodesetConversion, NoTablesWhereTheyWouldNotHelp) {
    for (const char* codeset : {"ANSI_X3.4-1968", "UTF-8", "NO-SUCH-CODESET", ""})
        EXPECT_FALSE(singleByteCodeset(codeset)) << codeset;
}

}  // namespace
