// The mapping. Virtual-key codes and control-key flags are Windows' own
// values (winuser.h, wincon.h), written out so the mapping stays pure.
#include "windows/key_events.h"

#include <optional>

#include "text/cp852.h"

namespace windows {

namespace {

using terminal::Key;
using terminal::KeyCode;

namespace vk {
constexpr std::uint16_t kCancel = 0x03;  // Ctrl+Break
constexpr std::uint16_t kBack = 0x08;
constexpr std::uint16_t kTab = 0x09;
constexpr std::uint16_t kReturn = 0x0D;
constexpr std::uint16_t kMenu = 0x12;  // Alt
constexpr std::uint16_t kEscape = 0x1B;
constexpr std::uint16_t kEnd = 0x23;
constexpr std::uint16_t kHome = 0x24;
constexpr std::uint16_t kLeft = 0x25;
constexpr std::uint16_t kRight = 0x27;
constexpr std::uint16_t kInsert = 0x2D;
constexpr std::uint16_t kDelete = 0x2E;
constexpr std::uint16_t kC = 0x43;
}  // namespace vk

constexpr std::uint32_t kRightAlt = 0x0001;
constexpr std::uint32_t kLeftAlt = 0x0002;
constexpr std::uint32_t kRightCtrl = 0x0004;
constexpr std::uint32_t kLeftCtrl = 0x0008;

const Key kOther{KeyCode::Other, 0};

std::optional<KeyCode> editingKey(std::uint16_t virtualKey, bool ctrl) {
    switch (virtualKey) {
        case vk::kLeft: return ctrl ? KeyCode::CtrlLeft : KeyCode::Left;
        case vk::kRight: return ctrl ? KeyCode::CtrlRight : KeyCode::Right;
        case vk::kHome: return KeyCode::Home;
        case vk::kEnd: return ctrl ? KeyCode::CtrlEnd : KeyCode::End;
        case vk::kInsert: return KeyCode::Insert;
        case vk::kDelete: return KeyCode::Delete;
        default: return std::nullopt;
    }
}

// The control characters a terminal sends for these keys (Ctrl+H is
// Backspace, Ctrl+M Enter and so on), so they edit as they would there.
std::optional<KeyCode> controlKey(std::uint16_t virtualKey, char16_t character) {
    switch (virtualKey) {
        case vk::kReturn: return KeyCode::Enter;
        case vk::kBack: return KeyCode::Backspace;
        case vk::kTab: return KeyCode::Tab;
        case vk::kEscape: return KeyCode::Escape;
        case vk::kCancel: return KeyCode::CtrlC;
        default: break;
    }
    switch (character) {
        case u'\r':
        case u'\n': return KeyCode::Enter;
        case u'\b':
        case 0x7F: return KeyCode::Backspace;
        case u'\t': return KeyCode::Tab;
        case 0x1B: return KeyCode::Escape;
        case 0x03: return KeyCode::CtrlC;
        default: return std::nullopt;
    }
}

Key characterKey(char16_t character) {
    // A character beyond the BMP comes as two events: one refusal for both.
    if (character >= 0xDC00 && character <= 0xDFFF) return kOther;
    if (character < 0x20) return kOther;
    const auto byte = text::cp852::fromUnicode(character);
    return byte ? Key::character(*byte) : Key{KeyCode::Unmappable, 0};
}

std::optional<Key> keyOf(const KeyEvent& event) {
    const bool ctrl = (event.controlKeys & (kLeftCtrl | kRightCtrl)) != 0;
    const bool alt = (event.controlKeys & (kLeftAlt | kRightAlt)) != 0;
    if (!event.keyDown) {
        if (event.virtualKey == vk::kMenu && event.character != 0) return characterKey(event.character);
        return std::nullopt;
    }
    if (event.virtualKey == vk::kC && ctrl && !alt) return Key{KeyCode::CtrlC, 0};
    if (const auto code = editingKey(event.virtualKey, ctrl)) return Key{*code, 0};
    // Alt alone with a key; Ctrl with Alt is AltGr, which types what it gives.
    if (alt && !ctrl) return kOther;
    if (const auto code = controlKey(event.virtualKey, event.character)) return Key{*code, 0};
    if (event.character == 0) return kOther;
    return characterKey(event.character);
}

}  // namespace

void appendKeys(const KeyEvent& event, std::deque<terminal::Key>& keys) {
    const auto key = keyOf(event);
    if (!key) return;
    // A held key's repeats can come folded into one event.
    const int count = event.keyDown && event.repeatCount > 1 ? event.repeatCount : 1;
    for (int i = 0; i < count; ++i) keys.push_back(*key);
}

}  // namespace windows
