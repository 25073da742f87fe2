// Decodes the bytes a terminal sends into key presses. Pure state machine:
// fed one byte at a time, and told when a short quiet time has passed so a
// lone Esc can be told from the start of a sequence.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>

#include "terminal/key.h"

namespace terminal {

class KeyDecoder {
public:
    // Bytes from 0x80 on are UTF-8.
    KeyDecoder() = default;
    // Bytes from 0x80 on are single characters of the terminal's codeset,
    // here with their code page 852 bytes (0: the code page lacks it).
    explicit KeyDecoder(const std::array<std::uint8_t, 128>& singleByteInput) : singleByteInput_(singleByteInput) {}

    // The terminal was put into normal cursor-key mode, where every terminal
    // sends its arrows as ESC [ D and ESC [ C: ESC O D and ESC O C are then
    // PuTTY's Ctrl+arrows. Otherwise they are the arrows of application mode.
    void setCursorKeysNormal(bool normal) { cursorKeysNormal_ = normal; }

    // Feeds one byte; appends any keys it completes.
    void feed(std::uint8_t byte, std::deque<Key>& keys);
    // About 25 ms passed with no byte: a lone Esc becomes Escape, any other
    // unfinished sequence is dropped.
    void timeout(std::deque<Key>& keys);
    // A sequence is under way; the caller should wait the quiet time for more.
    bool pending() const;

private:
    enum class State : std::uint8_t { Ground, Escape, Csi, Ss3, Utf8, Mouse };

    void feedGround(std::uint8_t byte, std::deque<Key>& keys);
    void feedSequence(std::uint8_t byte, std::deque<Key>& keys);
    void feedUtf8(std::uint8_t byte, std::deque<Key>& keys);
    void feedMouse(std::uint8_t byte, std::deque<Key>& keys);
    void startUtf8(std::uint8_t byte);
    void finishSequence(std::uint8_t final, std::deque<Key>& keys);

    State state_ = State::Ground;
    // Parameter and intermediate bytes of the sequence under way.
    std::uint8_t buffer_[32]{};
    std::uint8_t length_ = 0;
    bool overflow_ = false;
    std::uint8_t utf8Needed_ = 0;
    std::uint8_t utf8Length_ = 0;
    char32_t utf8Value_ = 0;
    bool utf8AfterEscape_ = false;  // Alt+character: a key that types nothing
    std::uint8_t mouseBytesLeft_ = 0;
    bool afterCr_ = false;
    bool cursorKeysNormal_ = false;
    std::optional<std::array<std::uint8_t, 128>> singleByteInput_;
};

}  // namespace terminal
