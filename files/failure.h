// Why a file operation failed, in one vocabulary for both platforms: the POSIX
// code maps errno to it (files/posix_failure.h), the Windows code its system
// error codes. An enum rather than the errno itself, since Windows has no errno
// for most of its failures and the callers want the reason, not the system.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace files {

enum class Failure {
    None,        // no failure
    BadName,     // an empty name, or one this system cannot hold
    NotFound,    // no such file, or no such folder on the way (ENOENT, ENOTDIR)
    NotAFile,    // a folder, a pipe, a device: not a regular file on a disk
    Denied,      // permissions, a read-only file or file system (EACCES, EPERM, EROFS)
    UnsafeLink,  // a link loop, a link that changed while read, or one the protected-links rule refuses
    Busy,        // another program holds the file: a lock kept past the wait, a sharing violation
    NoSpace,     // the disk, a quota or the size limit is full (ENOSPC, EDQUOT, EFBIG)
    TooLarge,    // a file too long to rewrite in place
    Io,          // the device failed (EIO)
    Other,       // anything else the system reported
};

// The enumerator's name, for messages and tests.
std::string_view nameOf(Failure failure);

// An operation that gives nothing back: done, or why not.
class [[nodiscard]] Outcome {
public:
    Outcome() = default;
    Outcome(Failure failure) : failure_(failure) {}  // so that `return Failure::X;` reads as it means
    explicit operator bool() const { return failure_ == Failure::None; }
    Failure failure() const { return failure_; }

private:
    Failure failure_ = Failure::None;
};

// A value, or why there is none (std::expected is C++23).
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : failure_(failure) {}
    explicit operator bool() const { return value_.has_value(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    Failure failure() const { return failure_; }

private:
    std::optional<T> value_;
    Failure failure_ = Failure::None;
};

}  // namespace files
