// The new file of a save, made in the target's folder and given the target's
// name only when it is complete. On Linux it has no name at all until then
// (O_TMPFILE), so a crash while it is written leaves nothing behind; elsewhere,
// or where the file system cannot, it is a hidden temporary file from the start.
#pragma once

#include <string>

#include "files/failure.h"
#include "files/unique_fd.h"

namespace files {

class NewFile {
public:
    // In `folder`, with `mode` (the caller sets the final mode itself).
    NewFile(const std::string& folder, unsigned mode);
    // A file that did not get the target's name is removed.
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    explicit operator bool() const { return static_cast<bool>(fd_); }
    // Why it could not be made (an errno value).
    int error() const { return error_; }
    int fd() const { return fd_.get(); }
    // The path it has while it is written; empty while it has none.
    const std::string& temporaryName() const { return name_; }

    // Puts the complete file at `target`: straight there where nothing has
    // that name yet, else under a temporary name and renamed over the old one.
    Outcome moveTo(const std::string& target);

private:
    bool makeNameless();
    bool makeNamed();
    // The nameless file linked under `name`; false with errno set.
    bool link(const std::string& name) const;

    std::string folder_;
    std::string name_;  // the temporary name while the file has one
    UniqueFd fd_;
    int error_ = 0;
};

}  // namespace files
