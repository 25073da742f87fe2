// estranzo.exe's resources read back from the built program with the calls
// Explorer's Properties use: the version is project()'s, the strings arrive in
// Czech letters, the icon has every size drawn from the SVG, and the manifest
// names Windows 10 and 11.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "game/command_line.h"
#include "text/utf16.h"

namespace {

// The resource types' numbers (winuser.h).
constexpr int kIcon = 3;
constexpr int kIconGroup = 14;
constexpr int kManifest = 24;

// Copies the UTF-16 units one by one, which keeps surrogate pairs intact because wchar_t is 16
// bits wide on Windows.
std::wstring wide(std::string_view utf8) {
    const std::u16string units = text::utf16FromUtf8(utf8);
    return std::wstring(units.begin(), units.end());
}

const std::wstring kProgram = wide(ESTRANZO_PROGRAM);

// Splits the version at its dots and pads it with zeros, so "1.2" becomes {1, 2, 0, 0} and callers
// can index parts 0 to 3 unchecked. A part that does not start with a number makes std::stoul
// throw.
std::vector<std::uint32_t> versionParts() {
    std::vector<std::uint32_t> parts;
    std::string_view version = ESTRANZO_VERSION;
    while (!version.empty()) {
        const std::size_t dot = version.find('.');
        parts.push_back(static_cast<std::uint32_t>(std::stoul(std::string(version.substr(0, dot)))));
        // The last part has no dot after it. Adding 1 to npos would wrap to 0, remove nothing and
        // loop forever, so the whole remainder is dropped instead.
        version.remove_prefix(dot == std::string_view::npos ? version.size() : dot + 1);
    }
    parts.resize(4, 0);
    return parts;
}

// Reads the version block once into a buffer that the queries then search. The pointer from
// fixed() points into that buffer, so it must not outlive the object.
class VersionInfo {
public:
    VersionInfo() {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(kProgram.c_str(), &ignored);
        bytes_.resize(size);
        // A failed read also empties the buffer, so found() covers both a missing resource and a
        // failed call. Check it before using the queries.
        if (size == 0 || !GetFileVersionInfoW(kProgram.c_str(), 0, size, bytes_.data())) bytes_.clear();
    }
    bool found() const { return !bytes_.empty(); }

