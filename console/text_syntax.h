// The text syntax of typed answers: a pure function over code page 852 bytes.
#pragma once

#include <string>
#include <string_view>

namespace console {

struct TypedText {
    bool accepted = false;  // false: a form fault, "Redo from start"
    std::string text;
};

// Leading blanks are skipped. A text in double quotes runs to the next quote
// (or the end of the line) and may hold commas; only blanks may follow it.
// Otherwise the text runs to the end of the line without its trailing blanks,
// and a comma in it is a form fault. Letters stay as typed.
TypedText readTypedText(std::string_view line);

}  // namespace console
