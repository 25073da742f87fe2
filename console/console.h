// The one console of the game: the screen model, the type-ahead queue and the
// terminal behind them, with the screen frame every screen opens and closes with.
// All texts are code page 852 bytes.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string_view>

#include "terminal/key.h"
#include "terminal/terminal.h"
#include "terminal/text_screen.h"
#include "text/cp852.h"

namespace console {

class Console {
public:
    explicit Console(terminal::Terminal& terminal) : terminal_(terminal) {}

    void openConsole();
    void closeConsole();

    void clearScreen() { screen_.clearScreen(); }
    void setColors(std::uint8_t fg, std::uint8_t bg) { screen_.setColors(fg, bg); }
    void moveCursor(int row, int column) { screen_.moveCursor(row, column); }
    void writeText(std::string_view text) { screen_.writeText(text); }
    void writeLine(std::string_view text) { screen_.writeLine(text); }

    // Ends at the next key pressed after it begins; keys already waiting stay
    // queued and do not end it, and the key that ends it joins the queue.
    void waitForKey();

    // clearScreen, an empty line, the title, an empty line and the headings in
    // 15 on 1; then 13 on 1.
    void showScreenTitle(std::string_view title, std::initializer_list<std::string_view> headings = {});
    // An empty line and the press-key line in 15 on 1, ended.
    void writePressKeyLine();
    // writePressKeyLine, then waitForKey.
    void finishScreen();

    // For typed answers: the next key, from the type-ahead queue first.
    terminal::Key nextTypedKey();
    // Takes from the front of the type-ahead queue, without waiting, the keys
    // for which `refused` holds.
    template <typename Predicate>
    void dropTypedKeys(Predicate refused) {
        while (!typeAhead_.empty() && refused(typeAhead_.front())) typeAhead_.pop_front();
    }
    void beep() { terminal_.beep(); }
    void setTextCursor(terminal::TextCursor state) { screen_.setTextCursor(state); }

    const terminal::TextScreen& screen() const { return screen_; }
    const std::deque<terminal::Key>& typeAhead() const { return typeAhead_; }

private:
    terminal::Terminal& terminal_;
    terminal::TextScreen screen_;
    std::deque<terminal::Key> typeAhead_;
    bool open_ = false;
};

// writeText of formatNumber, in one piece so it stays on one row.
void writeNumber(Console& console, float value);
void writeNumber(Console& console, double value);
void writeNumber(Console& console, std::int16_t value);

// The texts of the screen frame.
inline constexpr std::string_view kPressKeyLine = " Stiskněte nějakou klávesu..."_cp;

}  // namespace console
