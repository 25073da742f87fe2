// A terminal for tests: a script of keys in, the screen at every wait out.
// Keys marked as typed ahead are already waiting when the next wait begins.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "terminal/terminal.h"

namespace testing_support {

struct ScriptedKey {
    terminal::Key key;
    bool typedAhead = false;
};

using Script = std::vector<ScriptedKey>;

// The keys of a UTF-8 text: '\r' is Enter, '\t' Tab, '\b' Backspace, 0x1B Esc,
// 0x03 Ctrl+C; other characters in code page 852.
Script keys(std::string_view utf8, bool typedAhead = false);
// The same keys, already waiting when the next wait begins.
inline Script ahead(std::string_view utf8) { return keys(utf8, true); }
Script key(terminal::KeyCode code, bool typedAhead = false);

Script operator+(Script a, const Script& b);

class ScriptedTerminal : public terminal::Terminal {
public:
    explicit ScriptedTerminal(Script script) : script_(std::move(script)) {}

    void open() override { ++opens; }
    void close(const terminal::TextScreen& finalScreen) override {
        ++closes;
        frames.push_back(finalScreen);
    }
    void takeWaitingKeys(std::deque<terminal::Key>& keys) override;
    terminal::Key waitForKeyPress(const terminal::TextScreen& screen) override;
    void beep() override { ++beeps; }

    bool scriptDone() const { return next_ == script_.size(); }
    // The screen at the last wait (or the last frame recorded).
    const terminal::TextScreen& lastFrame() const { return frames.back(); }

    std::vector<terminal::TextScreen> frames;  // one per wait, in order, and the final screen at close
    int beeps = 0;
    int opens = 0;
    int closes = 0;

private:
    Script script_;
    std::size_t next_ = 0;
};

}  // namespace testing_support
