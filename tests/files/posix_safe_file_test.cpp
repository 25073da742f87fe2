// The safe replace and the safe reader on a real file system: what a save
// leaves behind on success and on every kind of failure, and what a load
// refuses to open.
#include "files/safe_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "support/temp_folder.h"

namespace {

using files::InputFile;
using files::replaceFile;
using testing_support::modeOf;
using testing_support::readWhole;
using testing_support::TempFolder;
using testing_support::writeWhole;

const std::string kLine = "1,1,8,2,4,3,2,2,7,12345.5,\"vesnice\",560\r\n";
const std::string kOldGame = "0,0,0,0,0,0,0,0,0,50000,\"a much longer old place name\",0\r\n";

class UmaskGuard {
public:
    explicit UmaskGuard(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskGuard() { ::umask(old_); }

private:
    mode_t old_;
};

// Files may grow only to `bytes`; a write beyond fails with EFBIG, for root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int);
};

TEST(SafeFileReplace, NewFileTakesTheUmaskLikeAPlainCreate) {
    for (mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
        SCOPED_TRACE(mask);
        TempFolder folder;
        const UmaskGuard guard(mask);
        ASSERT_TRUE(replaceFile(folder / "hra", kLine));
        EXPECT_EQ(readWhole(folder / "hra"), kLine);
        EXPECT_EQ(modeOf(folder / "hra"), S_IFREG | (0666 & ~mask));
        EXPECT_EQ(folder.names(), std::set<std::string>{"hra"});
    }
}

TEST(SafeFileReplace, OldFileIsReplacedWholeAndKeepsItsMode) {
    TempFolder folder;
    writeWhole(folder / "hra", kOldGame);
    ASSERT_EQ(::chmod((folder / "hra").c_str(), 0640), 0);
    ASSERT_TRUE(replaceFile(folder / "hra", kLine));
    EXPECT_EQ(readWhole(folder / "hra"), kLine);
    EXPECT_EQ(modeOf(folder / "hra"), S_IFREG | 0640);
    EXPECT_EQ(folder.names(), std::set<std::string>{"hra"});
}

TEST(SafeFileReplace, SymbolicLinksAreFollowedAndStayLinks) {
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "real");
    writeWhole(folder / "real/target", kOldGame);
    // A relative link to a relative link, each read from its own folder.
    std::filesystem::create_symlink("target", folder.path() / "real/inner");
    std::filesystem::create_symlink("real/inner", folder.path() / "hra");
    // A dangling link creates the file it names, as a plain create would.
    std::filesystem::create_symlink("real/new", folder.path() / "dangling");

    ASSERT_TRUE(replaceFile(folder / "hra", kLine));
    ASSERT_TRUE(replaceFile(folder / "dangling", kLine));

    EXPECT_EQ(readWhole(folder / "real/target"), kLine);
    EXPECT_EQ(readWhole(folder / "real/new"), kLine);
    EXPECT_TRUE(S_ISLNK(modeOf(folder / "hra")));
    EXPECT_TRUE(S_ISLNK(modeOf(folder / "real/inner")));
    EXPECT_TRUE(S_ISLNK(modeOf(folder / "dangling")));
    EXPECT_EQ(std::filesystem::read_symlink(folder.path() / "hra"), "real/inner");
    EXPECT_EQ(folder.names(), (std::set<std::string>{"dangling", "hra", "real"}));
    std::set<std::string> inReal;
    for (const auto& e : std::filesystem::directory_iterator(folder.path() / "real"))
        inReal.insert(e.path().filename());
    EXPECT_EQ(inReal, (std::set<std::string>{"inner", "new", "target"}));
}

TEST(SafeFileReplace, WhatIsNotARegularFileIsLeftAlone) {
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "folder");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0644), 0);
    std::filesystem::create_symlink("pipe", folder.path() / "link-to-pipe");
    std::filesystem::create_symlink("loop", folder.path() / "loop");

    for (const char* name : {"folder", "pipe", "link-to-pipe", "loop", "folder/"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(replaceFile(folder / name, kLine));
    }
    EXPECT_TRUE(S_ISDIR(modeOf(folder / "folder")));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "folder"));
    EXPECT_TRUE(S_ISFIFO(modeOf(folder / "pipe")));
    EXPECT_TRUE(S_ISLNK(modeOf(folder / "link-to-pipe")));
    EXPECT_EQ(folder.names(), (std::set<std::string>{"folder", "link-to-pipe", "loop", "pipe"}));
}

