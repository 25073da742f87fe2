// The decoding rules. Every sequence is consumed whole, known or not, so no
// byte of a sequence ever comes out as a character:
// - CSI is ESC [ with bytes 0x20-0x3F up to a final byte 0x40-0x7E. SS3 is
//   ESC O and one byte, read the same way so that a modifier some terminals
//   put before its final byte (ESC O 5 D) is consumed with it.
// - st, outside keypad mode, sends some editing keys as the terminal's own
//   editing controls (ESC [ 4 h for Ins, ESC [ P for Del, ESC [ J for
//   Ctrl+End), which no terminal sends for another key: they are decoded too.
// - Known sequences give their editing key; a modifier with the Ctrl bit gives
//   the Ctrl form where the game has one, any other modifier the plain key.
//   The bracketed-paste markers give nothing; any other sequence one Other.
// - A sequence too long for the buffer is consumed to its final byte and gives
//   nothing. A byte that cannot belong to a sequence (a control byte, ESC,
//   DEL, a byte of 0x80 and above) drops the sequence and is decoded afresh,
//   so a Ctrl+C or an Enter is never swallowed.
// - ESC followed at once by a printable character is how terminals send
//   Alt with that key: one Other, so it neither empties the line nor types.
//   ESC followed by any other byte that starts no sequence is Escape, then
//   that byte decoded afresh; ESC ESC is Escape and the start of a new sequence.
// - The old mouse report, ESC [ M and three bytes of any value from 0x20 up,
//   is consumed whole as one Other; a control byte among them ends it and is
//   decoded afresh.
// - An LF is dropped only directly behind a CR (a terminal's CR LF Enter).
// - Invalid UTF-8 (stray continuation bytes, overlong forms, surrogates, an
//   interrupted character) is dropped; a byte that cuts a character short is
//   decoded afresh.
#include "terminal/key_decoder.h"

#include <algorithm>

#include <optional>

#include "text/cp852.h"

