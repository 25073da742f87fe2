// Windows side of the saved games: the same promise as on POSIX. The new line
// goes into a temporary file beside the target, is flushed to the disk, and
// is moved over the old file in one rename that has reached the disk when it
// returns; until then the old file is as it was, and a failure removes the
// temporary file. The target is the file a link leads to, as on POSIX. Paths
// come as UTF-8 and go to the system as UTF-16; the typed names have already
// passed savegame/windows_file_name.h.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <climits>
#include <optional>
#include <string>

#include "savegame/safe_file.h"

namespace savegame {

namespace {

std::optional<std::wstring> wideOf(const std::string& utf8) {
    if (utf8.empty() || utf8.size() > INT_MAX) return std::nullopt;
    const int size = static_cast<int>(utf8.size());
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (units <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), units);
    if (wide.find(L'\0') != std::wstring::npos) return std::nullopt;
    return wide;
}

class UniqueHandle {
public:
    explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { close(); }

    explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    HANDLE release() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }
    bool close() {
        if (handle_ == INVALID_HANDLE_VALUE) return true;
        const bool ok = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE handle_;
};

// A file on a disk, not a folder, pipe or device; for a write, not read-only
// either, by its attribute, which not every file system enforces on an open.
bool isDiskFile(HANDLE handle, bool forWriting = false) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)) return false;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return false;
    return !(forWriting && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY));
}

std::wstring finalPathOf(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(n + 1);
    }
}

std::wstring folderOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return L".";
    return path.substr(0, slash);
}

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        if (!WriteFile(file, bytes.data(), piece, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// The temporary file: a name of its own in the target's folder, made only if
// it is new; removed unless the move has taken it.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::wstring& folder) {
        LARGE_INTEGER now{};
        for (unsigned attempt = 0; attempt < 100; ++attempt) {
            QueryPerformanceCounter(&now);
            const std::wstring name = folder + L"\\.estranzo-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                      std::to_wstring((now.QuadPart + attempt) & 0xFFFFFF) + L".tmp";
            HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                        nullptr);
            if (handle != INVALID_HANDLE_VALUE) {
                file_ = handle;
                name_ = name;
                return;
            }
            if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return;
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        close();
        if (!name_.empty()) DeleteFileW(name_.c_str());
    }

    explicit operator bool() const { return file_ != INVALID_HANDLE_VALUE; }
    HANDLE handle() const { return file_; }
    bool close() {
        if (file_ == INVALID_HANDLE_VALUE) return true;
        const bool ok = CloseHandle(file_) != 0;
        file_ = INVALID_HANDLE_VALUE;
        return ok;
    }
    bool moveTo(const std::wstring& target) {
        if (!MoveFileExW(name_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return false;
        name_.clear();
        return true;
    }

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
    std::wstring name_;
};

}  // namespace

bool replaceFile(const std::string& path, std::string_view bytes) {
    const auto wide = wideOf(path);
    if (!wide) return false;

    std::wstring target = *wide;
    // An old file must be one a plain open could write (not read-only, not
    // locked by another program); opening it follows its links.
    UniqueHandle existing(CreateFileW(wide->c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (existing) {
        if (!isDiskFile(existing.get(), true)) return false;
        target = finalPathOf(existing.get());
        if (target.empty()) return false;
        existing.close();
    } else {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) return false;
    }

    TemporaryFile temp(folderOf(target));
    if (!temp) return false;
    if (!writeAll(temp.handle(), bytes)) return false;
    if (!FlushFileBuffers(temp.handle())) return false;
    if (!temp.close()) return false;
    return temp.moveTo(target);
}

std::optional<InputFile> InputFile::open(const std::string& path) {
    const auto wide = wideOf(path);
    if (!wide) return std::nullopt;
    UniqueHandle file(CreateFileW(wide->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file || !isDiskFile(file.get())) return std::nullopt;
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file.get()), _O_RDONLY | _O_BINARY);
    if (fd < 0) return std::nullopt;
    file.release();  // the descriptor owns it now
    return InputFile(UniqueFd(fd));
}

std::optional<std::size_t> InputFile::read(std::span<char> buffer) {
    const auto size = static_cast<unsigned>(std::min<std::size_t>(buffer.size(), INT_MAX));
    const int n = ::_read(fd_.get(), buffer.data(), size);
    if (n < 0) return std::nullopt;
    return static_cast<std::size_t>(n);
}

}  // namespace savegame
