// Each code page 852 character converted on its own, so that one the codeset
// lacks costs only its own entry.
#include "tty/codeset_conversion.h"

#include <iconv.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "text/cp852.h"

namespace tty {

namespace {

// Builds the byte tables between code page 852 and a terminal's single-byte character set, with
// iconv converting each character by way of UTF-8. One converter per direction is opened first,
// and if either fails there is no result. The output table is filled next, and the input table
// follows only if some upper-half character could be shown.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    ~Converter() {
        // A failed iconv_open gives -1, which must not be passed to iconv_close.
        if (*this) ::iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    explicit operator bool() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // The whole of `text` converted exactly (no lossy replacement), or nothing.
    std::optional<std::string> convert(std::string_view text) {
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // The reset above clears any state left by an earlier failed conversion, as one descriptor
        // serves the whole table.
        std::string in(text);
        char out[16];
        char* inPtr = in.data();
        char* outPtr = out;
        std::size_t inLeft = in.size();
        std::size_t outLeft = sizeof out;
        // iconv returns -1 on error and otherwise the number of irreversible conversions, so a
        // nonzero result also rejects approximations.
        if (::iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) != 0 || inLeft != 0) return std::nullopt;
        // Writes the closing shift sequence of a stateful codeset; its bytes count towards the
        // length the caller checks.
        if (::iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) != 0) return std::nullopt;
        return std::string(out, static_cast<std::size_t>(outPtr - out));
    }

private:
    iconv_t cd_;
};

// A byte a terminal shows as a character, not a control.
bool printable(unsigned char byte) { return byte >= 0x20 && byte != 0x7F; }

}  // namespace

std::optional<terminal::SingleByteCodeset> singleByteCodeset(const char* codeset) {
    if (!codeset || !*codeset) return std::nullopt;
    Converter toTerminal(codeset, "UTF-8");
    Converter fromTerminal("UTF-8", codeset);
    if (!toTerminal || !fromTerminal) return std::nullopt;

    terminal::SingleByteCodeset tables;
    bool upperHalfShown = false;
    for (int b = 0; b < 256; ++b) {
        const auto ch = static_cast<std::uint8_t>(b);
        std::string utf8;
        text::cp852::appendUtf8(utf8, text::cp852::toUnicode(ch));
        const auto bytes = toTerminal.convert(utf8);
        const bool shown = bytes && bytes->size() == 1 && printable(static_cast<unsigned char>((*bytes)[0]));
        // Where the codeset has no box-drawing characters, byte 0xB3 goes out as '|'.
        tables.output[ch] = shown ? (*bytes)[0] : text::cp852::toAscii(ch);
        if (shown && ch >= 0x80) upperHalfShown = true;
    }
    // Plain ASCII ends here, and so does UTF-8, which needs several bytes for each upper-half
    // character.
    if (!upperHalfShown) return std::nullopt;

    for (int b = 0x80; b < 0x100; ++b) {
        const auto utf8 = fromTerminal.convert(std::string(1, static_cast<char>(b)));
        std::size_t at = 0;
        const auto c = utf8 && !utf8->empty() ? text::cp852::detail::nextUtf8(*utf8, at) : std::nullopt;
        const auto ch = c && at == utf8->size() && *c >= 0x80 ? text::cp852::fromUnicode(*c) : std::nullopt;
        // 0 can mark a byte without a counterpart because fromUnicode gives no byte below 0x20.
        tables.input[static_cast<std::size_t>(b - 0x80)] = ch ? *ch : 0;
    }
    return tables;
}

}  // namespace tty
