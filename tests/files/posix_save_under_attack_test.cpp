// Saves where the file system works against them: no fallocate, no room, two
// games saving one file at once, and extended attributes (ACLs) that a new
// file has to keep. File systems of their own are loop-mounted ext4 images,
// which needs root (CI runs as root); elsewhere those tests are skipped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/safe_file.h"
#include "save_process.h"
#include "support/temp_folder.h"
#include "test_games.h"

namespace {

using files::replaceFile;
using testing_support::readWhole;
using testing_support::TempFolder;
using testing_support::writeWhole;

using test_games::kLongGame;
using test_games::kShortGame;

// mkfs.ext4 and mount live in sbin, which a root shell's PATH may lack.
bool run(const std::string& command) {
    return std::system(("PATH=\"$PATH:/usr/sbin:/sbin\"; " + command + " >/dev/null 2>&1").c_str()) == 0;
}

// An ext4 file system of 1 KiB blocks in an image, mounted for the test.
class LoopFileSystem {
public:
    LoopFileSystem(const std::string& features, int kib) {
        if (::geteuid() != 0) {
            skipReason_ = "needs root to mount a file system of its own";
            return;
        }
        if (!run("command -v mkfs.ext4")) {
            skipReason_ = "mkfs.ext4 (e2fsprogs) is not installed";
            return;
        }
        const std::string image = folder_ / "image";
        std::filesystem::create_directory(mount_);
        if (!run("mkfs.ext4 -q -F -b 1024 -m 0 " + features + " " + image + " " + std::to_string(kib)) ||
            !run("mount -o loop " + image + " " + mount_.string())) {
            skipReason_ = "a loop-mounted ext4 image is not available here";
            return;
        }
        mounted_ = true;
        std::filesystem::remove_all(mount_ / "lost+found");
    }
    ~LoopFileSystem() {
        if (mounted_) run("umount " + mount_.string());
    }
    LoopFileSystem(const LoopFileSystem&) = delete;
    LoopFileSystem& operator=(const LoopFileSystem&) = delete;

    const std::string& skipReason() const { return skipReason_; }
    std::string operator/(const std::string& name) const { return (mount_ / name).string(); }
    std::set<std::string> names() const {
        std::set<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(mount_)) result.insert(entry.path().filename());
        return result;
    }

