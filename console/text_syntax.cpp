// Taking a typed text answer apart.
#include "console/text_syntax.h"

namespace console {

// A blank or empty line is an accepted empty text, while each bare {} returns the default accepted
// = false, the form fault.
TypedText readTypedText(std::string_view line) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) return {true, {}};
    if (line[start] == '"') {
        const std::size_t close = line.find('"', start + 1);
        if (close == std::string_view::npos) return {true, std::string(line.substr(start + 1))};
        if (line.find_first_not_of(' ', close + 1) != std::string_view::npos) return {};
        // For "a,b" after one blank, start is 1 and close 5, so 3 characters are taken from index
        // 2.
        return {true, std::string(line.substr(start + 1, close - start - 1))};
    }
    if (line.find(',', start) != std::string_view::npos) return {};
    const std::size_t last = line.find_last_not_of(' ');
    return {true, std::string(line.substr(start, last - start + 1))};
}

}  // namespace console
