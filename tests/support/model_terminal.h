// A terminal that understands just what the presenter sends, cell by cell
// with the cursor, the deferred wrap of a real one and a scroll region; it
// erases in the current background or, like terminals without that, in the
// default colours. Anything it does not know, and anything terminals do
// differently (a relative move, a line feed or a character while the wrap
// waits behind the last column), is an error, as is scrolling the screen.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/text_screen.h"

namespace testing_support {

class ModelTerminal {
public:
    struct Shown {
        std::string glyph = " ";
        int fg = 0;  // SGR code, or kExact plus 0xRRGGBB; 0: the terminal's default colour
        int bg = 0;
        bool operator==(const Shown&) const = default;
    };

    static constexpr int kExact = 1 << 24;
    // `exactColours`: the frames are to show in the PC palette's 24-bit values;
    // `cursorColour`: a shown cursor in the frame's foreground (OSC 12).
    ModelTerminal(int rows, int columns, bool backgroundColorErase, bool exactColours = false,
                  bool cursorColour = false);

    // Plays the bytes; false at the first error, which error() then names.
    bool apply(std::string_view bytes);
    const std::string& error() const { return error_; }

    // Empty when the terminal shows `frame` as the presenter promises: every cell
    // of the game's area clipped to the terminal (a blank's foreground aside),
    // nothing beyond it touched, the frame's colours, the cursor at the frame's
    // cursor, visible when the frame's is and then in its shape. Otherwise the
    // first difference.
    std::string differenceFrom(const terminal::TextScreen& frame) const;

    const Shown& at(int row, int column) const { return cells_[index(row, column)]; }
    // How often each sequence was seen, by its final byte (with '?' or ' ' where
    // it has one) or as the control character.
    const std::map<std::string, int>& seen() const { return seen_; }

    int row = 1, column = 1;
    int fg = 0, bg = 0;
    bool visible = true;
    bool wrapPending = false;
    std::string shape;
    int cursorColourSet = 0;  // kExact plus 0xRRGGBB; 0: the terminal's own

private:
    int index(int r, int c) const { return (r - 1) * columns_ + (c - 1); }
    bool fail(std::string what);
    bool control(std::string_view bytes, std::size_t& i);
    bool sequence(std::string_view params, char final);
    bool osc(std::string_view text);
    bool put(std::string glyph);
    bool lineFeed();
    void scroll(int lines);
    Shown erased() const { return Shown{" ", 0, backgroundColorErase_ ? bg : 0}; }

    const int rows_, columns_;
    const bool backgroundColorErase_;
    const bool exactColours_;
    const bool cursorColour_;
    std::vector<Shown> cells_;
    int top_ = 1, bottom_;
    std::map<std::string, int> seen_;
    std::string error_;
};

}  // namespace testing_support
