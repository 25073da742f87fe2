// The POSIX code's reasons: errno as a files::Failure.
#pragma once

#include <cerrno>

#include "files/failure.h"

namespace files {

Failure failureOfErrno(int error);

// The reason of the call that has just failed; read before anything else can
// change errno.
inline Failure lastFailure() { return failureOfErrno(errno); }

}  // namespace files