    const VS_FIXEDFILEINFO* fixed() const {
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(bytes_.data(), L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) return nullptr;
        return static_cast<const VS_FIXEDFILEINFO*>(value);
    }
    // The Czech block's string, or "(none)".
    std::wstring text(const wchar_t* name) const {
        void* value = nullptr;
        UINT length = 0;
        // The key is the language and the code page in hexadecimal: 0405 is Czech, 04B0 is 1200,
        // UTF-16.
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040504B0\\") + name;
        if (!VerQueryValueW(bytes_.data(), path.c_str(), &value, &length)) return L"(none)";
        // The string is taken up to its terminating null; the returned length is not used.
        return std::wstring(static_cast<const wchar_t*>(value));
    }

private:
    mutable std::vector<char> bytes_;
};

// The program loaded as data: its resources, none of its code.
class Resources {
public:
    Resources() : module_(LoadLibraryExW(kProgram.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~Resources() {
        if (module_) FreeLibrary(module_);
    }
    // A copy would hold the same module handle and free it a second time.
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    bool loaded() const { return module_ != nullptr; }
    // The view points into the loaded module, so it is valid only while this object lives. A
    // missing resource gives an empty view.
    std::string_view bytes(int type, int id) const {
        const HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type));
        if (!found) return {};
        const HGLOBAL data = LoadResource(module_, found);
        return {static_cast<const char*>(LockResource(data)), SizeofResource(module_, found)};
    }

private:
    HMODULE module_;
};

TEST(ProgramResources, TheVersionIsTheProjectsInNumbersAndWords) {
    const VersionInfo info;
    ASSERT_TRUE(info.found()) << "no version resource in " << ESTRANZO_PROGRAM;
    const VS_FIXEDFILEINFO* fixed = info.fixed();
    ASSERT_NE(fixed, nullptr);
    const std::vector<std::uint32_t> parts = versionParts();
    for (const DWORD most : {fixed->dwFileVersionMS, fixed->dwProductVersionMS})
        EXPECT_EQ(most, parts[0] << 16 | parts[1]);
    for (const DWORD least : {fixed->dwFileVersionLS, fixed->dwProductVersionLS})
        EXPECT_EQ(least, parts[2] << 16 | parts[3]);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(info.text(L"FileVersion"), wide(ESTRANZO_VERSION));
    EXPECT_EQ(info.text(L"ProductVersion"), wide(ESTRANZO_VERSION));
    EXPECT_EQ(info.text(L"ProductName"), L"estranzo");
    EXPECT_EQ(info.text(L"OriginalFilename"), L"estranzo.exe");
    // Czech letters survive the resource compiler (the file is UTF-8).
    EXPECT_EQ(info.text(L"FileDescription"), wide("estranzo – strategická hra o cestovním cirkusu"));
    // The copyright is the one --version prints.
    const std::vector<std::string_view> version{"--version"};
    const std::string printed = game::replyToArguments(version, game::Charset::utf8, game::FrontEndFacts{})->text;
    // Cuts out the second printed line: in "ab\ncd\n" it starts at 3, the next newline is at 5,
    // and the two characters "cd" remain.
    const std::size_t second = printed.find('\n') + 1;
    EXPECT_EQ(info.text(L"LegalCopyright"), wide(printed.substr(second, printed.find('\n', second) - second)));
}

#pragma pack(push, 2)
// Mirrors the entry as stored, 14 bytes. With default alignment the struct would be padded to 16,
// and both the size check and the offset of every entry after the first would be wrong.
struct IconGroupEntry {
    BYTE width;  // 0 is 256
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

TEST(ProgramResources, TheIconHasEverySizeDrawnFromTheSvg) {
    const Resources resources;
    ASSERT_TRUE(resources.loaded()) << "cannot load " << ESTRANZO_PROGRAM;
    const std::string_view group = resources.bytes(kIconGroup, 1);
    ASSERT_GE(group.size(), 6u) << "no icon group 1";
    WORD count = 0;
    // The group starts with a 6-byte header whose last WORD, at offset 4, is the number of
    // entries. Six entries make 6 + 6 * 14 = 90 bytes.
    std::memcpy(&count, group.data() + 4, sizeof count);
    ASSERT_EQ(group.size(), 6 + count * sizeof(IconGroupEntry));
    std::vector<int> sizes;
    for (WORD i = 0; i < count; ++i) {
        // Copied out rather than cast, since entries at 6 + 14 * i need not be aligned for the
        // struct's DWORD.
        IconGroupEntry entry{};
        std::memcpy(&entry, group.data() + 6 + i * sizeof entry, sizeof entry);
        const int size = entry.width == 0 ? 256 : entry.width;
        sizes.push_back(size);
        SCOPED_TRACE(size);
        EXPECT_EQ(entry.bitCount, 32);
        const std::string_view image = resources.bytes(kIcon, entry.id);
        ASSERT_EQ(image.size(), entry.bytes);
        if (size == 256) {
            EXPECT_TRUE(image.starts_with("\x89PNG\r\n\x1a\n")) << "the large icon is not a PNG";
            // A PNG has no BITMAPINFOHEADER, so the bitmap checks below cannot apply to it.
            continue;
        }
        // A bottom-up BGRA bitmap of twice the height (the colours, then the mask).
        BITMAPINFOHEADER header{};
        // Guards the raw reads in pixel(). For size 16 it needs at least 40 + 1024 bytes; the mask
        // comes on top, so this is a lower bound.
        ASSERT_GE(image.size(), sizeof header + 4u * size * size);
        std::memcpy(&header, image.data(), sizeof header);
        EXPECT_EQ(header.biWidth, size);
        EXPECT_EQ(header.biHeight, 2 * size);
        // Takes y from the top and flips it: at size 16, pixel(0, 0) reads offset 4 * 15 * 16 =
        // 960 after the header. Loaded little-endian, the bytes B, G, R, A become 0xAARRGGBB, so
        // the top byte is alpha.
        const auto pixel = [&](int x, int y) {
            std::uint32_t bgra = 0;
            std::memcpy(&bgra, image.data() + sizeof header + 4 * ((size - 1 - y) * size + x), sizeof bgra);
            return bgra;
        };
        // The SVG's rounded corner shows through, the middle of its top edge is the frame's
        // blue, the field between the letters' tops the light shade, the C's top bar the dark.
        EXPECT_LT(pixel(0, 0) >> 24, 0x80u);
        // The sample points scale with the size by integer division: at 16 they are (8, 0), (8, 3)
        // and (4, 4), at 64 they are (32, 3), (32, 12) and (19, 19).
        EXPECT_EQ(pixel(size / 2, size / 20), 0xFF0000AAu);
        EXPECT_EQ(pixel(size / 2, size / 5), 0xFF4015BFu);
        EXPECT_EQ(pixel(size * 3 / 10, size * 3 / 10), 0xFFBF40EAu);
    }
    // Compares order as well as content, so a duplicate or reordered entry fails too.
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 256}));
}

TEST(ProgramResources, TheManifestNamesWindows10And11AndAsksForNoRights) {
    const Resources resources;
    ASSERT_TRUE(resources.loaded()) << "cannot load " << ESTRANZO_PROGRAM;
    const std::string manifest(resources.bytes(kManifest, 1));
    ASSERT_FALSE(manifest.empty()) << "no manifest";
    EXPECT_NE(manifest.find(R"(<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>)"), std::string::npos);
    EXPECT_NE(manifest.find(R"(level="asInvoker")"), std::string::npos);
    const std::vector<std::uint32_t> parts = versionParts();
    const std::string version = std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." +
                                std::to_string(parts[2]) + "." + std::to_string(parts[3]);
    EXPECT_NE(manifest.find("name=\"estranzo\" version=\"" + version + "\""), std::string::npos) << manifest;
}

}  // namespace
