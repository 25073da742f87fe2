// A save killed right after each of its calls, in every way a save goes: what
// the target then holds and what is left beside it. Every kill must leave the
// old line or the new one whole at the start of the file, with only what the
// table allows behind it (the saved-game reader takes each of those as the old
// game or the new one: tests/savegame/saved_game_test.cpp, SavedGameRead.
// WhatAKilledSaveLeavesIsTheOldGameOrTheNewOne), and a stray file only in the
// two calls between naming the finished new file and the rename (or the whole
// write, where the file system makes no nameless files), which the next save
// in the folder removes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <iostream>
#include <set>
#include <string>

#include "save_process.h"
#include "support/temp_folder.h"
#include "test_games.h"

namespace {

using save_process::Faults;
using testing_support::readWhole;
using testing_support::TempFolder;
using testing_support::writeWhole;

using test_games::kLongGame;
using test_games::kShortGame;

struct Scenario {
    const char* what;
    const char* oldGame;  // nullptr: no file yet
    bool secondLink;      // a hard link beside it: written in place
    bool longerNew;
    const char* fail;     // calls refused throughout
    const char* between;  // what the target may also hold while the save runs
    bool namedFromStart;  // the new file has a temporary name from its creation
};

// What the target holds, in the words of the table.
std::string describe(const std::string& bytes, const std::string& oldBytes, const std::string& newBytes, bool exists) {
    if (!exists) return "no file";
    if (bytes == oldBytes) return "the old game";
    if (bytes == newBytes) return "the new game";
    if (bytes.starts_with(oldBytes) && bytes.find_first_not_of('\0', oldBytes.size()) == std::string::npos)
        return "the old game, zero bytes behind";
    if (bytes.starts_with(oldBytes) && newBytes.ends_with(bytes.substr(oldBytes.size())))
        return "the old game, the new line's tail behind";
    if (bytes.starts_with(newBytes)) return "the new game, old bytes behind";
    return "MIXED: " + bytes;
}

void runScenario(const Scenario& s) {
    SCOPED_TRACE(s.what);
    const std::string oldBytes = s.oldGame ? s.oldGame : "";
    const std::string newBytes = s.longerNew ? kLongGame : kShortGame;
    auto prepare = [&](const TempFolder& folder) {
        if (s.oldGame) writeWhole(folder / "hra", oldBytes);
        if (s.secondLink) {
            ASSERT_EQ(::link((folder / "hra").c_str(), (folder / "kopie").c_str()), 0);
        }
    };
    std::set<std::string> names = {"hra"};
    if (s.secondLink) names.insert("kopie");

    std::vector<save_process::Call> calls;
    {
        TempFolder folder;
        prepare(folder);
        const auto outcome = save_process::save(folder / "hra", newBytes, Faults{0, s.fail});
        ASSERT_TRUE(outcome.saved);
        ASSERT_FALSE(outcome.calls.empty());
        EXPECT_EQ(readWhole(folder / "hra"), newBytes);
        calls = outcome.calls;
    }

    std::cout << "\n" << s.what << "\n";
    bool named = false;  // a finished new file has its temporary name
    for (std::size_t i = 1; i <= calls.size(); ++i) {
        const auto& call = calls[i - 1];
        TempFolder folder;
        prepare(folder);
        const auto outcome = save_process::save(folder / "hra", newBytes, Faults{static_cast<long>(i), s.fail});
        ASSERT_TRUE(outcome.killed) << "after call " << i;
        ASSERT_EQ(outcome.calls.size(), i);
        EXPECT_EQ(outcome.calls.back().name, call.name) << "the calls differ from run to run";

        const std::string bytes = readWhole(folder / "hra");
        const bool exists = ::access((folder / "hra").c_str(), F_OK) == 0;
        const std::string holds = describe(bytes, oldBytes, newBytes, exists);
        std::string beside;
        for (const auto& name : folder.names()) {
            if (names.contains(name)) continue;
            beside += name.starts_with(".estranzo-") ? ".estranzo-XXXXXX" : name;
            const std::string stray = readWhole(folder / name);
            beside += stray == newBytes ? " (the whole new game)" : " (" + std::to_string(stray.size()) + " bytes)";
        }
        std::cout << "  after " << i << " " << call.name << (call.result < 0 ? " (failed)" : "") << ": " << holds
                  << (beside.empty() ? "" : "; beside: " + beside) << "\n";

        // One whole line at the start: the old one or the new one.
        if (exists) {
            EXPECT_TRUE(bytes.starts_with(newBytes) || (s.oldGame && bytes.starts_with(oldBytes))) << holds;
            const std::set<std::string> allowed = {"the old game", "the new game", "the new game, old bytes behind",
                                                   s.between};
            EXPECT_TRUE(allowed.contains(holds)) << holds;
        } else {
            EXPECT_FALSE(s.oldGame) << "the old game is gone";
        }
        if (s.secondLink) {
            EXPECT_EQ(readWhole(folder / "kopie"), bytes);
        }

        if (call.name == "linkat" && call.result == 0 && i < calls.size() && calls[i].name == "rename") named = true;
        if (call.name == "mkstemp" && s.namedFromStart) named = true;
        if (call.name == "rename" && call.result == 0) named = false;
        if (named) {
            EXPECT_LE(folder.names().size(), names.size() + 1);
        } else {
            EXPECT_TRUE(beside.empty()) << "left beside: " << beside;
        }

        // The dead game's temporary file goes at the next save in the folder.
        const auto next = save_process::save(folder / "hra", kLongGame, Faults{0, s.fail});
        EXPECT_TRUE(next.saved) << next.failure;
        EXPECT_EQ(readWhole(folder / "hra"), kLongGame);
        EXPECT_EQ(folder.names(), names) << "after the next save";
    }
}

TEST(SaveKillPoints, EveryKillLeavesOneWholeGameAndNoStrayFileOutsideTheRename) {
    if (!save_process::kAvailable) GTEST_SKIP() << "the fault library cannot be preloaded in this build";
    const Scenario scenarios[] = {
        {"a new game (no file yet)", nullptr, false, true, "", "", false},
        {"over an old game, by rename", kShortGame.c_str(), false, true, "", "", false},
        {"over an old game, by rename, without nameless files", kShortGame.c_str(), false, true, "open-nameless:95", "",
         true},
        {"in place (a second hard link), a longer line", kShortGame.c_str(), true, true, "", "", false},
        {"in place, a shorter line", kLongGame.c_str(), true, false, "", "", false},
        {"in place, a longer line, where the C library emulates fallocate", kShortGame.c_str(), true, true,
         "fallocate:95", "the old game, zero bytes behind", false},
        {"in place, a longer line, without any fallocate", kShortGame.c_str(), true, true,
         "fallocate:95,posix_fallocate:95", "the old game, the new line's tail behind", false},
    };
    for (const Scenario& s : scenarios) runScenario(s);
}

}  // namespace
