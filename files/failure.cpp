/*
 * Spells each Failure as a string literal, so the returned view stays valid for the whole run.
 */
#include "files/failure.h"

namespace files {

std::string_view nameOf(Failure failure) {
    switch (failure) {
        case Failure::None: return "None";
        case Failure::BadName: return "BadName";
        case Failure::NotFound: return "NotFound";
        case Failure::NotAFile: return "NotAFile";
        case Failure::Denied: return "Denied";
        case Failure::UnsafeLink: return "UnsafeLink";
        case Failure::Busy: return "Busy";
        case Failure::NoSpace: return "NoSpace";
        case Failure::TooLarge: return "TooLarge";
        case Failure::Io: return "Io";
        case Failure::Other: return "Other";
    }
    // Reached by a value outside the enumerators, such as one cast from an integer.
    return "Other";
}

}  // namespace files
