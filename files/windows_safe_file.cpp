// Windows side of the saved games: the same promise as on POSIX. The new line
// goes into a temporary file beside the target, is flushed to the disk, and
// is moved over the old file in one rename that has reached the disk when it
// returns; until then the old file is as it was, and a failure removes the
// temporary file. The target is the file a link leads to, as on POSIX. Paths
// come as UTF-8 and go to the system as UTF-16; the typed names have already
// passed files::windowsCanHoldName. Each failure says why, from the system's
// error code.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <climits>
#include <cwchar>
#include <optional>
#include <string>

#include "files/safe_file.h"
#include "text/utf16.h"

namespace files {

namespace {

std::optional<std::wstring> wideOf(const std::string& utf8) {
    if (utf8.empty()) return std::nullopt;
    const std::u16string units = text::utf16FromUtf8(utf8);
    std::wstring wide(units.begin(), units.end());
    if (wide.find(L'\0') != std::wstring::npos) return std::nullopt;
    return wide;
}

Failure failureOfSystemError(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH: return Failure::NotFound;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT: return Failure::Denied;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return Failure::Busy;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
        case ERROR_FILE_TOO_LARGE: return Failure::NoSpace;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE: return Failure::BadName;
        case ERROR_DIRECTORY: return Failure::NotAFile;
        case ERROR_CRC:
        case ERROR_READ_FAULT:
        case ERROR_WRITE_FAULT:
        case ERROR_GEN_FAILURE: return Failure::Io;
        default: return Failure::Other;
    }
}

Failure lastFailure() { return failureOfSystemError(GetLastError()); }

// Why `path` could not be opened: a folder refuses the open as access denied.
Failure failureToOpen(const std::wstring& path) {
    const DWORD error = GetLastError();
    if (error == ERROR_ACCESS_DENIED) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return Failure::NotAFile;
    }
    return failureOfSystemError(error);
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
Outcome isDiskFile(HANDLE handle, bool forWriting = false) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(handle) != FILE_TYPE_DISK) return Failure::NotAFile;
    if (!GetFileInformationByHandle(handle, &info)) return lastFailure();
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return Failure::NotAFile;
    if (forWriting && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) return Failure::Denied;
    return {};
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

Outcome writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        if (!WriteFile(file, bytes.data(), piece, &written, nullptr)) return lastFailure();
        if (written == 0) return Failure::Io;
        bytes.remove_prefix(written);
    }
    return {};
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
            // Hidden: a leading dot hides nothing from Explorer.
            HANDLE handle =
                CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
            if (handle != INVALID_HANDLE_VALUE) {
                file_ = handle;
                name_ = name;
                return;
            }
            failure_ = lastFailure();
            if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return;
        }
        failure_ = Failure::Busy;  // a hundred names, all taken
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        static_cast<void>(close());
        if (!name_.empty()) DeleteFileW(name_.c_str());
    }

    explicit operator bool() const { return file_ != INVALID_HANDLE_VALUE; }
    // Why it could not be made.
    Failure failure() const { return failure_; }
    HANDLE handle() const { return file_; }
    Outcome close() {
        if (file_ == INVALID_HANDLE_VALUE) return {};
        const bool ok = CloseHandle(file_) != 0;
        const Failure failure = ok ? Failure::None : lastFailure();
        file_ = INVALID_HANDLE_VALUE;
        return failure;
    }
    // The file takes its attributes along, and a saved game is not hidden.
    Outcome moveTo(const std::wstring& target) {
        if (!SetFileAttributesW(name_.c_str(), FILE_ATTRIBUTE_NORMAL)) return lastFailure();
        if (!MoveFileExW(name_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return lastFailure();
        name_.clear();
        return {};
    }

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
    std::wstring name_;
    Failure failure_ = Failure::Other;
};

// A temporary file whose game is gone: the process of the id in its name
// (.estranzo-<pid>-<n>.tmp) no longer runs. A running game's file also stays
// because it holds it open without sharing, so the delete fails.
void removeStaleTemporaryFiles(const std::wstring& folder) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder + L"\\.estranzo-*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        const auto dash = name.find(L'-', 10);
        if (dash == std::wstring::npos || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        const DWORD pid = static_cast<DWORD>(std::wcstoul(name.substr(10, dash - 10).c_str(), nullptr, 10));
        if (pid == GetCurrentProcessId()) continue;
        if (const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) {
            DWORD code = 0;
            const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
            CloseHandle(process);
            if (running) continue;
        } else if (GetLastError() != ERROR_INVALID_PARAMETER) {
            continue;  // it runs, under another user
        }
        DeleteFileW((folder + L"\\" + name).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

Outcome replaceFile(const std::string& path, std::string_view bytes) {
    const auto wide = wideOf(path);
    if (!wide) return Failure::BadName;

    std::wstring target = *wide;
    // An old file must be one a plain open could write (not read-only, not
    // locked by another program); opening it follows its links.
    UniqueHandle existing(CreateFileW(wide->c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (existing) {
        if (const Outcome disk = isDiskFile(existing.get(), true); !disk) return disk;
        target = finalPathOf(existing.get());
        if (target.empty()) return lastFailure();
        existing.close();
    } else {
        if (GetLastError() != ERROR_FILE_NOT_FOUND) return failureToOpen(*wide);
    }

    removeStaleTemporaryFiles(folderOf(target));
    TemporaryFile temp(folderOf(target));
    if (!temp) return temp.failure();
    if (const Outcome written = writeAll(temp.handle(), bytes); !written) return written;
    if (!FlushFileBuffers(temp.handle())) return lastFailure();
    if (const Outcome closed = temp.close(); !closed) return closed;
    return temp.moveTo(target);
}

Result<InputFile> InputFile::open(const std::string& path) {
    const auto wide = wideOf(path);
    if (!wide) return Failure::BadName;
    UniqueHandle file(CreateFileW(wide->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return failureToOpen(*wide);
    if (const Outcome disk = isDiskFile(file.get()); !disk) return disk.failure();
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file.get()), _O_RDONLY | _O_BINARY);
    if (fd < 0) return Failure::Other;
    file.release();  // the descriptor owns it now
    return InputFile(UniqueFd(fd));
}

Result<std::size_t> InputFile::read(std::span<char> buffer) {
    const auto size = static_cast<unsigned>(std::min<std::size_t>(buffer.size(), INT_MAX));
    const int n = ::_read(fd_.get(), buffer.data(), size);
    if (n < 0) return Failure::Io;
    return static_cast<std::size_t>(n);
}

}  // namespace files
