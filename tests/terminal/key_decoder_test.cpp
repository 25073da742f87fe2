// Terminal bytes to keys: every form the terminals send, split or whole.
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "text/cp852.h"

namespace {

using terminal::Key;
using terminal::KeyCode;
using terminal::KeyDecoder;

constexpr Key key(KeyCode code) { return Key{code, 0}; }
constexpr Key ch(char c) { return Key::character(static_cast<std::uint8_t>(c)); }

std::vector<Key> decode(KeyDecoder& decoder, std::string_view bytes) {
    std::deque<Key> keys;
    for (char b : bytes) decoder.feed(static_cast<std::uint8_t>(b), keys);
    return {keys.begin(), keys.end()};
}

// Feeds the bytes, then lets the quiet time pass.
std::vector<Key> decodeAll(std::string_view bytes) {
    KeyDecoder decoder;
    std::deque<Key> keys;
    for (char b : bytes) decoder.feed(static_cast<std::uint8_t>(b), keys);
    decoder.timeout(keys);
    EXPECT_FALSE(decoder.pending());
    return {keys.begin(), keys.end()};
}

struct Case {
    std::string bytes;
    std::vector<Key> keys;
};

void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(decodeAll(c.bytes), c.keys) << ::testing::PrintToString(c.bytes);
}

TEST(KeyDecoderSingleBytes, GiveCharactersAndControlKeys) {
    expectCases({
        {"a7 ~", {ch('a'), ch('7'), ch(' '), ch('~')}},
        {"\r", {key(KeyCode::Enter)}},
        {"\n", {key(KeyCode::Enter)}},
        {"\r\n", {key(KeyCode::Enter)}},
        {"\r\r\n\n", {key(KeyCode::Enter), key(KeyCode::Enter), key(KeyCode::Enter)}},
        {"\n\n", {key(KeyCode::Enter), key(KeyCode::Enter)}},
        {"\rx\n", {key(KeyCode::Enter), ch('x'), key(KeyCode::Enter)}},
        {"\x7f\x08", {key(KeyCode::Backspace), key(KeyCode::Backspace)}},
        {"\t", {key(KeyCode::Tab)}},
        {"\x03", {key(KeyCode::CtrlC)}},
        {"\x1a", {key(KeyCode::Other)}},
        {std::string(1, '\0'), {key(KeyCode::Other)}},
    });
}

TEST(KeyDecoderSequences, EveryKnownForm) {
    const Key left = key(KeyCode::Left), right = key(KeyCode::Right), home = key(KeyCode::Home),
              end = key(KeyCode::End), ctrlLeft = key(KeyCode::CtrlLeft), ctrlRight = key(KeyCode::CtrlRight),
              ctrlEnd = key(KeyCode::CtrlEnd);
    expectCases({
        {"\x1b[D", {left}},
        {"\x1b[C", {right}},
        {"\x1bOD", {left}},
        {"\x1bOC", {right}},
        {"\x1b[H", {home}},
        {"\x1bOH", {home}},
        {"\x1b[1~", {home}},
        {"\x1b[7~", {home}},
        {"\x1b[F", {end}},
        {"\x1bOF", {end}},
        {"\x1b[4~", {end}},
        {"\x1b[8~", {end}},
        {"\x1b[2~", {key(KeyCode::Insert)}},
        {"\x1b[3~", {key(KeyCode::Delete)}},
        {"\x1b[1;5D", {ctrlLeft}},
        {"\x1b[1;5C", {ctrlRight}},
        {"\x1b[5D", {ctrlLeft}},
        {"\x1b[5C", {ctrlRight}},
        {"\x1bOd", {ctrlLeft}},
        {"\x1bOc", {ctrlRight}},
        {"\x1b[1;5F", {ctrlEnd}},
        {"\x1b[8^", {ctrlEnd}},
        {"\x1b[4;5~", {ctrlEnd}},
        {"\x1b[8;5~", {ctrlEnd}},
        // rxvt's Shift forms are the plain keys.
        {"\x1b[2$\x1b[3$\x1b[7$\x1b[8$a", {key(KeyCode::Insert), key(KeyCode::Delete), home, end, ch('a')}},
        // The keypad in application mode types its digits and Enter.
        {"\x1bOp\x1bOy\x1bOn", {ch('0'), ch('9'), ch('.')}},
        {"\x1bOM", {key(KeyCode::Enter)}},
    });
}

