// Saves on a real FAT and exFAT, mounted through FUSE as root: names the file
// system would fold are refused and leave the game of the folded name alone,
// a name in another case replaces its file, and a FAT that refuses chmod and
// chown still takes saves.
#include <gtest/gtest.h>

#include "files/safe_file.h"
#include "fuse_file_system.h"
#include "save_process.h"
#include "support/temp_folder.h"
#include "test_games.h"

namespace {

using files::replaceFile;
using fuse_test::FuseFileSystem;
using fuse_test::Kind;
using testing_support::readWhole;

using test_games::kLongGame;
using test_games::kShortGame;

TEST(SaveOnFuse, FoldedNamesAreRefusedAndCaseReplacesAsTheFileSystemDoes) {
    std::string skipped;
    for (const Kind kind : {Kind::Fat, Kind::Exfat}) {
        SCOPED_TRACE(kind == Kind::Fat ? "FAT (fusefat)" : "exFAT (exfat-fuse)");
        const FuseFileSystem fs(kind);
        if (!fs.skipReason().empty()) {
            std::cout << "not tried: " << fs.skipReason() << "\n";
            skipped += (skipped.empty() ? "" : "; ") + fs.skipReason();
            continue;
        }
        ASSERT_TRUE(replaceFile(fs / "tecka", kShortGame));
        for (const char* name : {"tecka.", "tecka..", "mezera ", "a:b", "CON"}) {
            SCOPED_TRACE(name);
            const files::Outcome refused = replaceFile(fs / name, kLongGame);
            EXPECT_EQ(files::nameOf(refused.failure()), "BadName");
        }
        EXPECT_EQ(readWhole(fs / "tecka"), kShortGame);
        EXPECT_EQ(fs.names(), std::set<std::string>{"tecka"});

        // Saved over, by rename: the chmod and chown fusefat refuses.
        ASSERT_TRUE(replaceFile(fs / "tecka", kLongGame));
        EXPECT_EQ(readWhole(fs / "tecka"), kLongGame);

        ASSERT_TRUE(replaceFile(fs / "Pripad", kShortGame));
        ASSERT_TRUE(replaceFile(fs / "PRIPAD", kLongGame));
        EXPECT_EQ(readWhole(fs / "Pripad"), kLongGame);
        EXPECT_EQ(fs.names().size(), 2u);
    }
    if (skipped.find(';') != std::string::npos) GTEST_SKIP() << skipped;
}

// exFAT through FUSE makes no nameless files, so the temporary file has its
// name for the whole write: two hundred saves killed after each of their calls
// in turn, each followed by a save that must leave no stray file.
TEST(SaveOnFuse, KilledSavesLeaveNoStrayFileAfterTheNextSave) {
    if (!save_process::kAvailable) GTEST_SKIP() << "the fault library cannot be preloaded in this build";
    const FuseFileSystem fs(Kind::Exfat);
    if (!fs.skipReason().empty()) GTEST_SKIP() << fs.skipReason();
    ASSERT_TRUE(replaceFile(fs / "hra", kShortGame));
    const auto whole = save_process::save(fs / "hra", kLongGame);
    ASSERT_TRUE(whole.saved);
    const long calls = static_cast<long>(whole.calls.size());
    ASSERT_GT(calls, 3);
    int strays = 0;
    for (int kill = 0; kill < 200; ++kill) {
        const long after = 1 + kill % calls;
        SCOPED_TRACE("killed after call " + std::to_string(after));
        ASSERT_TRUE(replaceFile(fs / "hra", kShortGame));
        const auto killed = save_process::save(fs / "hra", kLongGame, {after, ""});
        ASSERT_TRUE(killed.killed);
        const std::string left = readWhole(fs / "hra");
        EXPECT_TRUE(left == kShortGame || left == kLongGame) << left;
        strays += static_cast<int>(fs.names().size()) - 1;
        ASSERT_TRUE(replaceFile(fs / "hra", kLongGame));
        EXPECT_EQ(fs.names(), std::set<std::string>{"hra"});
    }
    std::cout << "temporary files the 200 kills left (each removed by the next save): " << strays << "\n";
}

}  // namespace