    // Writes a file until the disk is full.
    void fill() const {
        const int fd = ::open((*this / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(1024, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        EXPECT_EQ(errno, ENOSPC);
        // What is left of a partly filled block.
        while (::write(fd, "x", 1) > 0) {
        }
        ::close(fd);
    }

private:
    TempFolder folder_;
    std::filesystem::path mount_ = folder_.path() / "mnt";
    std::string skipReason_;
    bool mounted_ = false;
};

off_t sizeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

nlink_t linksOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_nlink : 0;
}

// On a file system that cannot fallocate, the C library emulates it by reading
// the file: an in-place save works whether the new line is longer or not.
TEST(SaveUnderAttack, InPlaceOnAFileSystemWithoutFallocate) {
    const LoopFileSystem fs("-O ^extents,^64bit", 2048);
    if (!fs.skipReason().empty()) GTEST_SKIP() << fs.skipReason();
    for (const auto& [what, before, after] :
         {std::tuple{"shorter", kLongGame, kShortGame}, std::tuple{"as long", kShortGame, kShortGame},
          std::tuple{"longer", kShortGame, kLongGame}}) {
        SCOPED_TRACE(what);
        writeWhole(fs / "hra", before);
        ASSERT_EQ(::link((fs / "hra").c_str(), (fs / "kopie").c_str()), 0);
        EXPECT_TRUE(replaceFile(fs / "hra", after));
        EXPECT_EQ(readWhole(fs / "hra"), after);
        EXPECT_EQ(linksOf(fs / "kopie"), 2u);
        EXPECT_EQ(fs.names(), (std::set<std::string>{"hra", "kopie"}));
        std::filesystem::remove(fs / "hra");
        std::filesystem::remove(fs / "kopie");
    }
}

// A save that finds no room leaves the old file as it was, to the byte and
// in size, in place (with and without fallocate) and by rename.
TEST(SaveUnderAttack, AFullDiskLeavesTheOldFileExactlyAsItWas) {
    const std::string line(3000, '7');  // needs blocks the full disk does not have
    for (const auto& [what, features, secondLink] :
         {std::tuple{"in place", "", true}, std::tuple{"in place without fallocate", "-O ^extents,^64bit", true},
          std::tuple{"by rename", "", false}}) {
        SCOPED_TRACE(what);
        const LoopFileSystem fs(features, 2048);
        if (!fs.skipReason().empty()) GTEST_SKIP() << fs.skipReason();
        writeWhole(fs / "hra", kShortGame);
        if (secondLink) {
            ASSERT_EQ(::link((fs / "hra").c_str(), (fs / "kopie").c_str()), 0);
        }
        fs.fill();
        const files::Outcome full = replaceFile(fs / "hra", line + "\r\n");
        EXPECT_FALSE(full);
        EXPECT_EQ(files::nameOf(full.failure()), "NoSpace");
        EXPECT_EQ(readWhole(fs / "hra"), kShortGame);
        EXPECT_EQ(sizeOf(fs / "hra"), static_cast<off_t>(kShortGame.size()));
        std::set<std::string> expected = {"filler", "hra"};
        if (secondLink) expected.insert("kopie");
        EXPECT_EQ(fs.names(), expected);
        // Once there is room again, the same save goes through.
        std::filesystem::remove(fs / "filler");
        EXPECT_TRUE(replaceFile(fs / "hra", line + "\r\n"));
        EXPECT_EQ(readWhole(fs / "hra"), line + "\r\n");
    }
}

// Refused calls, with no file system of its own: the reservation, the write
// (also the fallback's write of the longer line's tail when nothing can
// reserve), the syncs, the cut.
TEST(SaveUnderAttack, AFailedInPlaceSaveLeavesTheOldFile) {
    if (!save_process::kAvailable) GTEST_SKIP() << "the fault library cannot be preloaded in this build";
    struct Case {
        const char* fail;
        bool longer;
    };
    for (const Case& c : {Case{"fallocate:28", true}, Case{"fallocate:95,posix_fallocate:28", true},
                          Case{"fallocate:95,posix_fallocate:95,pwrite:28", true}, Case{"pwrite:5", false},
                          Case{"fsync:5", false}, Case{"ftruncate:5", false}}) {
        SCOPED_TRACE(c.fail);
        TempFolder folder;
        const std::string& old = c.longer ? kShortGame : kLongGame;
        writeWhole(folder / "hra", old);
        ASSERT_EQ(::link((folder / "hra").c_str(), (folder / "kopie").c_str()), 0);
        const auto outcome = save_process::save(folder / "hra", c.longer ? kLongGame : kShortGame, {0, c.fail});
        EXPECT_FALSE(outcome.saved);
        EXPECT_EQ(readWhole(folder / "hra"), old);
        EXPECT_EQ(folder.names(), (std::set<std::string>{"hra", "kopie"}));
    }
}

// Two games save one hard-linked file (so both write in place) at the same
// moment, one a long line, one a short one: the file always ends as one of
// them, whole, and a game that says it saved has its line there or saved
// before the other.
TEST(SaveUnderAttack, TwoGamesSavingInPlaceAtOnceLeaveOneWholeGame) {
    constexpr int kRounds = 300;
    int torn = 0;
    for (int round = 0; round < kRounds; ++round) {
        TempFolder folder;
        writeWhole(folder / "hra", kShortGame);
        ASSERT_EQ(::link((folder / "hra").c_str(), (folder / "kopie").c_str()), 0);
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        pid_t children[2];
        const std::string lines[2] = {kLongGame, kShortGame.substr(0, 10) + "\"x\",0\r\n"};
        for (int i = 0; i < 2; ++i) {
            children[i] = ::fork();
            if (children[i] == 0) {
                ::close(start[1]);
                char byte;
                [[maybe_unused]] const ssize_t n = ::read(start[0], &byte, 1);  // both go at the close
                ::_exit(replaceFile(folder / "hra", lines[i]) ? 0 : 1);
            }
        }
        ::close(start[0]);
        ::close(start[1]);
        bool saved[2];
        for (int i = 0; i < 2; ++i) {
            int status = 0;
            ASSERT_EQ(::waitpid(children[i], &status, 0), children[i]);
            ASSERT_TRUE(WIFEXITED(status));
            saved[i] = WEXITSTATUS(status) == 0;
        }
        const std::string bytes = readWhole(folder / "hra");
        const bool whole = (bytes == lines[0] && saved[0]) || (bytes == lines[1] && saved[1]) ||
                           (bytes == kShortGame && !saved[0] && !saved[1]);
        if (!whole) {
            ++torn;
            ADD_FAILURE() << "round " << round << ": " << testing::PrintToString(bytes) << " saved " << saved[0]
                          << saved[1];
        }
        EXPECT_EQ(readWhole(folder / "kopie"), bytes);
        EXPECT_EQ(folder.names(), (std::set<std::string>{"hra", "kopie"}));
        if (torn > 3) break;
    }
}

// Games saving by rename in one folder at once, where the file system makes no
// nameless files: each one's cleanup of dead games' temporary files must never
// take the file another is writing, so every save succeeds, the shared name
// holds one of its games whole and nothing is left beside the saved games.
TEST(SaveUnderAttack, GamesSavingInOneFolderAtOnceNeverTakeEachOthersFiles) {
    if (!save_process::kAvailable) GTEST_SKIP() << "the fault library cannot be preloaded in this build";
    TempFolder folder;
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        const std::string lines[3] = {kLongGame, kShortGame, "2" + kShortGame.substr(1)};
        save_process::Running a(folder / "hra", lines[0], {0, "open-nameless:95"});
        save_process::Running b(folder / "hra", lines[1], {0, "open-nameless:95"});
        save_process::Running c(folder / "jina", lines[2], {0, "open-nameless:95"});
        EXPECT_TRUE(a.finish().saved);
        EXPECT_TRUE(b.finish().saved);
        EXPECT_TRUE(c.finish().saved);
        const std::string bytes = readWhole(folder / "hra");
        EXPECT_TRUE(bytes == lines[0] || bytes == lines[1]) << bytes;
        EXPECT_EQ(readWhole(folder / "jina"), lines[2]);
        ASSERT_EQ(folder.names(), (std::set<std::string>{"hra", "jina"}));
    }
}

// A file that another program keeps locked is waited for a moment, then the
// save fails and leaves it alone; once the lock is gone the save goes through.
TEST(SaveUnderAttack, AFileLockedForLongFailsTheInPlaceSave) {
    TempFolder folder;
    writeWhole(folder / "hra", kShortGame);
    ASSERT_EQ(::link((folder / "hra").c_str(), (folder / "kopie").c_str()), 0);
    const int holder = ::open((folder / "kopie").c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(holder, F_OFD_SETLK, &lock), 0);
    const files::Outcome locked = replaceFile(folder / "hra", kLongGame);
    EXPECT_FALSE(locked);
    EXPECT_EQ(files::nameOf(locked.failure()), "Busy");
    EXPECT_EQ(readWhole(folder / "hra"), kShortGame);
    ::close(holder);
    EXPECT_TRUE(replaceFile(folder / "hra", kLongGame));
    EXPECT_EQ(readWhole(folder / "kopie"), kLongGame);
}

std::vector<char> attribute(const std::string& path, const char* name) {
    std::vector<char> value(4096);
    const ssize_t n = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (n < 0) return {};
    value.resize(static_cast<std::size_t>(n));
    return value;
}

ino_t inodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// setfattr and setfacl mark the old file; the skip says why where they or the
// file system cannot.
std::string markFile(const std::string& path) {
    if (!run("command -v setfattr") || !run("command -v setfacl")) return "setfattr or setfacl (attr, acl) missing";
    if (!run("setfattr -n user.note -v kept '" + path + "'")) return "no user extended attributes on this file system";
    if (!run("setfacl -m u:nobody:rw '" + path + "'")) return "no ACLs on this file system";
    return "";
}

// A save keeps the old file's extended attributes and ACL, and so the access
// the ACL gives and withholds; a folder's default ACL does not reach a saved
// file that had none.
TEST(SaveUnderAttack, ExtendedAttributesAndAclsAreKept) {
    TempFolder folder;
    writeWhole(folder / "hra", kShortGame);
    ASSERT_EQ(::chmod((folder / "hra").c_str(), 0644), 0);
    if (const std::string reason = markFile(folder / "hra"); !reason.empty()) GTEST_SKIP() << reason;
    const auto acl = attribute(folder / "hra", "system.posix_acl_access");
    ASSERT_FALSE(acl.empty());
    const mode_t mode = modeOf(folder / "hra");

    ASSERT_TRUE(replaceFile(folder / "hra", kLongGame));
    EXPECT_EQ(readWhole(folder / "hra"), kLongGame);
    EXPECT_EQ(attribute(folder / "hra", "user.note"), (std::vector<char>{'k', 'e', 'p', 't'}));
    EXPECT_EQ(attribute(folder / "hra", "system.posix_acl_access"), acl);
    EXPECT_EQ(modeOf(folder / "hra"), mode);
    EXPECT_EQ(folder.names(), std::set<std::string>{"hra"});

    writeWhole(folder / "plain", kShortGame);
    ASSERT_TRUE(run("setfacl -d -m u:nobody:rwx '" + folder.path().string() + "'"));
    ASSERT_TRUE(replaceFile(folder / "plain", kLongGame));
    EXPECT_TRUE(attribute(folder / "plain", "system.posix_acl_access").empty());
}

// Where an attribute cannot be given to a new file, the old one is written
// in place and keeps it.
TEST(SaveUnderAttack, AttributesThatCannotBeCopiedMeanInPlace) {
    if (!save_process::kAvailable) GTEST_SKIP() << "the fault library cannot be preloaded in this build";
    TempFolder folder;
    writeWhole(folder / "hra", kShortGame);
    if (const std::string reason = markFile(folder / "hra"); !reason.empty()) GTEST_SKIP() << reason;
    const ino_t inode = inodeOf(folder / "hra");
    const auto outcome = save_process::save(folder / "hra", kLongGame, {0, "fsetxattr:1"});
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(readWhole(folder / "hra"), kLongGame);
    EXPECT_EQ(inodeOf(folder / "hra"), inode);
    EXPECT_EQ(attribute(folder / "hra", "user.note"), (std::vector<char>{'k', 'e', 'p', 't'}));
    EXPECT_EQ(folder.names(), std::set<std::string>{"hra"});
}

}  // namespace
