// Console key events to the game's keys, built with the system's own
// constants, so the mapping's copies of them are checked too.
#include "windows/key_events.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "text/cp852.h"

namespace {

using terminal::Key;
using terminal::KeyCode;
using windows::KeyEvent;

constexpr Key key(KeyCode code) { return Key{code, 0}; }
// For one character that code page 852 has: the result of fromUtf8 is dereferenced unasked, and
// only its first byte is used.
Key ch(std::string_view utf8) { return Key::character(static_cast<std::uint8_t>(text::cp852::fromUtf8(utf8)->at(0))); }

constexpr DWORD kCtrl = LEFT_CTRL_PRESSED;
// Windows reports AltGr as right Alt together with left Ctrl. The mapping therefore can't take the
// Ctrl bit alone as a Ctrl key: AltGr+C has to type a character, not end the answer.
constexpr DWORD kAltGr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;

// A single press. A character of 0 stands for a key that brings none, such as an arrow. The
// character is one UTF-16 unit, so anything beyond the BMP needs two of these events.
KeyEvent down(WORD virtualKey, wchar_t character = 0, DWORD controls = 0) {
    return KeyEvent{true, 1, virtualKey, static_cast<char16_t>(character), controls};
}

// appendKeys adds to the queue it is given. A new queue for each event keeps the keys of one case
// out of the next, and the copy to a vector lets the result be compared with Case::keys.
std::vector<Key> keysOf(const KeyEvent& event) {
    std::deque<Key> keys;
    windows::appendKeys(event, keys);
    return {keys.begin(), keys.end()};
}

// An empty `keys` says that the event must add nothing, which differs from one KeyCode::Other:
// that is still a key and can end a wait.
struct Case {
    const char* what;
    KeyEvent event;
    std::vector<Key> keys;
};

// EXPECT_EQ lets the remaining rows run after a mismatch, and `what` tells which row it was.
void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(keysOf(c.event), c.keys) << c.what;
}

// Where both are present, the virtual key outweighs the character: Enter gives the same key with
// \r or \n, and Backspace with \b or 0x7F. The control letters go the other way, since 'H' becomes
// Backspace only through its \b with Ctrl. Keys with no use here give Other instead of vanishing.
TEST(KeyEvents, EditingKeysComeByTheirVirtualKey) {
    expectCases({
        {"Left", down(VK_LEFT), {key(KeyCode::Left)}},
        {"Right", down(VK_RIGHT), {key(KeyCode::Right)}},
        {"Home", down(VK_HOME), {key(KeyCode::Home)}},
        {"End", down(VK_END), {key(KeyCode::End)}},
        {"Ins", down(VK_INSERT), {key(KeyCode::Insert)}},
        {"Del", down(VK_DELETE), {key(KeyCode::Delete)}},
        {"Ctrl+Left", down(VK_LEFT, 0, kCtrl), {key(KeyCode::CtrlLeft)}},
        {"Ctrl+Right (right Ctrl)", down(VK_RIGHT, 0, RIGHT_CTRL_PRESSED), {key(KeyCode::CtrlRight)}},
        {"Ctrl+End", down(VK_END, 0, kCtrl), {key(KeyCode::CtrlEnd)}},
        {"Ctrl+Home is Home", down(VK_HOME, 0, kCtrl), {key(KeyCode::Home)}},
        {"Shift+Left is Left", down(VK_LEFT, 0, SHIFT_PRESSED), {key(KeyCode::Left)}},
        {"the keypad's Del with Num Lock off", down(VK_DELETE, 0, 0), {key(KeyCode::Delete)}},
        {"Esc", down(VK_ESCAPE, 0x1B), {key(KeyCode::Escape)}},
        {"Tab", down(VK_TAB, L'\t'), {key(KeyCode::Tab)}},
        {"Shift+Tab", down(VK_TAB, L'\t', SHIFT_PRESSED), {key(KeyCode::Tab)}},
        {"Backspace", down(VK_BACK, L'\b'), {key(KeyCode::Backspace)}},
        {"Ctrl+Backspace", down(VK_BACK, 0x7F, kCtrl), {key(KeyCode::Backspace)}},
        {"Enter", down(VK_RETURN, L'\r'), {key(KeyCode::Enter)}},
        {"the keypad's Enter", down(VK_RETURN, L'\r', ENHANCED_KEY), {key(KeyCode::Enter)}},
        {"Ctrl+Enter", down(VK_RETURN, L'\n', kCtrl), {key(KeyCode::Enter)}},
        // As a terminal sends them: Ctrl+H is Backspace, Ctrl+M Enter, Ctrl+[ Esc.
        {"Ctrl+H", down('H', L'\b', kCtrl), {key(KeyCode::Backspace)}},
        {"Ctrl+M", down('M', L'\r', kCtrl), {key(KeyCode::Enter)}},
        {"Ctrl+[", down(VK_OEM_4, 0x1B, kCtrl), {key(KeyCode::Escape)}},
        {"Up", down(VK_UP), {key(KeyCode::Other)}},
        {"F1", down(VK_F1), {key(KeyCode::Other)}},
        {"Ctrl+A", down('A', 0x01, kCtrl), {key(KeyCode::Other)}},
        {"Ctrl+Z", down('Z', 0x1A, kCtrl), {key(KeyCode::Other)}},
    });
}

