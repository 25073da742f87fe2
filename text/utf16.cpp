#include "text/utf16.h"

#include <cstdint>

namespace text {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

struct Lead {
    int continuations;     // bytes after the lead
    std::uint8_t mask;     // the lead's bits of the value
    std::uint8_t lowest;   // the range of the first continuation byte, which
    std::uint8_t highest;  // rules out overlong forms, surrogates and values past U+10FFFF
};

// Unicode's table of well-formed UTF-8 byte sequences, by lead byte; nothing
// for a byte that cannot lead.
bool leadOf(std::uint8_t byte, Lead& lead) {
    if (byte >= 0xC2 && byte <= 0xDF)
        lead = {1, 0x1F, 0x80, 0xBF};
    else if (byte == 0xE0)
        lead = {2, 0x0F, 0xA0, 0xBF};
    else if (byte == 0xED)
        lead = {2, 0x0F, 0x80, 0x9F};
    else if (byte >= 0xE1 && byte <= 0xEF)
        lead = {2, 0x0F, 0x80, 0xBF};
    else if (byte == 0xF0)
        lead = {3, 0x07, 0x90, 0xBF};
    else if (byte >= 0xF1 && byte <= 0xF3)
        lead = {3, 0x07, 0x80, 0xBF};
    else if (byte == 0xF4)
        lead = {3, 0x07, 0x80, 0x8F};
    else
        return false;
    return true;
}

void append(std::u16string& out, std::uint32_t value) {
    if (value < 0x10000) {
        out += static_cast<char16_t>(value);
        return;
    }
    value -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (value >> 10));
    out += static_cast<char16_t>(0xDC00 + (value & 0x3FF));
}

}  // namespace

std::u16string utf16FromUtf8(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const auto byte = static_cast<std::uint8_t>(utf8[at++]);
        if (byte < 0x80) {
            out += static_cast<char16_t>(byte);
            continue;
        }
        Lead lead{};
        if (!leadOf(byte, lead)) {
            out += kReplacement;
            continue;
        }
        std::uint32_t value = byte & lead.mask;
        int taken = 0;
        for (; taken < lead.continuations && at < utf8.size(); ++taken) {
            const auto next = static_cast<std::uint8_t>(utf8[at]);
            const std::uint8_t lowest = taken == 0 ? lead.lowest : 0x80;
            const std::uint8_t highest = taken == 0 ? lead.highest : 0xBF;
            if (next < lowest || next > highest) break;
            value = value << 6 | (next & 0x3F);
            ++at;
        }
        if (taken == lead.continuations)
            append(out, value);
        else
            out += kReplacement;
    }
    return out;
}

}  // namespace text
