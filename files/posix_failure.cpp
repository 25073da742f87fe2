/*
 * Sorts errno values into Failure reasons with one stateless switch, giving callers the same
 * vocabulary whichever call failed.
 */
#include "files/posix_failure.h"

namespace files {

Failure failureOfErrno(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR: return Failure::NotFound;
        case EISDIR:
        case ENXIO:
        case ENODEV: return Failure::NotAFile;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY: return Failure::Denied;
        case ELOOP: return Failure::UnsafeLink;
        case EAGAIN:
        case EBUSY: return Failure::Busy;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return Failure::NoSpace;
        case ENAMETOOLONG: return Failure::BadName;
        case EIO: return Failure::Io;
        // Zero lands here too and gives Other, not None, so call this after a failure.
        default: return Failure::Other;
    }
}

}  // namespace files
