/*
 * Turns text into key presses and plays them back as a terminal. Both ways of reading take from
 * one shared position, so keys come out in script order and none comes twice. Each wait records
 * its screen first, then hands out one key.
 */
#include "support/scripted_terminal.h"

#include <stdexcept>

#include "text/cp852.h"

namespace testing_support {

using terminal::Key;
using terminal::KeyCode;

Script keys(std::string_view utf8, bool typedAhead) {
    auto bytes = text::cp852::fromUtf8(utf8);
    if (!bytes) throw std::invalid_argument("script text is not code page 852");
    Script script;
    for (char ch : *bytes) {
        Key k;
        switch (ch) {
            case '\r': k = Key{KeyCode::Enter}; break;
            case '\t': k = Key{KeyCode::Tab}; break;
            case '\b': k = Key{KeyCode::Backspace}; break;
            case 0x1B: k = Key{KeyCode::Escape}; break;
            case 0x03: k = Key{KeyCode::CtrlC}; break;
            default: k = Key::character(static_cast<std::uint8_t>(ch)); break;
        }
        script.push_back({k, typedAhead});
    }
    return script;
}

Script key(KeyCode code, bool typedAhead) { return Script{{Key{code}, typedAhead}}; }

Script operator+(Script a, const Script& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Stops at the first key not typed ahead, even when later ones are; that key is left for
// waitForKeyPress().
void ScriptedTerminal::takeWaitingKeys(std::deque<Key>& keys) {
    while (next_ < script_.size() && script_[next_].typedAhead) keys.push_back(script_[next_++].key);
}

Key ScriptedTerminal::waitForKeyPress(const terminal::TextScreen& screen) {
    // Recorded before the end check, so the screen on which the script ran out is kept too.
    frames.push_back(screen);
    if (next_ == script_.size()) throw terminal::InputEnded();
    return script_[next_++].key;
}

}  // namespace testing_support
