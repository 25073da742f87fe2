// The saved-game line byte for byte, the reader's tables of files in and
// fields out, every place a read can fail, and round trips.
#include "savegame/saved_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "savegame/game_file.h"
#include "support/game_state_text.h"
#include "support/saved_game_line.h"
#include "support/temp_folder.h"

namespace {

using savegame::readSavedGame;
using savegame::writeSavedGame;
using state::GameState;
using testing_support::savedGameLine;
using testing_support::startState;

// The expected wage wherever a file holds a text just past the double range that the writer itself
// produces, with the sign changed for negative wages.
constexpr double kLargestDouble = std::numeric_limits<double>::max();

// The town circus: a ring, a tent, 8 places, 2 trained and 4 draft horses,
// 3 artists, 2 trainers, 2 drivers, 7 employees, 12345.5 Kč, wages 560.
GameState townCircus() {
    // Starting from the new game leaves the fields that the file doesn't hold, such as menuChoice
    // and the three wage rates, at their starting values. Tests that read into startState() can
    // therefore compare the whole state with this one.
    GameState s = startState();
    s.rings = 1;
    s.tents = 1;
    s.caravanPlaces = 8;
    s.trainedHorses = 2;
    s.draftHorses = 4;
    s.artists = 3;
    s.trainers = 2;
    s.drivers = 2;
    s.staffCount = 7;
    // A single holds this value exactly and it has just six digits, so it survives the seven
    // digits that singles are written with.
    s.capital = 12345.5f;
    s.municipality = std::string(state::kTown);
    s.wagesPerTurn = 560;
    return s;
}

// clang-format off
const std::string kTownBytes = {
    0x31, 0x2C, 0x31, 0x2C, 0x38, 0x2C, 0x32, 0x2C, 0x34, 0x2C, 0x33, 0x2C, 0x32, 0x2C,
    0x32, 0x2C, 0x37, 0x2C, 0x31, 0x32, 0x33, 0x34, 0x35, 0x2E, 0x35, 0x2C, 0x22, 0x6D,
    static_cast<char>(0xD8), 0x73, 0x74, 0x6F, 0x22, 0x2C, 0x35, 0x36, 0x30, 0x0D, 0x0A,
};
// clang-format on

const std::string kNewGame = savedGameLine({});

// Twelve different values, so that an item written or read into the wrong
// field shows.
GameState distinctItems() {
    GameState s = startState();
    s.rings = 1;
    s.tents = 2;
    s.caravanPlaces = 12;
    s.trainedHorses = 3;
    s.draftHorses = 5;
    s.artists = 6;
    s.trainers = 7;
    s.drivers = 9;
    s.staffCount = 22;
    s.capital = 12345.5f;
    s.municipality = std::string(state::kTown);
    // A quarter is exact in binary, so the text 560.25 and the double stand for the same value and
    // the round trip can be compared for equality.
    s.wagesPerTurn = 560.25;
    return s;
}

// Written out, not made with savedGameLine: the one line that spells the
// items' order without the helper's list of them.
const std::string kDistinctLine = "1,2,12,3,5,6,7,9,22,12345.5,\"m\xD8sto\",560.25\r\n";

// A state unlike `s` in every field, saved or not, to read into.
GameState unlike(const GameState& s) {
    // Negation changes a number unless it is zero: -0 compares equal to 0, and a field that was
    // never read would go unnoticed. Zero therefore becomes 1. The lambda is generic because the
    // fields are singles and wagesPerTurn is a double.
    const auto other = [](auto v) { return v == 0 ? decltype(v){1} : -v; };
    GameState o = s;
    // Pointers to members let one loop change the fields of one type. A field added to GameState
    // has to join one of these lists or get its own line below, or the tests that rely on a wholly
    // different starting state won't notice when it is mishandled.
    for (float GameState::*f :
         {&GameState::menuChoice, &GameState::rings, &GameState::tents, &GameState::caravanPlaces,
          &GameState::trainedHorses, &GameState::artists, &GameState::trainers, &GameState::drivers,
          &GameState::artistWage, &GameState::trainerWage, &GameState::capital})
        o.*f = other(s.*f);
    // Flipping the lowest bit gives a different value for each sixteen-bit integer: 4 becomes 5, 0
    // becomes 1, and -32768 becomes -32767, where negation would not fit the type. The cast is
    // needed because ^ works on int.
    for (std::int16_t GameState::*f : {&GameState::draftHorses, &GameState::staffCount, &GameState::driverWage})
        o.*f = static_cast<std::int16_t>(s.*f ^ 1);
    o.wagesPerTurn = other(s.wagesPerTurn);
    // Appending a letter makes a different name even when the old one is empty.
    o.municipality = s.municipality + "x";
    return o;
}

// What a load of `saved` into `start` gives: the saved fields, and the rest
// as they were.
GameState loadedInto(const GameState& saved, const GameState& start) {
    // Begins with the whole saved state and then puts back the four fields that the file leaves
    // out. A further unsaved field in GameState would need its own line here, since the tests
    // compare complete states.
    GameState s = saved;
    s.menuChoice = start.menuChoice;
    s.artistWage = start.artistWage;
    s.trainerWage = start.trainerWage;
    s.driverWage = start.driverWage;
    return s;
}

// The new game's line with one item replaced (1-based), without its line end.
std::string withItem(int item, const std::string& text) {
    testing_support::SavedItems items;
    // The item number must lie within kSavedItemOrder, as nothing checks it here; item 1 is at
    // index 0. The text goes into the line exactly as given, so a quoted item 11 has to bring its
    // own quotes, and a text with a comma outside quotes would shift the items after it.
    items.*testing_support::kSavedItemOrder[item - 1] = text;
    return savedGameLine(items, "");
}

// A state the reader starts from that differs from every value in the files,
// so that a field left unread shows.
GameState running() {
    GameState s = townCircus();
    s.capital = -777;
    s.wagesPerTurn = 12.25;
    // This value and the next three belong to fields outside the file. The test of known lines
    // repeats them as the values that must survive a load, so they have to be changed in both
    // places.
    s.artistWage = 101;
    s.trainerWage = 81;
    s.driverWage = 51;
    s.menuChoice = 9;
    return s;
}

// The length follows from the line: nine times "0," make 18 bytes, "50000," 6, the quoted name
// with its comma 10, the last 0 one more and the line end 2, which gives 37. The number also holds
// the helper to account, because kNewGame is built by savedGameLine.
TEST(SavedGameWrite, NewGameIsThe37Bytes) {
    const std::string bytes = writeSavedGame(startState());
    EXPECT_EQ(bytes, kNewGame);
    EXPECT_EQ(bytes.size(), 37u);
}

// The expected bytes are spelled out as numbers, so neither the helper nor the source file's
// encoding has a say in them. The place name's second letter is the single byte 0xD8; in a
// multi-byte encoding the line would be longer than 39.
TEST(SavedGameWrite, TownCircusIsThe39Bytes) {
    const std::string bytes = writeSavedGame(townCircus());
    EXPECT_EQ(bytes, kTownBytes);
    EXPECT_EQ(bytes.size(), 39u);
}

// A swap of two fields changes the line because no two items share a value. With the new game,
// where most items are 0, such a swap would pass.
TEST(SavedGameWrite, EachFieldGoesToItsOwnItem) { EXPECT_EQ(writeSavedGame(distinctItems()), kDistinctLine); }

TEST(SavedGameWrite, NumbersInTheirPrintedDigits) {
    struct Case {
        float capital;
        double wages;
        std::int16_t draftHorses;
        // Names just the items that differ from the new game's line; savedGameLine fills in the
        // others. The capital appears in each case because none of them keeps the starting 50000.
        testing_support::SavedItems items;
    };
    // Singles are printed with seven digits and doubles with up to sixteen. So 12345678 becomes
    // 1.234568E+07, while 1234567.5 rounds to 1234568 and needs no exponent, and 719.7900390625
    // appears in full. A single's exponent is marked E and a double's D, a fraction has no zero
    // before its point, and negative zero prints as plain 0.
    const Case cases[] = {
        {12345678.0f, 0, 0, {.capital = "1.234568E+07"}},
        {1234567.5f, 0, 0, {.capital = "1234568"}},
        {0.5f, 0, 0, {.capital = ".5"}},
        {-250.0f, 0, 0, {.capital = "-250"}},
        {-0.0f, -0.0, 0, {.capital = "0"}},
        {1, 719.7900390625, -32768, {.draftHorses = "-32768", .capital = "1", .wagesPerTurn = "719.7900390625"}},
        {1, 1e20, 32767, {.draftHorses = "32767", .capital = "1", .wagesPerTurn = "1D+20"}},
        // Sixteen digits of the largest double round up past the double range.
        {1, -kLargestDouble, 0, {.capital = "1", .wagesPerTurn = "-1.797693134862316D+308"}},
    };
    for (const Case& c : cases) {
        GameState s = startState();
        s.capital = c.capital;
        s.wagesPerTurn = c.wages;
        s.draftHorses = c.draftHorses;
        EXPECT_EQ(writeSavedGame(s), savedGameLine(c.items));
    }
}

TEST(SavedGameWrite, TextIsWrittenAsItsBytesWithoutEscaping) {
    GameState s = startState();
    // The comma and the line end would split an unquoted item, and 0x1A is the end of file byte.
    // The writer passes them all through; refusing a name that can't be read back is left to
    // saveToFile, which the next test covers.
    s.municipality = "a,b\r\n\x1A";
    EXPECT_EQ(writeSavedGame(s), savedGameLine({.municipality = "\"a,b\r\n\x1A\""}));
}

TEST(SavedGameFile, APlaceNameThatWouldNotReadBackFailsTheSaveAndKeepsTheOldGame) {
    testing_support::TempFolder folder;
    const std::string path = folder / "hra";
    // A good save has to come first, because the refused saves below are judged by whether these
    // bytes are still there.
    ASSERT_TRUE(savegame::saveToFile(path, startState()));
    const std::string old = testing_support::readWhole(path);
    // A double quote in the name would close the text too early on reading, and 0x1A would be
    // taken for the end of the file.
    for (const char* place : {"ve\"snice", "ves\x1Anice"}) {
        GameState s = startState();
        s.municipality = place;
        EXPECT_FALSE(savegame::saveToFile(path, s)) << place;
        EXPECT_EQ(testing_support::readWhole(path), old);
        // The folder must hold nothing but the old game, so a refused save may not leave a
        // temporary file beside it either.
        EXPECT_EQ(folder.names(), std::set<std::string>{"hra"});
    }
    // Other control bytes read back as they were written.
    GameState s = startState();
    s.municipality = "v\x1b[2J\r\n,x";
    ASSERT_TRUE(savegame::saveToFile(path, s));
    GameState loaded = startState();
    ASSERT_TRUE(savegame::loadFromFile(path, loaded));
    EXPECT_EQ(loaded.municipality, s.municipality);
}

TEST(SavedGameRead, KnownLinesGiveTheirStates) {
    const auto newGame = readSavedGame(kNewGame, running());
    ASSERT_TRUE(newGame.state);
    // The saved fields must come from the line and the other four from running(). Since running()
    // has a different capital, place and wages, a reader that skipped one of those would leave a
    // visible difference.
    GameState expected = startState();
    expected.artistWage = 101;
    expected.trainerWage = 81;
    expected.driverWage = 51;
    expected.menuChoice = 9;
    EXPECT_EQ(*newGame.state, expected);

    GameState before = startState();
    before.menuChoice = 3;
    const auto town = readSavedGame(kTownBytes, before);
    ASSERT_TRUE(town.state);
    GameState expectedTown = townCircus();
    expectedTown.menuChoice = 3;
    EXPECT_EQ(*town.state, expectedTown);
    // townCircus() takes its name from state::kTown, so the comparison above would still hold if
    // that constant and the writer's bytes were both wrong. This line pins the name to its literal
    // bytes.
    EXPECT_EQ(town.state->municipality, "m\xD8sto");

    const GameState start = unlike(distinctItems());
    const auto distinct = readSavedGame(kDistinctLine, start);
    ASSERT_TRUE(distinct.state);
    EXPECT_EQ(*distinct.state, loadedInto(distinctItems(), start));
}

// Files that read as the town circus, however their items are laid out.
TEST(SavedGameRead, LayoutsOfTheSameItems) {
    // Each file must give exactly townCircus(). Some of the values need working out: &O1 and &10
    // are octal, so &10 is 8; .4D1 is 4; 5.6D+2 is 560; and 4.5 draft horses go to the even
    // neighbour 4. In "1 1,8" the blank separates two items, so that line has one comma less and
    // still holds twelve. What follows the twelfth item is not looked at.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"one item per line", "1\r\n1\r\n8\r\n2\r\n4\r\n3\r\n2\r\n2\r\n7\r\n12345.5\r\n\"m\xD8sto\"\r\n560\r\n"},
        {"blanks around items", "  1 ,1,  8  ,2,4 ,3,2,2,7,12345.5,  \"m\xD8sto\"  ,  560  \r\n"},
        {"no line end, nothing after", "1,1,8,2,4,3,2,2,7,12345.5,\"m\xD8sto\",560"},
        {"text without quotes", "1,1,8,2,4,3,2,2,7,12345.5,m\xD8sto,560\r\n"},
        {"unquoted text loses line feeds and trailing blanks", "1,1,8,2,4,3,2,2,7,12345.5,m\xD8\ns\nto   ,560\r\n"},
        {"lines ended by a line feed alone", "1\n1\n8\n2\n4\n3\n2\n2\n7\n12345.5\n\"m\xD8sto\"\n560\n"},
        {"text and lines after the twelfth item", "1,1,8,2,4,3,2,2,7,12345.5,\"m\xD8sto\",560,99,\"x\"\r\nmore\r\n"},
        {"rest of a number item ignored", "1abc,1,8,2,4x5,3,2,2,7,12345.5#,\"m\xD8sto\",560!\r\n"},
        {"a blank ends a number item", "1 1,8,2,4,3,2,2,7,12345.5,\"m\xD8sto\",560\r\n"},
        {"end of file byte after the last item", "1,1,8,2,4,3,2,2,7,12345.5,\"m\xD8sto\",560\x1A garbage"},
        {"type marks that fit", "1!,1#,8%,2&,4%,3,2,2,7%,12345.5!,\"m\xD8sto\",560#\r\n"},
        {"other bases and exponents", "&H1,&O1,&10,2E0,.4D1,3,2,2,7,1.23455e4,\"m\xD8sto\",5.6D+2\r\n"},
        {"halves to even in the integers", "1,1,8,2,4.5,3,2,2,7,12345.5,\"m\xD8sto\",560\r\n"},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const auto result = readSavedGame(bytes, startState());
        ASSERT_TRUE(result.state) << "failed at item " << result.failedItem;
        EXPECT_EQ(*result.state, townCircus());
    }
}

