// The line of a typed answer while it is edited: the characters (code page 852
// bytes, at most 255), the edit position and insert mode. A pure state machine
// fed with keys; the prompt shows its state on the screen after every key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "terminal/key.h"

namespace console {

enum class EditResult : std::uint8_t {
    Typing,    // the line may have changed; go on
    Beep,      // refused (too long, or a character the code page lacks)
    Finished,  // Enter
    Break,     // Ctrl+C: the program ends
};

class LineEditor {
public:
    static constexpr std::size_t kMaxLength = 255;

    EditResult press(terminal::Key key);
    // Whether `key` would be refused with the line left as it is (a printable
    // character behind a full line, say), so that a run of them can be
    // refused at once.
    bool wouldRefuse(terminal::Key key) const;

    const std::string& line() const { return line_; }
    std::size_t position() const { return position_; }
    bool insertMode() const { return insert_; }

private:
    // Types one character at the edit position; false when the line is full.
    bool type(char ch);

    std::string line_;
    std::size_t position_ = 0;
    bool insert_ = false;
};

}  // namespace console