// st outside keypad mode sends editing controls for its editing keys; each
// is one key, and the same letters with other parameters stay unknown.
TEST(KeyDecoderSequences, StsEditingControlsAreItsEditingKeys) {
    const Key other = key(KeyCode::Other);
    expectCases({
        {"\x1b[4h", {key(KeyCode::Insert)}},
        {"\x1b[4l", {key(KeyCode::Insert)}},  // Shift+Ins
        {"\x1b[L", {key(KeyCode::Insert)}},   // Ctrl+Ins
        {"\x1b[P", {key(KeyCode::Delete)}},
        {"\x1b[2K", {key(KeyCode::Delete)}},  // Shift+Del
        {"\x1b[J", {key(KeyCode::CtrlEnd)}},
        {"\x1b[K", {key(KeyCode::End)}},    // Shift+End
        {"\x1b[2J", {key(KeyCode::Home)}},  // Shift+Home
        {"\x1b[4h1\x1b[P\x1b[J", {key(KeyCode::Insert), ch('1'), key(KeyCode::Delete), key(KeyCode::CtrlEnd)}},
        {"\x1b[?4h", {other}},
        {"\x1b[3h", {other}},
        {"\x1b[1;2P", {other}},  // Shift+F1
        {"\x1b[5P", {other}},
        {"\x1b[1J", {other}},
        {"\x1b[3K", {other}},
    });
}

// With the terminal in normal cursor-key mode every terminal's arrows come
// as ESC [ D and ESC [ C; PuTTY's Ctrl+arrows then come as ESC O D and ESC O C.
TEST(KeyDecoderSequences, InNormalCursorKeyModeTheSs3ArrowsArePuttysCtrlArrows) {
    struct NormalCase {
        std::string bytes;
        std::vector<Key> normal;   // after setCursorKeysNormal
        std::vector<Key> unknown;  // as decoded without it (application mode possible)
    };
    const Key left = key(KeyCode::Left), right = key(KeyCode::Right);
    const NormalCase cases[] = {
        {"\x1bOD", {key(KeyCode::CtrlLeft)}, {left}},
        {"\x1bOC", {key(KeyCode::CtrlRight)}, {right}},
        {"\x1b[D\x1b[C", {left, right}, {left, right}},
        {"\x1b[1;5D", {key(KeyCode::CtrlLeft)}, {key(KeyCode::CtrlLeft)}},
        {"\x1bOd\x1bOc",
         {key(KeyCode::CtrlLeft), key(KeyCode::CtrlRight)},
         {key(KeyCode::CtrlLeft), key(KeyCode::CtrlRight)}},
        {"\x1bOH\x1bOF", {key(KeyCode::Home), key(KeyCode::End)}, {key(KeyCode::Home), key(KeyCode::End)}},
        {"\x1bO2D", {left}, {left}},  // Shift: the plain key either way
        {"\x1bOA", {key(KeyCode::Other)}, {key(KeyCode::Other)}},
    };
    for (const NormalCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        KeyDecoder normal;
        normal.setCursorKeysNormal(true);
        EXPECT_EQ(decode(normal, c.bytes), c.normal);
        KeyDecoder unknown;
        EXPECT_EQ(decode(unknown, c.bytes), c.unknown);
    }
}

