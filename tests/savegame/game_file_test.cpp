// The save and load commands' file work: why each failed reaches the caller,
// the file layer's reason or the format's item, and a failed load leaves the
// state as it was.
#include "savegame/game_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "savegame/saved_game.h"
#include "support/game_state_text.h"
#include "support/temp_folder.h"

namespace {

using files::Failure;
using state::GameState;
using testing_support::startState;
using testing_support::TempFolder;
using testing_support::writeWhole;

// An outcome names one of two causes: a file failure with failedItem 0, or Failure::None with the
// number of the item that the format could not write.
TEST(GameFile, ASaveThatFailsSaysWhy) {
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "folder");
    const struct {
        const char* what;
        std::string path;
        Failure file;
    } cases[] = {
        {"no such folder", folder / "missing/hra", Failure::NotFound},
        {"a folder", folder / "folder", Failure::NotAFile},
        {"no name", "", Failure::BadName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const savegame::Outcome saved = savegame::saveToFile(c.path, startState());
        EXPECT_FALSE(saved);
        EXPECT_EQ(saved.file, c.file) << files::nameOf(saved.file);
        EXPECT_EQ(saved.failedItem, 0);
    }
    GameState odd = startState();
    // The quotation mark inside the text is what the format refuses, and the place is item 11. The
    // path is good, as the last save to the same name shows.
    odd.municipality = "ve\"snice";
    const savegame::Outcome saved = savegame::saveToFile(folder / "hra", odd);
    EXPECT_EQ(saved.file, Failure::None);
    EXPECT_EQ(saved.failedItem, 11);
    EXPECT_TRUE(savegame::saveToFile(folder / "hra", startState()));
}

TEST(GameFile, ALoadThatFailsSaysWhyAndLeavesTheState) {
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "folder");
    // Six items and then the end, so reading fails at the seventh.
    writeWhole(folder / "cut", "1,1,8,2,4,3");
    // Made different from the starting state, so that a failed load which reset or partly filled
    // the state would show in the comparison.
    GameState played = startState();
    played.rings = 1;
    played.capital = 1234;
    const struct {
        const char* what;
        std::string path;
        Failure file;
        int failedItem;
    } cases[] = {
        {"no such file", folder / "missing", Failure::NotFound, 0},
        {"a folder", folder / "folder", Failure::NotAFile, 0},
        {"a line cut short", folder / "cut", Failure::None, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps one load from affecting the next.
        GameState state = played;
        const savegame::Outcome loaded = savegame::loadFromFile(c.path, state);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(loaded.file, c.file) << files::nameOf(loaded.file);
        EXPECT_EQ(loaded.failedItem, c.failedItem);
        EXPECT_EQ(state, played);
    }
    writeWhole(folder / "hra", savegame::writeSavedGame(played));
    // Starts from other values than those saved, so the equality below can only come from the
    // file.
    GameState state = startState();
    EXPECT_TRUE(savegame::loadFromFile(folder / "hra", state));
    EXPECT_EQ(state, played);
}

}  // namespace
