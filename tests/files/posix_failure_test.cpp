// Why a POSIX save or load failed: the errno of the call that failed arrives
// as its reason, whichever step it was, through the fault library or staged on
// a real folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "files/posix_failure.h"
#include "files/safe_file.h"
#include "save_process.h"
#include "support/temp_folder.h"
#include "test_games.h"

namespace {

using files::Failure;
using files::nameOf;
using save_process::Faults;
using testing_support::readWhole;
using testing_support::TempFolder;
using testing_support::writeWhole;

using test_games::kLongGame;
using test_games::kShortGame;

// The reasons are compared by name so that a failed check prints readable text. Several errno
// values share one reason, and those without a reason of their own, 0 included, become Other.
TEST(PosixFailure, ErrnoValuesAsReasons) {
    const std::pair<int, Failure> table[] = {
        {ENOENT, Failure::NotFound},      {ENOTDIR, Failure::NotFound}, {EISDIR, Failure::NotAFile},
        {EACCES, Failure::Denied},        {EPERM, Failure::Denied},     {EROFS, Failure::Denied},
        {ELOOP, Failure::UnsafeLink},     {EAGAIN, Failure::Busy},      {ENOSPC, Failure::NoSpace},
        {EDQUOT, Failure::NoSpace},       {EFBIG, Failure::NoSpace},    {EIO, Failure::Io},
        {ENAMETOOLONG, Failure::BadName}, {EINVAL, Failure::Other},     {0, Failure::Other},
    };
    for (const auto& [error, failure] : table)
        EXPECT_EQ(nameOf(files::failureOfErrno(error)), nameOf(failure)) << error;
}

// Each call of a save refused with an errno: the save fails with that errno's
// reason and the old game stays.
TEST(PosixFailure, TheFailedCallsErrnoIsTheSavesReason) {
    if (!save_process::kAvailable) GTEST_SKIP() << "the fault library cannot be preloaded in this build";
    // The way is set by what stands at the path: nothing for NewGame, a plain file for ByRename,
    // and a file with a second hard link for InPlace, where a rename would leave the other name
    // with the old content.
    enum Way { NewGame, ByRename, InPlace };
    // The numbers are Linux errno values, such as 13 for EACCES, 28 for ENOSPC and 95 for
    // EOPNOTSUPP. A 95 only pushes the save on to its next method: with
    // "fallocate:95,posix_fallocate:95,pwrite:28" both reservations count as unsupported, and the
    // reason comes from the write that fails in the end.
    const struct {
        Way way;
        const char* fail;
        Failure failure;
    } cases[] = {
        {NewGame, "open-nameless:13", Failure::Denied},
        {NewGame, "open-nameless:95,mkstemp:28", Failure::NoSpace},
        {NewGame, "write:28", Failure::NoSpace},
        {NewGame, "fsync:5", Failure::Io},
        {NewGame, "linkat:28", Failure::NoSpace},
        {ByRename, "open:13", Failure::Denied},
        {ByRename, "fchown:5", Failure::Io},
        {ByRename, "fchmod:1", Failure::Denied},
        {ByRename, "write:122", Failure::NoSpace},
        {ByRename, "rename:28", Failure::NoSpace},
        {ByRename, "rename:13", Failure::Denied},
        {InPlace, "fcntl:5", Failure::Io},
        {InPlace, "pread:5", Failure::Io},
        {InPlace, "fallocate:28", Failure::NoSpace},
        {InPlace, "fallocate:95,posix_fallocate:28", Failure::NoSpace},
        {InPlace, "fallocate:95,posix_fallocate:95,pwrite:28", Failure::NoSpace},
        {InPlace, "pwrite:5", Failure::Io},
        {InPlace, "fsync:5", Failure::Io},
        {InPlace, "ftruncate:27", Failure::NoSpace},  // a shorter line: the put-back needs no cut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fail);
        TempFolder folder;
        // The file is cut only when the new game is shorter than the old one, so for this case the
        // two games change places.
        const bool shorter = std::string_view(c.fail).starts_with("ftruncate");
        const std::string& old = shorter ? kLongGame : kShortGame;
        if (c.way != NewGame) writeWhole(folder / "hra", old);
        if (c.way == InPlace) {
            ASSERT_EQ(::link((folder / "hra").c_str(), (folder / "kopie").c_str()), 0);
        }
        // The 0 means that the process is not killed; it runs to its end and reports the reason.
        const auto outcome = save_process::save(folder / "hra", shorter ? kShortGame : kLongGame, Faults{0, c.fail});
        EXPECT_FALSE(outcome.saved);
        EXPECT_EQ(outcome.failure, nameOf(c.failure));
        // For a new game the empty text shows that no partly written game was left at the path.
        EXPECT_EQ(readWhole(folder / "hra"), c.way == NewGame ? "" : old);
    }
}

// Reasons that need no fault library: the folder, the file and its links as
// they are.
TEST(PosixFailure, WhatStandsInTheWayIsTheReason) {
    TempFolder folder;
    writeWhole(folder / "file", kShortGame);
    std::filesystem::create_directory(folder.path() / "folder");
    // A plain open of a pipe waits for the other end, so this case also shows that save and load
    // answer without hanging.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0644), 0);
    // The link points to itself, so following it ends in ELOOP.
    std::filesystem::create_symlink("loop", folder.path() / "loop");
    const struct {
        const char* name;
        Failure save;
        Failure load;
    } cases[] = {
        {"missing/hra", Failure::NotFound, Failure::NotFound}, {"file/hra", Failure::NotFound, Failure::NotFound},
        {"folder", Failure::NotAFile, Failure::NotAFile},      {"pipe", Failure::NotAFile, Failure::NotAFile},
        {"loop", Failure::UnsafeLink, Failure::UnsafeLink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nameOf(files::replaceFile(folder / c.name, kLongGame).failure()), nameOf(c.save));
        EXPECT_EQ(nameOf(files::InputFile::open(folder / c.name).failure()), nameOf(c.load));
    }
    // An empty path has a reason of its own; the errno for it, ENOENT, would have given NotFound.
    EXPECT_EQ(nameOf(files::replaceFile("", kLongGame).failure()), nameOf(Failure::BadName));
    EXPECT_EQ(nameOf(files::InputFile::open("/dev/null").failure()), nameOf(Failure::NotAFile));
}

// A read-only file, and one in a read-only folder, for an ordinary user.
TEST(PosixFailure, AReadOnlyFileOrFolderIsDenied) {
    if (!save_process::kAvailable) GTEST_SKIP() << "the fault library cannot be preloaded in this build";
    // The file is read-only in both rounds. In the first the folder is open to all, so a rename
    // over the file would be possible, yet the save must respect the file's own mode. In the
    // second the folder is closed as well.
    for (const bool readOnlyFolder : {false, true}) {
        SCOPED_TRACE(readOnlyFolder ? "read-only folder" : "read-only file");
        TempFolder folder;
        writeWhole(folder / "hra", kShortGame);
        ASSERT_EQ(::chmod((folder / "hra").c_str(), 0444), 0);
        ASSERT_EQ(::chmod(folder.path().c_str(), readOnlyFolder ? 0555 : 0777), 0);
        // Runs as an ordinary user because root is not held back by permission bits, and the save
        // would succeed.
        const auto outcome =
            save_process::save(folder / "hra", kLongGame, Faults{.killAfter = 0, .fail = "", .asNobody = true});
        // Write permission returns before the checks, so the temporary folder can be emptied even
        // when the test is not run by root.
        ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
        EXPECT_FALSE(outcome.saved);
        EXPECT_EQ(outcome.failure, nameOf(Failure::Denied));
        EXPECT_EQ(readWhole(folder / "hra"), kShortGame);
    }
}

}  // namespace