TEST(KeyDecoderSequences, CtrlModifiersGiveTheCtrlFormOthersThePlainKey) {
    expectCases({
        {"\x1b[1;6D", {key(KeyCode::CtrlLeft)}},
        {"\x1b[1;7C", {key(KeyCode::CtrlRight)}},
        {"\x1b[1;8F", {key(KeyCode::CtrlEnd)}},
        {"\x1b[4;6~", {key(KeyCode::CtrlEnd)}},
        {"\x1b[1;2D", {key(KeyCode::Left)}},
        {"\x1b[1;3C", {key(KeyCode::Right)}},
        {"\x1b[1;4F", {key(KeyCode::End)}},
        {"\x1b[2C", {key(KeyCode::Right)}},
        {"\x1b[4;2~", {key(KeyCode::End)}},
        // no Ctrl form in the game: the plain key
        {"\x1b[1;5H", {key(KeyCode::Home)}},
        {"\x1b[3;5~", {key(KeyCode::Delete)}},
        {"\x1b[2;5~", {key(KeyCode::Insert)}},
        {"\x1b[7^", {key(KeyCode::Home)}},
    });
}

TEST(KeyDecoderSequences, AnyOtherSequenceIsOneOtherKeyAndLeaksNoCharacters) {
    const Key other = key(KeyCode::Other);
    expectCases({
        {"\x1b[15~a", {other, ch('a')}},   // F5
        {"\x1b[A\x1b[B", {other, other}},  // Up, Down
        {"\x1bOP", {other}},               // F1
        {"\x1b[1;5A", {other}},
        {"\x1b[<0;12;5M", {other}},        // mouse
        {"\x1b[I\x1b[O", {other, other}},  // focus in, out
        {"\x1b[?1;2c", {other}},
        {"\x1b[2;5D", {other}},
        {"\x1b[1;5;7~", {other}},
        {"\x1b[2 q", {other}},
        {"\x1b[200~12\x1b[201~", {ch('1'), ch('2')}},        // paste markers give nothing
        {"\x1b[" + std::string(40, '1') + "~a", {ch('a')}},  // too long: ignored
    });
}

TEST(KeyDecoderSequences, EscapeAloneOrBeforeSomethingElse) {
    const Key escape = key(KeyCode::Escape);
    expectCases({
        {"\x1b", {escape}},
        {"\x1b\x1b", {escape, escape}},
        {"\x1b\x1b[D", {escape, key(KeyCode::Left)}},
        {"\x1b\r", {escape, key(KeyCode::Enter)}},
        // unfinished at the quiet time: dropped
        {"\x1b[", {}},
        {"\x1b[1;5", {}},
        {"\x1bO", {}},
        // a byte that cannot be part of a sequence ends it and counts itself
        {"\x1b[1\x03", {key(KeyCode::CtrlC)}},
        {"\x1b[1\x1b[C", {key(KeyCode::Right)}},
        {"\x1bO\r", {key(KeyCode::Enter)}},
    });
}

// Alt+key comes as ESC and the key in one burst: a key that types nothing.
TEST(KeyDecoderSequences, AltWithACharacterTypesNothing) {
    const Key other = key(KeyCode::Other);
    expectCases({
        {"\x1bx", {other}},
        {"\x1b"
         "5\x1b ",
         {other, other}},
        {"\x1b~a", {other, ch('a')}},
        {"\x1b\xc4\x9b", {other}},  // Alt+ě
        {"\x1b\xc4"
         "a",
         {ch('a')}},  // cut short: dropped like any broken character
        {"\x1b\x1bx", {key(KeyCode::Escape), other}},
    });
}

// The old mouse report, ESC [ M and three bytes of 32 plus a value each,
// which some terminals send unasked.
TEST(KeyDecoderSequences, OldMouseReportTypesNothing) {
    const Key other = key(KeyCode::Other);
    expectCases({
        {"\x1b[M !!", {other}},
        {"\x1b[M#\xff\x80"
         "a",
         {other, ch('a')}},
        {"\x1b[M 5", {}},  // unfinished at the quiet time: dropped
        {"\x1b[M \x03", {key(KeyCode::CtrlC)}},
        {"\x1b[2M", {other}},  // with a parameter, an ordinary sequence
    });
}