TEST(SavedGameRead, ItemValuesIntoTheirFields) {
    struct Case {
        int item;
        const char* text;
        // The fields have different types, so a case carries a check instead of an expected value.
        // The lambdas in the table capture nothing and therefore convert to this plain function
        // pointer.
        void (*check)(const GameState&);
    };
    // Text without a usable number reads as 0, and running() has one ring, so the 0 must come from
    // the file. The two cases of 0.1 show that each item is rounded to its own type: 0.1f and 0.1
    // are different values. Integers round halves to even, 2.5 to 2 and 3.5 to 4, and the range
    // applies after rounding: -32768.5 goes to -32768 and fits. &HFFFF is taken as sixteen bits,
    // hence -1.
    const Case cases[] = {
        {1, "abc", [](const GameState& s) { EXPECT_EQ(s.rings, 0); }},
        {1, "12abc", [](const GameState& s) { EXPECT_EQ(s.rings, 12); }},
        {1, "", [](const GameState& s) { EXPECT_EQ(s.rings, 0); }},
        {1, "-", [](const GameState& s) { EXPECT_EQ(s.rings, 0); }},
        {1, "0.1", [](const GameState& s) { EXPECT_EQ(s.rings, 0.1f); }},
        {12, "0.1", [](const GameState& s) { EXPECT_EQ(s.wagesPerTurn, 0.1); }},
        {12, "1D+300", [](const GameState& s) { EXPECT_EQ(s.wagesPerTurn, 1e300); }},
        // What the writer makes of the largest doubles is read as the largest.
        {12, "1.797693134862316D+308", [](const GameState& s) { EXPECT_EQ(s.wagesPerTurn, kLargestDouble); }},
        {12, "-17976931348623160D292", [](const GameState& s) { EXPECT_EQ(s.wagesPerTurn, -kLargestDouble); }},
        {10, "1.234568E+07", [](const GameState& s) { EXPECT_EQ(s.capital, 12345680.0f); }},
        {10, "3.4028235E+38", [](const GameState& s) { EXPECT_EQ(s.capital, 3.4028235e38f); }},
        {10, "1E-50", [](const GameState& s) { EXPECT_EQ(s.capital, 0); }},
        {10, "-250", [](const GameState& s) { EXPECT_EQ(s.capital, -250); }},
        {5, "2.5", [](const GameState& s) { EXPECT_EQ(s.draftHorses, 2); }},
        {5, "3.5", [](const GameState& s) { EXPECT_EQ(s.draftHorses, 4); }},
        {5, "-2.5", [](const GameState& s) { EXPECT_EQ(s.draftHorses, -2); }},
        {5, "32767.4", [](const GameState& s) { EXPECT_EQ(s.draftHorses, 32767); }},
        {5, "-32768.5", [](const GameState& s) { EXPECT_EQ(s.draftHorses, -32768); }},
        {9, "&HFFFF", [](const GameState& s) { EXPECT_EQ(s.staffCount, -1); }},
        {11, "\"\"", [](const GameState& s) { EXPECT_EQ(s.municipality, ""); }},
        {11, "\"a,b\r\nc\"", [](const GameState& s) { EXPECT_EQ(s.municipality, "a,b\r\nc"); }},
        {11, "  \"  x  \"  ", [](const GameState& s) { EXPECT_EQ(s.municipality, "  x  "); }},
        {11, "  x  y  ", [](const GameState& s) { EXPECT_EQ(s.municipality, "x  y"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " " << c.text);
        const auto result = readSavedGame(withItem(c.item, c.text) + "\r\n", running());
        ASSERT_TRUE(result.state) << "failed at item " << result.failedItem;
        c.check(*result.state);
    }
}

TEST(SavedGameRead, QuotedTextWithoutClosingQuoteRunsToTheEnd) {
    // The text swallows the comma, the 0 and the line end behind it, and the end of the file
    // completes item 11. The item that is missing is therefore the twelfth, and the failure is
    // reported there, not at the text with the open quote.
    const auto result = readSavedGame("0,0,0,0,0,0,0,0,0,50000,\"vesnice,0\r\n", running());
    EXPECT_FALSE(result.state);
    EXPECT_EQ(result.failedItem, 12);
}

// Every place a read fails, and the item it fails at. Nothing is stored:
// the result carries no state at all.
TEST(SavedGameRead, FailsExactlyWhereTheFileEndsOrAnItemDoesNotFit) {
    // Zeros give a value that fits the field, so the length alone can make this item fail.
    const std::string longDigits(savegame::kMaxItemBytes + 1, '0');
    // The number in each entry is the item, counted from 1, at which reading must stop. The range
    // cases sit close to values that load elsewhere: 32767.5 is a tie that goes to the even 32768
    // and fails, while 32767.4 loads. The wage text ending in 3161 is larger than the writer's
    // 1.797693134862316D+308 by one unit in the seventeenth digit, so it is refused where the
    // writer's own text is accepted.
    const std::vector<std::tuple<const char*, std::string, int>> files = {
        {"empty file", "", 1},
        {"only blanks", "     ", 1},
        {"end of file byte first", "\x1A" + kNewGame, 1},
        {"ends after item 10", "0,0,0,0,0,0,0,0,0,50000", 11},
        {"ends after item 10 and its comma", "0,0,0,0,0,0,0,0,0,50000,  ", 11},
        {"ends after item 11", "0,0,0,0,0,0,0,0,0,50000,\"vesnice\"", 12},
        {"ends after item 11 and a line end", "0,0,0,0,0,0,0,0,0,50000,\"vesnice\"\r\n", 12},
        {"end of file byte after item 6",
         "0,0,0,0,0,0,\x1A"
         "0,0,0,50000,\"vesnice\",0\r\n",
         7},
        {"end of file byte right behind item 6", "0,0,0,0,0,0\x1A,0,0,0,50000,\"vesnice\",0\r\n", 7},
        {"draft horses 40000", withItem(5, "40000"), 5},
        {"draft horses round to 32768", withItem(5, "32767.5"), 5},
        {"draft horses -32769", withItem(5, "-32769"), 5},
        {"staff count beyond every range", withItem(9, "1E+40"), 9},
        {"capital beyond the single range", withItem(10, "1E+39"), 10},
        {"trainers beyond the single range", withItem(7, "-3.5E+38"), 7},
        {"wages beyond the double range", withItem(12, "1D+309"), 12},
        {"wages just beyond what the writer writes", withItem(12, "-1.7976931348623161D+308"), 12},
        {"type mark on a fraction", withItem(1, "1.5%"), 1},
        {"type mark on too large a number", withItem(9, "40000%"), 9},
        {"long type mark on an exponent", withItem(12, "1E3&"), 12},
        {"number item too long", withItem(3, longDigits), 3},
        {"quoted text too long", withItem(11, "\"" + std::string(savegame::kMaxItemBytes + 1, 'x') + "\""), 11},
        {"unquoted text too long", withItem(11, std::string(savegame::kMaxItemBytes + 1, 'x')), 11},
    };
    for (const auto& [name, bytes, item] : files) {
        SCOPED_TRACE(name);
        const auto result = readSavedGame(bytes, running());
        EXPECT_FALSE(result.state);
        EXPECT_EQ(result.failedItem, item);
    }
}

TEST(SavedGameRead, ItemsUpToTheLimitAreRead) {
    // The item is exactly as long as the limit, and the one digit that counts is its last byte. A
    // reader that dropped that byte would return 0 instead of 7.
    const std::string digits = std::string(savegame::kMaxItemBytes - 1, '0') + "7";
    const auto number = readSavedGame(withItem(3, digits), running());
    ASSERT_TRUE(number.state);
    EXPECT_EQ(number.state->caravanPlaces, 7);

    // The limit counts the text without its quotes: this item takes kMaxItemBytes + 2 bytes in the
    // file and must still load.
    const std::string text(savegame::kMaxItemBytes, 'x');
    const auto quoted = readSavedGame(withItem(11, "\"" + text + "\""), running());
    ASSERT_TRUE(quoted.state);
    EXPECT_EQ(quoted.state->municipality, text);
}

// A source that hands out its bytes a few at a time and may fail at the end.
class TrickleSource : public savegame::ByteSource {
public:
    // The source keeps its own copy of the bytes. The piece must be greater than zero, since a
    // read of 0 bytes means the end of the data and would cut the file short.
    TrickleSource(std::string bytes, std::size_t piece, bool failAtEnd)
        : bytes_(std::move(bytes)), piece_(piece), failAtEnd_(failAtEnd) {}
    // Returns how many bytes were put into the buffer, 0 at the end of the data, or nullopt for a
    // read error. The end is tested before copying, so an error comes only after the last byte has
    // been handed out, and further calls repeat the same answer.
    std::optional<std::size_t> read(std::span<char> buffer) override {
        if (at_ == bytes_.size()) {
            if (failAtEnd_) return std::nullopt;
            return 0;
        }
        // The copy is limited by the piece, by the buffer and, inside std::string::copy, by the
        // bytes that are left. With 39 bytes, a piece of 7 and a large enough buffer, five reads
        // give 7 bytes and the sixth gives 4.
        const std::size_t n = bytes_.copy(buffer.data(), std::min(piece_, buffer.size()), at_);
        at_ += n;
        return n;
    }

private:
    std::string bytes_;
    std::size_t piece_;
    bool failAtEnd_;
    std::size_t at_ = 0;
};

TEST(SavedGameRead, ReadsAcrossPiecesOfTheSource) {
    // Far more blanks than one buffer holds, in front of every item.
    std::string spread;
    // Each of the eleven commas grows to 10001 bytes, so the 39 bytes become 110039. This works
    // because the place name has no comma; one inside the quotes would get blanks too and change
    // the name.
    for (char ch : kTownBytes)
        spread += (ch == ',' ? std::string(5000, ' ') + "," + std::string(5000, ' ') : std::string(1, ch));
    // Pieces of one byte put a break between any two neighbouring bytes, also within a number and
    // between the carriage return and the line feed. Pieces of 7 break at uneven places, and
    // 100000 leaves the size of each read to the reader's buffer.
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{100000}}) {
        SCOPED_TRACE(piece);
        TrickleSource source(spread, piece, false);
        const auto result = readSavedGame(source, startState());
        ASSERT_TRUE(result.state) << "failed at item " << result.failedItem;
        EXPECT_EQ(*result.state, townCircus());
    }
}

