// The Windows file layer in a real folder (under Wine in CI): the replace
// keeps the old game whenever it fails and leaves no temporary file; the
// reader takes only files on a disk.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <random>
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

// A temporary file whose process is gone goes at the next save; one of a
// running game (this one's id) stays; the saved game is not hidden as its
// temporary file was.
TEST(WindowsSafeFile, ADeadGamesTemporaryFileGoesAtTheNextSave) {
    TempFolder folder;
    const std::string dead = ".estranzo-4294967292-1.tmp";  // no process has this id
    const std::string running = ".estranzo-" + std::to_string(GetCurrentProcessId()) + "-1.tmp";
    writeWhole(folder / dead, "half a game");
    writeWhole(folder / running, "half a game");
    ASSERT_TRUE(SetFileAttributesW(wide(folder / dead).c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(replaceFile(folder / "hra", "new\r\n"));
    EXPECT_EQ(folder.names(), (std::set<std::string>{"hra", running}));
    const DWORD attributes = GetFileAttributesW(wide(folder / "hra").c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
}

long long sizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &data)) return -1;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// A save ended at any moment (TerminateProcess: a crash, the task manager), a
// hundred times: the target holds one whole game, and the next save leaves no
// temporary file beside it.
TEST(WindowsSafeFile, ASaveEndedAtAnyMomentLeavesNoStrayFileAfterTheNextSave) {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    const std::wstring saver = std::filesystem::path(self).parent_path() / L"estranzo_save_loop.exe";
    if (!std::filesystem::exists(saver)) GTEST_SKIP() << "estranzo_save_loop.exe is not built beside the tests";
    const std::string shortGame = "0,0,0,0,0,0,0,0,0,50000,\"vesnice\",0\r\n";
    const std::string longGame = "1,1,8,2,4,3,2,2,7,12345.5,\"a much longer old place name\",560\r\n";
    TempFolder folder;
    const std::string target = folder / "hra";
    std::mt19937 random(30);
    int strays = 0;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(replaceFile(target, shortGame));
        std::wstring command = L"\"" + saver + L"\" \"" + wide(target) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(CreateProcessW(saver.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &process));
        // Its first save has come (the long game), then a moment more.
        for (int wait = 0; wait < 10000 && sizeOf(target) != static_cast<long long>(longGame.size()); ++wait) Sleep(1);
        Sleep(std::uniform_int_distribution<DWORD>(0, 15)(random));
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);

        const std::string left = readWhole(target);
        EXPECT_TRUE(left == shortGame || left == longGame) << left;
        strays += static_cast<int>(folder.names().size()) - 1;
        ASSERT_TRUE(replaceFile(target, longGame));
        EXPECT_EQ(folder.names(), std::set<std::string>{"hra"});
    }
    std::cout << "temporary files the 100 ends left (each removed by the next save): " << strays << "\n";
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
