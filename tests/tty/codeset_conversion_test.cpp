// The tables between code page 852 and single-byte codesets, built with the C
// library's iconv and checked against each codeset's bytes as published.
#include "tty/codeset_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "terminal/window_sequences.h"
#include "text/cp852.h"

namespace {

using terminal::SingleByteCodeset;
using tty::singleByteCodeset;

// A table built for a codeset works in two directions: output turns each code page 852 byte into a
// byte of the codeset, and input turns the codeset's bytes from 0x80 up back into code page 852.
// The tests compare output with known bytes, send typed bytes there and back, ask for codesets
// that get no table, and draw the too-small notice through one. This helper sends text through
// output, with a cast because a plain char from 0x80 up may be negative and would index outside
// the table.
std::string shown(const SingleByteCodeset& tables, std::string_view text) {
    std::string out;
    for (char c : text) out += tables.output[static_cast<std::uint8_t>(c)];
    return out;
}

// The two shades at the end have no place in ISO-8859-2 or CP1250, where ":" and "#" stand in for
// them; CP852 keeps them as they are.
constexpr std::string_view kPangram = "příliš žluťoučký kůň úpěl ďábelské ódy ░▓"_cp;

TEST(CodesetConversion, LettersInTheCodesetsOwnBytesStandInsForTheRest) {
    struct Case {
        const char* codeset;
        std::string_view bytes;
    };
    // The literals are split because a hex escape swallows every hex digit behind it: "\xE1"
    // directly before "belsk" would take the b as well.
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
            // Without the cast a signed char from 0x80 up would be negative and fail the lower
            // bound.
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
            // The input table starts at byte 0x80, hence the offset, and a 0 in it means that the
            // byte has no character.
            const std::uint8_t ch = tables->input[static_cast<std::size_t>(b - 0x80)];
            if (ch == 0) continue;
            ++letters;
            // The way back must give the same byte, so two typed bytes cannot share one character.
            EXPECT_EQ(static_cast<unsigned char>(tables->output[ch]), b) << std::hex << b;
        }
        // Bytes without a character are skipped above, so a nearly empty table would pass
        // unnoticed but for this count.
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
    // ASCII has no letters above 0x7F to offer, UTF-8 is not a single-byte codeset, and an unknown
    // name cannot be converted.
    for (const char* codeset : {"ANSI_X3.4-1968", "UTF-8", "NO-SUCH-CODESET", ""})
        EXPECT_FALSE(singleByteCodeset(codeset)) << codeset;
}

}  // namespace

// The too-small notice goes through the presenter's table: the codeset's own
// letters and ×, and the old ASCII text where there is no table.
TEST(CodesetConversion, TheTooSmallNoticeKeepsItsLettersWhereTheCodesetHasThem) {
    struct Case {
        const char* codeset;  // null: no table (the C locale)
        std::string_view first, second;
    };
    const Case cases[] = {
        {"ISO-8859-2", "Okno je p\xF8\xEDli\xB9 mal\xE9.",
         "Zv\xECt\xB9"
         "ete je pros\xEDm alespo\xF2 na 80 \xD7 24 znak\xF9."},
        {"CP1250", "Okno je p\xF8\xEDli\x9A mal\xE9.",
         "Zv\xECt\x9A"
         "ete je pros\xEDm alespo\xF2 na 80 \xD7 24 znak\xF9."},
        {"CP852", "Okno je p\xFD\xA1li\xE7 mal\x82.",
         "Zv\xD8t\xE7"
         "ete je pros\xA1m alespo\xE5 na 80 \x9E 24 znak\x85."},
        {nullptr, terminal::tooSmallNotice(false).first, terminal::tooSmallNotice(false).second},
    };
    // The output table is indexed by code page 852 bytes, so both lines of the notice must have a
    // form in that code page.
    ASSERT_TRUE(text::cp852::fromUtf8(terminal::tooSmallNotice(true).first));
    ASSERT_TRUE(text::cp852::fromUtf8(terminal::tooSmallNotice(true).second));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codeset ? c.codeset : "ASCII");
        // Declared outside the branch because the options below keep a pointer into it, which must
        // stay valid until the screen is built.
        std::optional<SingleByteCodeset> tables;
        if (c.codeset) {
            tables = singleByteCodeset(c.codeset);
            ASSERT_TRUE(tables);
        }
        terminal::PresentOptions options;
        options.utf8 = false;
        options.singleByteOutput = tables ? &tables->output : nullptr;
        // The escapes hide the cursor, reset the colours, go to the top left and clear the window.
        // The lines need CR as well as LF, since raw mode turns off the output processing that
        // would add it.
        EXPECT_EQ(terminal::tooSmallScreen(options),
                  "\x1b[?25l\x1b[0m\x1b[H\x1b[2J" + std::string(c.first) + "\r\n" + std::string(c.second));
    }
    EXPECT_EQ(terminal::tooSmallScreen(terminal::PresentOptions{}), terminal::tooSmallScreen(true));
}