namespace terminal {

namespace {

constexpr std::uint8_t kEsc = 0x1B;

struct Parameters {
    bool plain = true;  // digits and ';' only, at most two numbers
    int count = 0;
    int value[2]{};
};

Parameters parse(const std::uint8_t* bytes, std::size_t length) {
    Parameters p;
    if (length == 0) return p;
    p.count = 1;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t b = bytes[i];
        if (b == ';') {
            if (++p.count > 2) p.plain = false;
        } else if (b >= '0' && b <= '9') {
            if (p.count <= 2) {
                int& v = p.value[p.count - 1];
                v = v > 9999 ? v : v * 10 + (b - '0');
            }
        } else {
            p.plain = false;
        }
    }
    return p;
}

// xterm's modifier parameter is 1 plus a bit set in which 4 is Ctrl.
bool hasCtrl(int modifier) { return modifier >= 2 && ((modifier - 1) & 4) != 0; }

Key withCtrl(KeyCode code, bool ctrl) {
    if (ctrl) {
        if (code == KeyCode::Left)
            code = KeyCode::CtrlLeft;
        else if (code == KeyCode::Right)
            code = KeyCode::CtrlRight;
        else if (code == KeyCode::End)
            code = KeyCode::CtrlEnd;
    }
    return Key{code, 0};
}

const Key kOther{KeyCode::Other, 0};

std::optional<KeyCode> cursorKey(std::uint8_t final) {
    switch (final) {
        case 'D': return KeyCode::Left;
        case 'C': return KeyCode::Right;
        case 'H': return KeyCode::Home;
        case 'F': return KeyCode::End;
        default: return std::nullopt;
    }
}

std::optional<KeyCode> tildeKey(int number) {
    switch (number) {
        case 1:
        case 7: return KeyCode::Home;
        case 4:
        case 8: return KeyCode::End;
        case 2: return KeyCode::Insert;
        case 3: return KeyCode::Delete;
        default: return std::nullopt;
    }
}

// ESC [ D, ESC [ 5 D (old xterm), ESC [ 1 ; 5 D and the SS3 forms alike.
Key cursorSequence(KeyCode code, const Parameters& p) {
    int modifier = 1;
    if (p.count == 1) {
        modifier = p.value[0];
    } else if (p.count == 2) {
        if (p.value[0] > 1) return kOther;
        modifier = p.value[1];
    }
    return withCtrl(code, hasCtrl(modifier));
}

// ESC [ (CSI) or ESC O (SS3): the same final byte means different keys.
enum class Introducer : std::uint8_t { Csi, Ss3 };

// st's keys outside keypad mode: its Shift and Ctrl forms where the game has
// no such key are the plain key.
std::optional<KeyCode> editingControlKey(const Parameters& p, std::uint8_t final) {
    const int number = p.count == 0 ? 0 : p.count == 1 ? p.value[0] : -1;
    switch (final) {
        case 'h':
        case 'l': return number == 4 ? std::optional(KeyCode::Insert) : std::nullopt;  // Ins, Shift+Ins
        case 'L': return number == 0 ? std::optional(KeyCode::Insert) : std::nullopt;  // Ctrl+Ins
        case 'P': return number == 0 ? std::optional(KeyCode::Delete) : std::nullopt;
        case 'K':  // Shift+End, Shift+Del
            return number == 0   ? std::optional(KeyCode::End)
                   : number == 2 ? std::optional(KeyCode::Delete)
                                 : std::nullopt;
        case 'J':  // Ctrl+End, Shift+Home
            return number == 0   ? std::optional(KeyCode::CtrlEnd)
                   : number == 2 ? std::optional(KeyCode::Home)
                                 : std::nullopt;
        default: return std::nullopt;
    }
}

std::optional<Key> decodeSequence(Introducer introducer, const std::uint8_t* bytes, std::size_t length,
                                  std::uint8_t final, bool cursorKeysNormal) {
    const bool csi = introducer == Introducer::Csi;
    const Parameters p = parse(bytes, length);
    if (!p.plain) return kOther;
    if (!csi && cursorKeysNormal && p.count == 0 && (final == 'D' || final == 'C'))
        return Key{final == 'D' ? KeyCode::CtrlLeft : KeyCode::CtrlRight, 0};
    if (auto code = cursorKey(final)) return cursorSequence(*code, p);
    if (csi) {
        if (auto code = editingControlKey(p, final)) return Key{*code, 0};
    }
    if (!csi) {
        if (p.count != 0) return kOther;
        if (final == 'd') return Key{KeyCode::CtrlLeft, 0};
        if (final == 'c') return Key{KeyCode::CtrlRight, 0};
        // The keypad in application mode, which another program may have left on.
        if (final == 'M') return Key{KeyCode::Enter, 0};
        if (final >= 'j' && final <= 'y') {
            constexpr char kKeypad[] = "*+,-./0123456789";
            return Key::character(static_cast<std::uint8_t>(kKeypad[final - 'j']));
        }
        return kOther;
    }
    if (final == '~') {
        if (p.count == 1 && (p.value[0] == 200 || p.value[0] == 201)) return std::nullopt;
        auto code = p.count >= 1 ? tildeKey(p.value[0]) : std::nullopt;
        if (!code) return kOther;
        return withCtrl(*code, p.count == 2 && hasCtrl(p.value[1]));
    }
    if (final == '^' && p.count == 1) {  // rxvt's Ctrl forms
        auto code = tildeKey(p.value[0]);
        return code ? withCtrl(*code, true) : kOther;
    }
    return kOther;
}

}  // namespace

void KeyDecoder::feed(std::uint8_t byte, std::deque<Key>& keys) {
    const bool afterCr = afterCr_;
    afterCr_ = false;
    switch (state_) {
        case State::Ground:
            if (byte == '\n' && afterCr) return;
            feedGround(byte, keys);
            return;
        case State::Escape:
            if (byte == '[' || byte == 'O') {
                state_ = byte == '[' ? State::Csi : State::Ss3;
                length_ = 0;
                overflow_ = false;
                return;
            }
            state_ = State::Ground;
            if (byte >= 0x20 && byte < 0x7F) {
                keys.push_back(kOther);
                return;
            }
            if (byte >= 0xC2 && byte <= 0xF4) {
                startUtf8(byte);
                utf8AfterEscape_ = true;
                return;
            }
            keys.push_back(Key{KeyCode::Escape, 0});
            feedGround(byte, keys);
            return;
        case State::Csi:
        case State::Ss3: feedSequence(byte, keys); return;
        case State::Utf8: feedUtf8(byte, keys); return;
        case State::Mouse: feedMouse(byte, keys); return;
    }
}

