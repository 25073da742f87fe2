// Typed answers: show a prompt, let the player edit one line, take it apart,
// and refuse what cannot be read with "Redo from start" until it can.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "terminal/ways_out.h"

namespace console {

enum class PromptForm { Plain, Question };  // the question form adds "? "

// Returns only with an acceptable number, at single precision.
float promptNumber(Console& console, std::string_view prompt, PromptForm form = PromptForm::Plain);

// Returns only with an acceptable text (code page 852 bytes).
std::string promptText(Console& console, std::string_view prompt);

}  // namespace console
