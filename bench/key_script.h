// The scripted session the benchmarks play: key presses as the bytes a
// terminal sends for them, one entry per key, so the same script drives the
// real program in a pseudo-terminal and the game in-process.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// The bytes of the editing keys, in the xterm forms.
namespace keys {
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kHome = "\x1b[H";
inline constexpr std::string_view kEnd = "\x1b[F";
inline constexpr std::string_view kInsert = "\x1b[2~";
inline constexpr std::string_view kDelete = "\x1b[3~";
inline constexpr std::string_view kCtrlLeft = "\x1b[1;5D";
inline constexpr std::string_view kCtrlRight = "\x1b[1;5C";
inline constexpr std::string_view kCtrlEnd = "\x1b[1;5F";
inline constexpr std::string_view kBackspace = "\x7f";
inline constexpr std::string_view kTab = "\t";
inline constexpr std::string_view kEscape = "\x1b";
inline constexpr std::string_view kF1 = "\x1bOP";  // types nothing, ends a wait
}  // namespace keys

class KeyScript {
public:
    // One key per UTF-8 character ('\r' is Enter).
    void type(std::string_view utf8);
    void press(std::string_view bytes) { keys_.emplace_back(bytes); }

    const std::vector<std::string>& keys() const { return keys_; }
    std::size_t size() const { return keys_.size(); }

private:
    std::vector<std::string> keys_;
};

// A lone Esc is only an Esc after the decoder's quiet time, so whoever sends
// it must wait that long before the next key.
inline bool isLoneEscape(std::string_view bytes) { return bytes == keys::kEscape; }

// From the title screen through every screen of the game, with refusals,
// line editing and saved games, until the circus goes bankrupt; at least
// `minimumKeys` keys. Expects the files of writeSessionFiles in its folder.
KeyScript sessionScript(std::size_t minimumKeys);

// The saved games the session needs in its starting folder.
void writeSessionFiles(const std::string& folder);

// A screen the session must show: `text` (UTF-8) somewhere on a frame.
struct ScreenMark {
    std::string name;
    std::string text;
};
std::vector<ScreenMark> screensToVisit();

}  // namespace bench
