// The names a save or load can use on Windows; pure, so checked everywhere.
#include "files/file_name.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp852.h"

namespace {

using files::windowsCanHoldName;

// The optional is dereferenced unchecked, so every name in these tests must consist of characters
// CP852 has.
std::string typed(std::string_view utf8) { return *text::cp852::fromUtf8(utf8); }

// Many of these are near misses of device names: "com10" has two digits, "lpt" none, "CONOUT"
// lacks its '$' and "com1a" goes on after the digit. Leading blanks and dots are allowed, unlike
// trailing ones.
TEST(WindowsNames, PlainNamesInAnyLettersAreHeld) {
    for (const char* name : {"hra", "Město.SAV", "  hra", "hra.sav.bak", "a b", "cirkus_1", "ŽLUŤOUČKÝ KŮŇ", ".hra",
                             "con-hra", "console", "com10", "lpt", "CONOUT", "NUL_", "aux1", "com1a"}) {
        EXPECT_TRUE(windowsCanHoldName(typed(name))) << name;
    }
}

TEST(WindowsNames, FolderPartsDrivesAndForbiddenCharactersAreRefused) {
    for (const char* name : {"hry/hra", "hry\\hra", "C:hra", "C:\\hra", "\\\\server\\share\\hra", "a<b", "a>b", "a:b",
                             "a\"b", "a|b", "a?b", "a*b", "hra:stream"}) {
        EXPECT_FALSE(windowsCanHoldName(typed(name))) << name;
    }
}

TEST(WindowsNames, ATrailingDotOrBlankIsRefused) {
    for (const char* name : {"hra.", "hra ", ".", "..", "hra. ", " "})
        EXPECT_FALSE(windowsCanHoldName(typed(name))) << name;
}

// What counts is the part before the first dot, without blanks at its end: "nul.tar.gz" is judged
// as "nul" and "CON .txt" as "CON".
TEST(WindowsNames, DevicesAreRefusedInAnyCaseWithOrWithoutAnExtension) {
    for (const char* name : {"CON", "con", "Prn", "AUX", "nul", "NUL.txt", "nul.tar.gz", "CON .txt", "COM1", "com9",
                             "COM0", "LPT1", "lpt9.sav", "CONIN$", "conout$", "CONOUT$.x"}) {
        EXPECT_FALSE(windowsCanHoldName(typed(name))) << name;
    }
}

TEST(WindowsNames, AnEmptyNameIsRefused) { EXPECT_FALSE(windowsCanHoldName("")); }

}  // namespace
