// What a save does on file systems that keep no modes or fold names: the name
// rules as a table, and the chmod and chown refusals of such file systems
// through the fault library (a real FAT and exFAT: posix_save_on_fuse_test.cpp).
#include "files/posix_file_system.h"

#include <gtest/gtest.h>

#include "save_process.h"
#include "support/temp_folder.h"
#include "test_games.h"

namespace {

using files::NameRule;
using testing_support::readWhole;
using testing_support::TempFolder;
using testing_support::writeWhole;

using test_games::kLongGame;
using test_games::kShortGame;

TEST(NameRules, AFoldingFileSystemTakesOnlyTheNamesItKeeps) {
    const struct {
        const char* name;
        bool onWindowsLike;
    } cases[] = {
        {"tecka", true},   {"tecka.", false},    {"tecka..", false}, {"mezera ", false}, {". ", false},
        {"Pripad", true},  {"PRIPAD", true},     {"hra.sav", true},  {".skryta", true},  {"a:b", false},
        {"a\\b", false},   {"a*b", false},       {"con", false},     {"NUL.txt", false}, {"COM1", false},
        {"console", true}, {"ko\xc5\xa1", true}, {"x y", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(files::keepsName(NameRule::Exact, c.name));
        EXPECT_EQ(files::keepsName(NameRule::LikeWindows, c.name), c.onWindowsLike);
    }
}

TEST(NameRules, TheFoldersOfThisMachineKeepEveryName) {
    TempFolder folder;
    EXPECT_EQ(files::nameRuleOf(folder.path().string()), NameRule::Exact);
    writeWhole(folder / "Pripad", kShortGame);
    EXPECT_FALSE(files::foldsCase(folder / "Pripad"));
}

// ENOSYS and ENOTSUP say the file system keeps no modes (or owners) at all;
// EPERM from a file system that keeps them is a refusal and fails the save.
TEST(KeptModes, AModeOrOwnerTheFileSystemCannotKeepIsNoFailure) {
    if (!save_process::kAvailable) GTEST_SKIP() << "the fault library cannot be preloaded in this build";
    const struct {
        const char* fail;
        bool saved;
    } cases[] = {
        {"fchmod:38", true}, {"fchmod:95", true}, {"fchown:38", true},  {"fchown:95", true},
        {"fchmod:1", false}, {"fchmod:5", false}, {"fchmod:22", false},
    };
    for (const auto& c : cases) {
        for (const bool over : {false, true}) {
            SCOPED_TRACE(std::string(c.fail) + (over ? " over an old game" : " a new game"));
            TempFolder folder;
            if (over) writeWhole(folder / "hra", kShortGame);
            const auto outcome = save_process::save(folder / "hra", kLongGame, {0, c.fail});
            if (std::string_view(c.fail).starts_with("fchown") && !over) {
                EXPECT_TRUE(outcome.saved);  // a new game is given no owner
                continue;
            }
            EXPECT_EQ(outcome.saved, c.saved) << outcome.failure;
            EXPECT_EQ(readWhole(folder / "hra"), c.saved ? kLongGame : (over ? kShortGame : ""));
            EXPECT_EQ(folder.names(), (over || c.saved ? std::set<std::string>{"hra"} : std::set<std::string>{}));
        }
    }
}

}  // namespace