TEST(SafeFileReplace, FailsWhereThereIsNoFolder) {
    TempFolder folder;
    writeWhole(folder / "file", kOldGame);
    EXPECT_FALSE(replaceFile(folder / "missing/hra", kLine));
    EXPECT_FALSE(replaceFile(folder / "file/hra", kLine));
    EXPECT_FALSE(replaceFile("", kLine));
    EXPECT_EQ(readWhole(folder / "file"), kOldGame);
    EXPECT_EQ(folder.names(), std::set<std::string>{"file"});
}

TEST(SafeFileReplace, AFailedWriteLeavesTheOldGameAndNoTemporaryFile) {
    TempFolder folder;
    writeWhole(folder / "hra", kOldGame);
    {
        const FileSizeLimit limit(10);
        EXPECT_FALSE(replaceFile(folder / "hra", kLine));
    }
    EXPECT_EQ(readWhole(folder / "hra"), kOldGame);
    EXPECT_EQ(folder.names(), std::set<std::string>{"hra"});
    // Nothing stays open or locked: the next save goes through.
    EXPECT_TRUE(replaceFile(folder / "hra", kLine));
    EXPECT_EQ(readWhole(folder / "hra"), kLine);
}

// Whether a save to `path` succeeds for an ordinary user. Permissions stop no
// write for root (as CI runs), so there the save runs in a child process that
// has become the unprivileged user nobody first.
bool replacesAsUser(const std::string& path) {
    if (::geteuid() != 0) return static_cast<bool>(replaceFile(path, kLine));
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
            ::setresuid(kNobody, kNobody, kNobody) != 0)
            ::_exit(2);
        ::_exit(replaceFile(path, kLine) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not become an ordinary user";
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(SafeFileReplace, ReadOnlyFolderKeepsTheOldGame) {
    TempFolder folder;
    writeWhole(folder / "hra", kOldGame);
    // Nor may the user write the file (a writable one is rewritten in place),
    // whether the test runs as root or, as in a package build, as its owner.
    ASSERT_EQ(::chmod((folder / "hra").c_str(), 0444), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    EXPECT_FALSE(replacesAsUser(folder / "hra"));
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    EXPECT_EQ(readWhole(folder / "hra"), kOldGame);
    EXPECT_EQ(folder.names(), std::set<std::string>{"hra"});
}

TEST(SafeFileReplace, ReadOnlyFileIsNotReplaced) {
    TempFolder folder;
    writeWhole(folder / "hra", kOldGame);
    ASSERT_EQ(::chmod((folder / "hra").c_str(), 0444), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);  // only the file's own mode stops the save
    std::filesystem::create_symlink("hra", folder.path() / "link");
    EXPECT_FALSE(replacesAsUser(folder / "hra"));
    EXPECT_FALSE(replacesAsUser(folder / "link"));
    EXPECT_EQ(readWhole(folder / "hra"), kOldGame);
    EXPECT_EQ(modeOf(folder / "hra"), S_IFREG | 0444);
    EXPECT_EQ(folder.names(), (std::set<std::string>{"hra", "link"}));
}

TEST(SafeFileReplace, AFolderThatCannotBeReadStillTakesTheSave) {
    // Once the rename is done the save has happened, whether or not the folder
    // can be opened to sync it afterwards.
    TempFolder folder;
    ASSERT_EQ(::chmod(folder.path().c_str(), 0333), 0);
    EXPECT_TRUE(replacesAsUser(folder / "hra"));
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    EXPECT_EQ(readWhole(folder / "hra"), kLine);
    EXPECT_EQ(folder.names(), std::set<std::string>{"hra"});
}

struct stat statOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// Where a rename would change what the file is (its links, its owner) or
// cannot be done (a read-only folder), the file is written where it is.
TEST(SafeFileReplace, WrittenInPlaceWhereARenameCannotKeepTheFile) {
    {
        SCOPED_TRACE("a writable file in a read-only folder");
        TempFolder folder;
        writeWhole(folder / "hra", kOldGame);
        ASSERT_EQ(::chmod((folder / "hra").c_str(), 0666), 0);
        const ino_t inode = statOf(folder / "hra").st_ino;
        ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
        EXPECT_TRUE(replacesAsUser(folder / "hra"));
        ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
        EXPECT_EQ(readWhole(folder / "hra"), kLine);
        EXPECT_EQ(statOf(folder / "hra").st_ino, inode);
        EXPECT_EQ(folder.names(), std::set<std::string>{"hra"});
    }
    {
        SCOPED_TRACE("a file with a second name");
        TempFolder folder;
        writeWhole(folder / "hra", kOldGame);
        ASSERT_EQ(::link((folder / "hra").c_str(), (folder / "kopie").c_str()), 0);
        EXPECT_TRUE(replaceFile(folder / "hra", kLine));
        EXPECT_EQ(readWhole(folder / "hra"), kLine);
        EXPECT_EQ(readWhole(folder / "kopie"), kLine);
        EXPECT_EQ(statOf(folder / "hra").st_nlink, 2u);
        EXPECT_EQ(folder.names(), (std::set<std::string>{"hra", "kopie"}));
    }
    if (::geteuid() == 0) {
        SCOPED_TRACE("another user's writable file");
        TempFolder folder;
        writeWhole(folder / "hra", kOldGame);
        ASSERT_EQ(::chmod((folder / "hra").c_str(), 0666), 0);
        ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
        EXPECT_TRUE(replacesAsUser(folder / "hra"));
        EXPECT_EQ(readWhole(folder / "hra"), kLine);
        EXPECT_EQ(statOf(folder / "hra").st_uid, 0u);
        EXPECT_EQ(modeOf(folder / "hra"), S_IFREG | 0666);
        EXPECT_EQ(folder.names(), std::set<std::string>{"hra"});
    }
}

TEST(SafeFileReplace, InPlaceTheSpaceIsReservedBeforeTheOldGameIsTouched) {
    TempFolder folder;
    const std::string shortGame = "0,0,0,0,0,0,0,0,0,50000,\"vesnice\",0\r\n";
    writeWhole(folder / "hra", shortGame);
    ASSERT_EQ(::link((folder / "hra").c_str(), (folder / "kopie").c_str()), 0);
    {
        const FileSizeLimit limit(shortGame.size() + 4);
        EXPECT_FALSE(replaceFile(folder / "hra", kOldGame));
    }
    EXPECT_EQ(readWhole(folder / "hra"), shortGame);
    EXPECT_EQ(statOf(folder / "hra").st_nlink, 2u);
    EXPECT_EQ(folder.names(), (std::set<std::string>{"hra", "kopie"}));
}

// A link in a sticky, world-writable folder is followed only when it belongs
// to the user or to the folder's owner, as the kernel's fs.protected_symlinks
// rule has it; the save of any other such link fails and changes nothing.
TEST(SafeFileReplace, LinksPlantedInASharedFolderAreNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to other users";
    constexpr uid_t kNobody = 65534;
    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    };
    const Case cases[] = {
        {"another user's link in a sticky shared folder", 01777, 0, kNobody, false},
        {"the user's own link there", 01777, kNobody, 0, true},
        {"the folder owner's link", 01777, kNobody, kNobody, true},
        {"another user's link in a shared folder without the sticky bit", 0777, 0, kNobody, true},
        {"another user's link in a sticky folder others cannot write", 01775, 0, kNobody, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        writeWhole(folder / "roots-file", kOldGame);
        std::filesystem::create_directory(folder.path() / "shared");
        ASSERT_EQ(::chmod((folder / "shared").c_str(), c.folderMode), 0);
        ASSERT_EQ(::chown((folder / "shared").c_str(), c.folderOwner, 0), 0);
        std::filesystem::create_symlink(folder.path() / "roots-file", folder.path() / "shared/hra");
        ASSERT_EQ(::lchown((folder / "shared/hra").c_str(), c.linkOwner, 0), 0);

        EXPECT_EQ(static_cast<bool>(replaceFile(folder / "shared/hra", kLine)), c.followed);
        EXPECT_EQ(readWhole(folder / "roots-file"), c.followed ? kLine : kOldGame);
        EXPECT_TRUE(S_ISLNK(modeOf(folder / "shared/hra")));
    }
}

TEST(SafeFileRead, ARegularFileIsReadToItsEnd) {
    TempFolder folder;
    writeWhole(folder / "hra", kLine);
    auto file = InputFile::open(folder / "hra");
    ASSERT_TRUE(file);
    std::string got;
    char buffer[16];
    for (;;) {
        const auto n = file->read(buffer);
        ASSERT_TRUE(n);
        if (*n == 0) break;
        got.append(buffer, *n);
    }
    EXPECT_EQ(got, kLine);
}

TEST(SafeFileRead, OnlyRegularFilesAreOpenedAndNothingBlocks) {
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "folder");
    // A pipe without a writer would block an ordinary open for ever.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0644), 0);
    std::filesystem::create_symlink("pipe", folder.path() / "link-to-pipe");
    for (const std::string& name : {folder / "missing", folder / "folder", folder / "pipe", folder / "link-to-pipe",
                                    std::string("/dev/null"), std::string("")}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(InputFile::open(name));
    }
}

}  // namespace