// Either Ctrl key counts, and the character isn't needed: 'C' with right Ctrl and character 0 is
// still CtrlC. Ctrl+Break arrives under a virtual key of its own, VK_CANCEL, and must give the
// same key.
TEST(KeyEvents, CtrlCAndCtrlBreakEndTheAnswer) {
    expectCases({
        {"Ctrl+C", down('C', 0x03, kCtrl), {key(KeyCode::CtrlC)}},
        {"Ctrl+C with no character", down('C', 0, RIGHT_CTRL_PRESSED), {key(KeyCode::CtrlC)}},
        {"Ctrl+Shift+C", down('C', 0x03, kCtrl | SHIFT_PRESSED), {key(KeyCode::CtrlC)}},
        {"Ctrl+Break", down(VK_CANCEL, 0x03, kCtrl), {key(KeyCode::CtrlC)}},
        // AltGr+C types what the layout puts there (& on a Czech keyboard).
        {"AltGr+C", down('C', L'&', kAltGr), {ch("&")}},
    });
}

// Here the character decides and the virtual key is ignored: '6' with ž types ž, and even virtual
// key 0 types its character. A character outside the code page gives Unmappable, so a refusal can
// be told from a key without meaning. The surrogate pair 0xD83D 0xDE00 is U+1F600, whose halves
// are mapped separately, as Unmappable and then Other.
TEST(KeyEvents, CharactersComeInCodePage852) {
    expectCases({
        {"a", down('A', L'a'), {ch("a")}},
        {"Shift+A", down('A', L'A', SHIFT_PRESSED), {ch("A")}},
        {"7", down('7', L'7'), {ch("7")}},
        {"a blank", down(VK_SPACE, L' '), {ch(" ")}},
        {"ž", down('6', L'ž'), {ch("ž")}},
        {"Ř with Caps Lock", down('5', L'Ř', CAPSLOCK_ON), {ch("Ř")}},
        {"ů", down(VK_OEM_1, L'ů'), {ch("ů")}},
        {"a keypad digit", down(VK_NUMPAD5, L'5', NUMLOCK_ON), {ch("5")}},
        {"AltGr+V is @", down('V', L'@', kAltGr), {ch("@")}},
        {"a key with no virtual key (a paste)", down(0, L'x'), {ch("x")}},
        {"the euro sign", down('E', L'€', kAltGr), {key(KeyCode::Unmappable)}},
        {"a Chinese character", down(0, L'中'), {key(KeyCode::Unmappable)}},
        // A character beyond the BMP comes as two events: one refusal for both.
        {"its high surrogate", down(0, 0xD83D), {key(KeyCode::Unmappable)}},
        {"its low surrogate", down(0, 0xDE00), {key(KeyCode::Other)}},
    });
}