TEST(KeyDecoderUtf8, ConvertsToTheCodePage) {
    std::vector<Key> zlut;
    for (char c : "Žluť"_cp) zlut.push_back(Key::character(static_cast<std::uint8_t>(c)));
    expectCases({
        {"ě", {Key::character(0xD8)}},
        {"░", {Key::character(0xB0)}},
        {"Žluť", zlut},
        {"\xc2\xa0", {Key::character(0xFF)}},  // no-break space
        {"€", {key(KeyCode::Unmappable)}},
        {"😀a", {key(KeyCode::Unmappable), ch('a')}},
    });
}

TEST(KeyDecoderSingleByte, TypedBytesAreLookedUpInTheTerminalsTable) {
    std::array<std::uint8_t, 128> table{};
    table[0xEC - 0x80] = 0xD8;  // ISO-8859-2's ě
    KeyDecoder decoder(table);
    EXPECT_EQ(decode(decoder, "a\xEC\xC3\xA1\r"),
              (std::vector<Key>{ch('a'), Key::character(0xD8), key(KeyCode::Unmappable), key(KeyCode::Unmappable),
                                key(KeyCode::Enter)}));
}

TEST(KeyDecoderUtf8, DropsInvalidForms) {
    expectCases({
        {"\x80\xbf"
         "a",
         {ch('a')}},                   // stray continuation bytes
        {"\xc0\xaf\xe0\x80\xaf", {}},  // overlong
        {"\xed\xa0\x80", {}},          // surrogate
        {"\xf4\x90\x80\x80", {}},      // beyond U+10FFFF
        {"\xf8\xfe\xff", {}},
        {"\xc4"
         "a",
         {ch('a')}},  // cut short by a new character
        {"\xe2\x82\x1b[D", {key(KeyCode::Left)}},
        {"\xc4", {}},  // unfinished at the quiet time
    });
}

// Each known form fed byte by byte: nothing comes out and the decoder waits
// until the last byte, which completes exactly one key.
TEST(KeyDecoderSplitInput, SequencesAndCharactersCompleteOnlyAtTheirLastByte) {
    const std::vector<Case> cases = {
        {"\x1b[D", {key(KeyCode::Left)}},       {"\x1bOc", {key(KeyCode::CtrlRight)}},
        {"\x1b[1;5F", {key(KeyCode::CtrlEnd)}}, {"\x1b[8^", {key(KeyCode::CtrlEnd)}},
        {"\x1b[3~", {key(KeyCode::Delete)}},    {"\x1b[15~", {key(KeyCode::Other)}},
        {"\x1b[M !!", {key(KeyCode::Other)}},   {"\x1b\xc4\x9b", {key(KeyCode::Other)}},
        {"ě", {Key::character(0xD8)}},          {"€", {key(KeyCode::Unmappable)}},
    };
    for (const Case& c : cases) {
        KeyDecoder decoder;
        for (std::size_t i = 0; i + 1 < c.bytes.size(); ++i) {
            EXPECT_TRUE(decode(decoder, c.bytes.substr(i, 1)).empty());
            EXPECT_TRUE(decoder.pending()) << ::testing::PrintToString(c.bytes) << " after " << i + 1;
        }
        EXPECT_EQ(decode(decoder, c.bytes.substr(c.bytes.size() - 1)), c.keys);
        EXPECT_FALSE(decoder.pending());
    }
}

TEST(KeyDecoderSplitInput, LoneEscapeWaitsForTheQuietTime) {
    KeyDecoder decoder;
    EXPECT_FALSE(decoder.pending());
    EXPECT_TRUE(decode(decoder, "\x1b").empty());
    EXPECT_TRUE(decoder.pending());
    std::deque<Key> keys;
    decoder.timeout(keys);
    EXPECT_EQ(keys, std::deque<Key>{key(KeyCode::Escape)});
    EXPECT_FALSE(decoder.pending());
    // The decoder starts afresh behind it.
    EXPECT_EQ(decode(decoder, "[D"), (std::vector<Key>{ch('['), ch('D')}));
    // A quiet time with nothing under way gives nothing.
    keys.clear();
    decoder.timeout(keys);
    EXPECT_TRUE(keys.empty());
}

}  // namespace
