// Any bytes as a number item and as a typed answer: no crash, values only in
// their ranges, and an answer without blanks reads as the same item would.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/number_syntax.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const text::NumberItem item = text::readNumberItem(text);
    if (item.single) check(std::isfinite(*item.single));
    if (item.precise) check(std::isfinite(*item.precise));
    if (item.integer) {
        check(item.precise.has_value());
        check(std::fabs(*item.precise - *item.integer) <= 0.5);
    }
    if (item.precise && std::fabs(*item.precise) < 3.4e38) check(item.single.has_value());

    const text::TypedNumber typed = text::readTypedNumber(text);
    if (typed.outcome == text::NumberOutcome::Accepted) check(std::isfinite(typed.value));
    if (typed.outcome == text::NumberOutcome::Accepted && text.find(' ') == std::string_view::npos) {
        check(!item.typeMismatch);
        check(item.single.has_value() && *item.single == typed.value);
    }
    return 0;
}
