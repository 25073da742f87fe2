// The save and load screens over a scripted terminal and a real folder: the
// typed name, the file afterwards, the state afterwards and the whole screen
// at the closing wait, on success and on the failure paths.
#include "files/file_name.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "game/actions.h"
#include "savegame/saved_game.h"
#include "support/expected_screen.h"
#include "support/game_harness.h"
#include "support/game_state_text.h"
#include "support/saved_game_line.h"
#include "support/temp_folder.h"

namespace {

using state::GameState;
using terminal::kBrightWhite;
using terminal::kLightMagenta;
using testing_support::ExpectedScreen;
using testing_support::keys;
using testing_support::readWhole;
using testing_support::savedGameLine;
using testing_support::startState;
using testing_support::writeWhole;

constexpr const char* kSaveTitle = " RIDIZA ESTRANZO SIMULÁTOR - menu uložit";
constexpr const char* kLoadTitle = " RIDIZA ESTRANZO SIMULÁTOR - menu otevřít";
constexpr const char* kPrompt = " Zadejte jméno souboru:";
constexpr const char* kPressKey = " Stiskněte nějakou klávesu...";

GameState playedGame() {
    GameState s = startState();
    s.rings = 1;
    s.caravanPlaces = 8;
    s.draftHorses = 4;
    s.artists = 3;
    s.staffCount = 3;
    s.capital = 12345678;
    s.municipality = std::string(state::kTown);
    s.wagesPerTurn = 300;
    s.menuChoice = 8;
    return s;
}

// Each test runs in a fresh folder, as the folder the game was started in.
class CommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        startedIn_ = std::filesystem::current_path();
        std::filesystem::current_path(folder.path());
    }
    void TearDown() override { std::filesystem::current_path(startedIn_); }

    // The action as the main menu runs it (13 on 1 left by its prompt), with
    // the name typed and Enter, then one key for the closing wait.
    void run(void (*action)(game::Game&), const std::string& typedName, const GameState& before) {
        harness = std::make_unique<testing_support::GameHarness>(keys(typedName + "\r") + keys("x"));
        harness->game.state = before;
        harness->open(kLightMagenta);
        action(harness->game);
        // The command ended at its closing wait, and the key that ended it waits
        // for the main menu's prompt.
        EXPECT_TRUE(harness->terminal.scriptDone());
        EXPECT_EQ(harness->console.typeAhead(), std::deque<terminal::Key>{terminal::Key::character('x')});
    }

    // The screen of a command: title, prompt with the name, the lines below it
    // in 13 on 1, an empty row and the press-key line; the cursor below that.
    void expectScreen(const char* title, const std::string& typedName, std::initializer_list<const char*> lines) {
        ExpectedScreen expected(kLightMagenta, terminal::kBlue);
        expected.put(2, 1, title, kBrightWhite);
        expected.put(4, 1, std::string(kPrompt) + typedName, kLightMagenta);
        int row = 5;
        for (const char* line : lines) expected.put(row++, 1, line, kLightMagenta);
        expected.put(row + 1, 1, kPressKey, kBrightWhite);
        const terminal::TextScreen& screen = harness->last();
        expected.expectMatches(screen);
        EXPECT_EQ(screen.cursorRow(), row + 2);
        EXPECT_EQ(screen.cursorColumn(), 1);
        EXPECT_EQ(screen.foreground(), kBrightWhite);
    }

    void expectSaveFailed(const std::string& typedName) {
        expectScreen(kSaveTitle, typedName,
                     {" Chyba při ukládání! Pozice není správně uložena!",
                      " Doporučení: Zkuste znovu vyvolat příkaz 'Uložit'",
                      "             a zadejte jiný název souboru."});
    }
    void expectLoadFailed(const std::string& typedName) {
        expectScreen(kLoadTitle, typedName,
                     {" Chyba při otevírání! Pozice není správně otevřena!", " Doporučení: restartujte program."});
    }

    testing_support::TempFolder folder;
    std::unique_ptr<testing_support::GameHarness> harness;