// Alt on either side without Ctrl suppresses the character, and also Enter, Backspace and Esc.
// Only the pair right Alt and left Ctrl types, as AltGr. Left is the exception among these rows:
// it keeps its meaning under Alt.
TEST(KeyEvents, AltWithAKeyTypesNothingButEndsAWait) {
    expectCases({
        {"Alt+a", down('A', L'a', LEFT_ALT_PRESSED), {key(KeyCode::Other)}},
        {"Alt+1", down('1', L'1', LEFT_ALT_PRESSED), {key(KeyCode::Other)}},
        {"right Alt alone, as some layouts have it", down('A', L'a', RIGHT_ALT_PRESSED), {key(KeyCode::Other)}},
        {"Alt+Enter", down(VK_RETURN, L'\r', LEFT_ALT_PRESSED), {key(KeyCode::Other)}},
        {"Alt+Backspace", down(VK_BACK, L'\b', LEFT_ALT_PRESSED), {key(KeyCode::Other)}},
        {"Alt+Esc", down(VK_ESCAPE, 0x1B, LEFT_ALT_PRESSED), {key(KeyCode::Other)}},
        {"Alt+Left moves as Left does", down(VK_LEFT, 0, LEFT_ALT_PRESSED), {key(KeyCode::Left)}},
        {"a keypad digit of an Alt code", down(VK_NUMPAD1, 0, LEFT_ALT_PRESSED | NUMLOCK_ON), {key(KeyCode::Other)}},
    });
}

// These presses carry no character and must still give exactly one key, so that a wait for any key
// ends.
TEST(KeyEvents, ModifierAndLockKeysAloneEndAWaitAndTypeNothing) {
    for (WORD virtualKey : {VK_SHIFT, VK_CONTROL, VK_MENU, VK_CAPITAL, VK_NUMLOCK, VK_SCROLL, VK_LWIN}) {
        EXPECT_EQ(keysOf(down(virtualKey)), std::vector<Key>{key(KeyCode::Other)}) << virtualKey;
    }
}

// An Alt code is typed in two stages: each keypad digit pressed under Alt gives Other, and the
// finished character comes with the release of VK_MENU. That is the one release that may add a
// key, and only when its character isn't 0. Dropping all releases would lose it.
TEST(KeyEvents, ReleasesGiveNothingButTheCharacterOfAnAltCode) {
    const auto up = [](WORD virtualKey, wchar_t character, DWORD controls = 0) {
        return KeyEvent{false, 1, virtualKey, static_cast<char16_t>(character), controls};
    };
    expectCases({
        {"a released", up('A', L'a'), {}},
        {"Enter released", up(VK_RETURN, L'\r'), {}},
        {"Shift released", up(VK_SHIFT, 0), {}},
        {"Alt released after nothing", up(VK_MENU, 0), {}},
        // Alt+0253 (or a paste of a character the layout lacks) arrives with Alt's release.
        {"Alt released with ý", up(VK_MENU, L'ý'), {ch("ý")}},
        {"Alt released with a character the code page lacks", up(VK_MENU, L'€'), {key(KeyCode::Unmappable)}},
    });
}

// One event can stand for several presses: a repeat count of 3 gives three equal keys, for
// characters and editing keys alike. A count of 0 is taken as 1, or the press would be lost.
TEST(KeyEvents, AHeldKeysRepeatsComeOneKeyEach) {
    KeyEvent held = down('A', L'x');
    held.repeatCount = 3;
    EXPECT_EQ(keysOf(held), (std::vector<Key>{ch("x"), ch("x"), ch("x")}));
    held = down(VK_LEFT);
    held.repeatCount = 2;
    EXPECT_EQ(keysOf(held), (std::vector<Key>{key(KeyCode::Left), key(KeyCode::Left)}));
    held.repeatCount = 0;  // as some consoles send it
    EXPECT_EQ(keysOf(held), std::vector<Key>{key(KeyCode::Left)});
}

}  // namespace
