// The presenter the session's bytes are compared with (see the .cpp).
#pragma once

#include <string>

#include "terminal/presenter.h"

namespace bench {

std::string previousPresentFrame(const console::TextScreen* last, const console::TextScreen& next,
                                 const console::PresentOptions& options);

}  // namespace bench