private:
    std::filesystem::path startedIn_;
};

using SaveCommand = CommandTest;
using LoadCommand = CommandTest;

TEST_F(SaveCommand, WritesTheLineUnderTheTypedNameAsItStands) {
    run(game::saveGame, "hra", playedGame());
    expectScreen(kSaveTitle, "hra", {" Vaše pozice byla úspěšně uložena."});
    EXPECT_EQ(harness->game.state, playedGame());
    EXPECT_EQ(readWhole("hra"), savedGameLine({.rings = "1",
                                               .caravanPlaces = "8",
                                               .draftHorses = "4",
                                               .artists = "3",
                                               .staffCount = "3",
                                               .capital = "1.234568E+07",
                                               .municipality = "\"m\xD8sto\"",
                                               .wagesPerTurn = "300"}));
    EXPECT_EQ(folder.names(), std::set<std::string>{"hra"});
}

// On Windows a name is a file of the start folder (no folder part, below).
TEST_F(SaveCommand, NameIsAPathRelativeToTheStartFolderWithoutExtension) {
#ifdef _WIN32
    const std::string typed = " Město.SAV";
#else
    std::filesystem::create_directory("hry");
    const std::string typed = " hry/Město.SAV";
#endif
    run(game::saveGame, typed + "  ", startState());
    expectScreen(kSaveTitle, typed, {" Vaše pozice byla úspěšně uložena."});
    EXPECT_EQ(readWhole(typed.substr(1)), savegame::writeSavedGame(startState()));
}

#ifdef _WIN32
// Names Windows cannot hold fail before any file is touched, also the
// devices (a save to CON would write into the console).
TEST_F(SaveCommand, NamesWindowsCannotHoldTakeTheFailurePath) {
    std::filesystem::create_directory("hry");
    for (const char* name :
         {"hry/hra", "hry\\hra", "C:hra", "hra.", "\"hra \"", "con", "NUL.txt", "com1", "CONOUT$", "a*b", "a?b"}) {
        SCOPED_TRACE(name);
        run(game::saveGame, name, playedGame());
        expectSaveFailed(name);
        run(game::loadGame, name, playedGame());
        expectLoadFailed(name);
        EXPECT_EQ(harness->game.state, playedGame());
    }
    EXPECT_EQ(folder.names(), std::set<std::string>{"hry"});
    EXPECT_TRUE(std::filesystem::is_empty("hry"));
}
#endif

TEST_F(SaveCommand, ReplacesAnOldGameCompletely) {
    writeWhole("hra", savedGameLine({.municipality = "\"a very long old place name indeed\""}) + "second line\r\n");
    run(game::saveGame, "hra", playedGame());
    EXPECT_EQ(readWhole("hra"), savegame::writeSavedGame(playedGame()));
}

TEST_F(SaveCommand, FailurePaths) {
    writeWhole("file", "not a folder");
    std::filesystem::create_directory("folder");
    for (const char* name : {"", "   ", "missing/hra", "file/hra", "folder"}) {
        SCOPED_TRACE(name);
        run(game::saveGame, name, playedGame());
        const std::string shown = std::string(name).find_first_not_of(' ') == std::string::npos ? "" : name;
        expectSaveFailed(shown);
        EXPECT_EQ(harness->game.state, playedGame());
    }
    EXPECT_EQ(readWhole("file"), "not a folder");
    EXPECT_TRUE(std::filesystem::is_empty("folder"));
    EXPECT_EQ(folder.names(), (std::set<std::string>{"file", "folder"}));

    // Nothing of the failures stays behind: the next save succeeds.
    run(game::saveGame, "hra", playedGame());
    expectScreen(kSaveTitle, "hra", {" Vaše pozice byla úspěšně uložena."});
}