void KeyDecoder::feedGround(std::uint8_t byte, std::deque<Key>& keys) {
    if (byte >= 0x20 && byte < 0x7F) {
        keys.push_back(Key::character(byte));
        return;
    }
    switch (byte) {
        case '\r':
            afterCr_ = true;
            keys.push_back(Key{KeyCode::Enter, 0});
            return;
        case '\n': keys.push_back(Key{KeyCode::Enter, 0}); return;
        case 0x7F:
        case 0x08: keys.push_back(Key{KeyCode::Backspace, 0}); return;
        case '\t': keys.push_back(Key{KeyCode::Tab, 0}); return;
        case 0x03: keys.push_back(Key{KeyCode::CtrlC, 0}); return;
        case kEsc: state_ = State::Escape; return;
        default: break;
    }
    if (byte < 0x20) {
        keys.push_back(kOther);
        return;
    }
    if (singleByteInput_) {
        const std::uint8_t ch = (*singleByteInput_)[byte - 0x80];
        keys.push_back(ch ? Key::character(ch) : Key{KeyCode::Unmappable, 0});
        return;
    }
    // A UTF-8 lead byte; anything else at this point is not UTF-8 and is dropped.
    if (byte >= 0xC2 && byte <= 0xF4) {
        startUtf8(byte);
        utf8AfterEscape_ = false;
    }
}

void KeyDecoder::startUtf8(std::uint8_t byte) {
    if (byte <= 0xDF) {
        utf8Needed_ = 1;
        utf8Value_ = byte & 0x1F;
    } else if (byte <= 0xEF) {
        utf8Needed_ = 2;
        utf8Value_ = byte & 0x0F;
    } else {
        utf8Needed_ = 3;
        utf8Value_ = byte & 0x07;
    }
    utf8Length_ = static_cast<std::uint8_t>(utf8Needed_ + 1);
    state_ = State::Utf8;
}

void KeyDecoder::feedSequence(std::uint8_t byte, std::deque<Key>& keys) {
    // rxvt ends its Shift forms of Ins, Del, Home and End with '$' (ESC [ 2 $):
    // the plain keys, not an intermediate byte waiting for a final one.
    if (byte == '$' && state_ == State::Csi && length_ > 0 && !overflow_ &&
        std::all_of(buffer_, buffer_ + length_, [](std::uint8_t b) { return b >= '0' && b <= '9'; })) {
        state_ = State::Ground;
        if (auto key = decodeSequence(Introducer::Csi, buffer_, length_, '~', cursorKeysNormal_)) keys.push_back(*key);
        return;
    }
    if (byte >= 0x20 && byte <= 0x3F) {
        if (length_ < sizeof buffer_)
            buffer_[length_++] = byte;
        else
            overflow_ = true;
        return;
    }
    const bool csi = state_ == State::Csi;
    state_ = State::Ground;
    if (byte >= 0x40 && byte <= 0x7E) {
        if (overflow_) return;
        if (csi && byte == 'M' && length_ == 0) {
            state_ = State::Mouse;
            mouseBytesLeft_ = 3;
            return;
        }
        if (auto key =
                decodeSequence(csi ? Introducer::Csi : Introducer::Ss3, buffer_, length_, byte, cursorKeysNormal_))
            keys.push_back(*key);
        return;
    }
    feedGround(byte, keys);
}

void KeyDecoder::feedUtf8(std::uint8_t byte, std::deque<Key>& keys) {
    if ((byte & 0xC0) != 0x80) {
        state_ = State::Ground;
        feedGround(byte, keys);
        return;
    }
    utf8Value_ = (utf8Value_ << 6) | (byte & 0x3F);
    if (--utf8Needed_ > 0) return;
    state_ = State::Ground;
    constexpr char32_t kShortest[5] = {0, 0, 0x80, 0x800, 0x10000};
    const char32_t c = utf8Value_;
    if (c < kShortest[utf8Length_] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return;
    if (utf8AfterEscape_)
        keys.push_back(kOther);
    else if (auto ch = text::cp852::fromUnicode(c))
        keys.push_back(Key::character(*ch));
    else
        keys.push_back(Key{KeyCode::Unmappable, 0});
}

void KeyDecoder::feedMouse(std::uint8_t byte, std::deque<Key>& keys) {
    if (byte < 0x20) {
        state_ = State::Ground;
        feedGround(byte, keys);
        return;
    }
    if (--mouseBytesLeft_ > 0) return;
    state_ = State::Ground;
    keys.push_back(kOther);
}

void KeyDecoder::timeout(std::deque<Key>& keys) {
    if (state_ == State::Escape) keys.push_back(Key{KeyCode::Escape, 0});
    state_ = State::Ground;
    afterCr_ = false;
}

bool KeyDecoder::pending() const { return state_ != State::Ground; }

}  // namespace terminal
