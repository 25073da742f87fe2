// The Windows file layer in a real folder (under Wine in CI): the replace
// keeps the old game whenever it fails and leaves no temporary file; the
// reader takes only files on a disk.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <set>
#include <string>

#include "files/safe_file.h"
#include "support/temp_folder.h"

namespace {

using files::InputFile;
using files::replaceFile;
using testing_support::readWhole;
using testing_support::TempFolder;
using testing_support::utf8Path;
using testing_support::writeWhole;

std::wstring wide(const std::string& utf8) { return utf8Path(utf8).wstring(); }

std::string readAll(InputFile& file) {
    std::string out;
    char buffer[7];
    for (;;) {
        const auto n = file.read(buffer);
        if (!n || *n == 0) return out;
        out.append(buffer, *n);
    }
}

TEST(WindowsSafeFile, WritesANewFileAndReplacesAnOldOneWhole) {
    TempFolder folder;
    const std::string path = folder / "hra";
    ASSERT_TRUE(replaceFile(path, "first line\r\n"));
    EXPECT_EQ(readWhole(path), "first line\r\n");
    writeWhole(path, std::string(5000, 'o'));
    ASSERT_TRUE(replaceFile(path, "new\r\n"));
    EXPECT_EQ(readWhole(path), "new\r\n");
    EXPECT_EQ(folder.names(), std::set<std::string>{"hra"});
}

TEST(WindowsSafeFile, NamesBeyondTheAnsiCodePageAreKept) {
    TempFolder folder;
    const std::string path = folder / "Žluťoučký kůň ░";
    ASSERT_TRUE(replaceFile(path, "x"));
    EXPECT_TRUE(std::filesystem::exists(utf8Path(path)));
    EXPECT_EQ(readWhole(path), "x");
    auto file = InputFile::open(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(readAll(*file), "x");
}

// Whatever stops the replace, the old game stays as it was and nothing is left beside it.
TEST(WindowsSafeFile, AFailedReplaceKeepsTheOldFileAndLeavesNoTemporaryFile) {
    TempFolder folder;
    const std::string old = "0,0,0,0,0,0,0,0,0,50000,\"vesnice\",0\r\n";

    const std::string readOnly = folder / "read-only";
    writeWhole(readOnly, old);
    ASSERT_TRUE(SetFileAttributesW(wide(readOnly).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(replaceFile(readOnly, "new"));
    EXPECT_EQ(readWhole(readOnly), old);
    SetFileAttributesW(wide(readOnly).c_str(), FILE_ATTRIBUTE_NORMAL);

    // Another program has it open and lets nobody remove it.
    const std::string held = folder / "held";
    writeWhole(held, old);
    HANDLE other = CreateFileW(wide(held).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(replaceFile(held, "new"));
    CloseHandle(other);
    EXPECT_EQ(readWhole(held), old);

    std::filesystem::create_directory(folder.path() / "folder");
    EXPECT_FALSE(replaceFile(folder / "folder", "new"));
    EXPECT_FALSE(replaceFile(folder / "missing\\hra", "new"));
    EXPECT_FALSE(replaceFile("", "new"));

    EXPECT_EQ(folder.names(), (std::set<std::string>{"folder", "held", "read-only"}));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "folder"));
    // The failures left nothing open: the same names take a save now.
    EXPECT_TRUE(replaceFile(held, "new"));
    EXPECT_EQ(readWhole(held), "new");
}

TEST(WindowsSafeFile, TheReaderTakesOnlyFilesOnADisk) {
    TempFolder folder;
    writeWhole(folder / "hra", "abcdefghijklmnop");
    auto file = InputFile::open(folder / "hra");
    ASSERT_TRUE(file);
    EXPECT_EQ(readAll(*file), "abcdefghijklmnop");
    std::filesystem::create_directory(folder.path() / "folder");
    EXPECT_FALSE(InputFile::open(folder / "folder"));
    EXPECT_FALSE(InputFile::open(folder / "missing"));
    // A device, even when its name reaches the reader as a path.
    EXPECT_FALSE(InputFile::open("NUL"));
    EXPECT_FALSE(InputFile::open("CONIN$"));
}

}  // namespace