TEST_F(LoadCommand, TakesTheTwelveFieldsAndKeepsWagesAndChoice) {
    writeWhole("hra", savegame::writeSavedGame(playedGame()));
    GameState before = startState();
    before.artistWage = 111;
    before.trainerWage = 88;
    before.driverWage = 55;
    before.menuChoice = 9;
    run(game::loadGame, "hra", before);
    expectScreen(kLoadTitle, "hra", {" Vaše pozice byla úspěšně otevřena."});

    GameState expected = playedGame();
    expected.capital = 12345680;  // seven digits in the file
    expected.artistWage = 111;
    expected.trainerWage = 88;
    expected.driverWage = 55;
    expected.menuChoice = 9;
    EXPECT_EQ(harness->game.state, expected);
}

TEST_F(LoadCommand, LoadsGamesThatBreakTheRulesAsTheyStand) {
    writeWhole("hra", savedGameLine({.rings = "-1",
                                     .tents = "0.5",
                                     .caravanPlaces = "3",
                                     .staffCount = "99",
                                     .capital = "-250",
                                     .municipality = "Praha",
                                     .wagesPerTurn = "12.5"}));
    run(game::loadGame, "hra", startState());
    expectScreen(kLoadTitle, "hra", {" Vaše pozice byla úspěšně otevřena."});
    EXPECT_EQ(harness->game.state.rings, -1);
    EXPECT_EQ(harness->game.state.tents, 0.5f);
    EXPECT_EQ(harness->game.state.staffCount, 99);
    EXPECT_EQ(harness->game.state.capital, -250);
    EXPECT_EQ(harness->game.state.municipality, "Praha");
    EXPECT_EQ(harness->game.state.wagesPerTurn, 12.5);
}

// A failed load leaves the running game exactly as it was, however far the
// file could be read.
TEST_F(LoadCommand, FailurePathsLeaveTheGameAsItWas) {
    writeWhole("empty", "");
    writeWhole("after-ten", "1,1,8,2,4,3,2,2,7,99");
    writeWhole("horses", savedGameLine({.rings = "1",
                                        .tents = "1",
                                        .caravanPlaces = "8",
                                        .trainedHorses = "2",
                                        .draftHorses = "40000",
                                        .artists = "3",
                                        .trainers = "2",
                                        .drivers = "2",
                                        .staffCount = "7",
                                        .capital = "99",
                                        .municipality = "\"x\"",
                                        .wagesPerTurn = "1"}));
    writeWhole("ctrl-z", "1,1,8,2,4,3,\x1A"
                         "2,2,7,99,\"x\",1\r\n");
    std::filesystem::create_directory("folder");
    std::vector<std::string> names = {"", "  ", "missing", "empty", "after-ten", "horses", "ctrl-z", "folder"};
#ifndef _WIN32
    ASSERT_EQ(::mkfifo("pipe", 0644), 0);
    names.push_back("pipe");
#endif
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        run(game::loadGame, name, playedGame());
        const std::string shown = name.find_first_not_of(' ') == std::string::npos ? "" : name;
        expectLoadFailed(shown);
        EXPECT_EQ(harness->game.state, playedGame());
    }

    // The failures left no file open: a correct file loads next.
    writeWhole("hra", savegame::writeSavedGame(startState()));
    run(game::loadGame, "hra", playedGame());
    expectScreen(kLoadTitle, "hra", {" Vaše pozice byla úspěšně otevřena."});
    GameState expected = startState();
    expected.menuChoice = 8;
    EXPECT_EQ(harness->game.state, expected);
}

TEST_F(LoadCommand, ReadsBackWhatASaveWrote) {
    GameState odd = playedGame();
    odd.capital = -0.5f;
    odd.trainers = 2.0f / 3.0f;
    odd.wagesPerTurn = 719.7900390625;
    odd.municipality = "jinde, daleko";
    run(game::saveGame, "hra", odd);
    run(game::loadGame, "hra", startState());
    GameState expected = odd;
    expected.trainers = 0.6666667f;
    expected.menuChoice = 0;
    EXPECT_EQ(harness->game.state, expected);
}

}  // namespace