TEST(SavedGameRead, AReadErrorFailsTheItemItCuts) {
    // The line has no line end, so after "56" the reader can't know whether more digits were to
    // follow, as in 560. A plain end of file there would complete the item, but an error must fail
    // it, or a wrong wage would be loaded.
    TrickleSource cut(withItem(12, "56"), 3, true);
    const auto result = readSavedGame(cut, running());
    EXPECT_FALSE(result.state);
    EXPECT_EQ(result.failedItem, 12);

    // An error behind the twelfth item, which is already complete, is never reached.
    TrickleSource after(kNewGame, 3, true);
    EXPECT_TRUE(readSavedGame(after, running()).state);
}

// What a save killed at any step leaves at the start of the file (the table
// tests/files/posix_save_kill_points_test.cpp prints): the reader stops behind
// the twelfth item's line end, so each is the old game or the new one whole.
TEST(SavedGameRead, WhatAKilledSaveLeavesIsTheOldGameOrTheNewOne) {
    const std::string shortLine = kNewGame;
    const std::string longLine = "1,1,8,2,4,3,2,2,7,12345.5,\"a much longer old place name\",560\r\n";
    // The long line has 62 bytes and the short one 37, so the tail is 25 bytes. The old game must
    // be the longer one: its tail is what stays behind when the shorter line is written over its
    // start.
    const std::string longTail = longLine.substr(shortLine.size());
    const struct {
        const char* what;
        std::string bytes;
        // A reference to shortLine or longLine, both of which outlive the table. It names the game
        // that the bytes must read as.
        const std::string& line;
    } cases[] = {
        {"the old game", longLine, longLine},
        {"the new game", shortLine, shortLine},
        {"the new game, old bytes behind", shortLine + longTail, shortLine},
        {"the old game, zero bytes behind", shortLine + std::string(longTail.size(), '\0'), shortLine},
        {"the old game, the new line's tail behind", shortLine + longTail, shortLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The intact line is read into the same starting state as the leftover bytes, so the two
        // results can be compared whole, unsaved fields included.
        const auto whole = readSavedGame(c.line, running());
        const auto left = readSavedGame(c.bytes, running());
        ASSERT_TRUE(whole.state);
        ASSERT_TRUE(left.state) << "failed at item " << left.failedItem;
        EXPECT_EQ(*left.state, *whole.state);
    }
}

TEST(SavedGameRoundTrip, WrittenStatesReadBackAsTheyWere) {
    std::vector<GameState> states = {startState(), townCircus(), distinctItems()};
    // Takes the fields to awkward values: both ends of the sixteen-bit range, a negative and a
    // fractional count, very small singles, and a name with a comma, a line end and bytes above
    // 0x7F. The singles have at most seven digits, so they come back exactly; 2/3 comes back from
    // its sixteen digits.
    GameState odd = townCircus();
    odd.rings = -1;
    odd.caravanPlaces = 2.5f;
    odd.trainedHorses = 0.0001234f;
    odd.draftHorses = -32768;
    odd.staffCount = 32767;
    odd.capital = -1.234567e-20f;
    odd.wagesPerTurn = 2.0 / 3.0;
    odd.municipality = "long name, with comma\r\nand line end \xB0\xB2";
    states.push_back(odd);
    // The writer's sixteen digits for these two lie past the double range, so the round trip works
    // only because the reader maps that text back to the largest double.
    for (double wages : {kLargestDouble, -kLargestDouble}) {
        GameState largest = townCircus();
        largest.wagesPerTurn = wages;
        states.push_back(largest);
    }
    for (const GameState& s : states) {
        // Read into a state unlike the written one, so a field left unread shows.
        const GameState start = unlike(s);
        const auto result = readSavedGame(writeSavedGame(s), start);
        ASSERT_TRUE(result.state) << "failed at item " << result.failedItem;
        EXPECT_EQ(*result.state, loadedInto(s, start));
    }
}

// Shows the loss that the round trips above avoid by their choice of values. A single holds
// 12345678 exactly, but it is written as 1.234568E+07 and comes back as 12345680, two more. For
// 2/3 the seven digits .6666667 are enough to find the same single again.
TEST(SavedGameRoundTrip, SingleFieldsKeepSevenDigits) {
    GameState s = startState();
    s.capital = 12345678;
    s.trainers = 2.0f / 3.0f;
    const auto result = readSavedGame(writeSavedGame(s), s);
    ASSERT_TRUE(result.state);
    EXPECT_EQ(result.state->capital, 12345680.0f);
    EXPECT_EQ(result.state->trainers, 0.6666667f);
}

}  // namespace
