// The presenter the session's bytes are compared with (see the .cpp).
#pragma once

#include <string>

#include "terminal/presenter.h"

namespace bench {

std::string previousPresentFrame(const terminal::TextScreen* last, const terminal::TextScreen& next,
                                 const terminal::PresentOptions& options);

}  // namespace bench
