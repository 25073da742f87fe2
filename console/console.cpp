// The console operations over the screen model, the type-ahead queue and the
// terminal, and the frame that opens and closes the game's screens.
#include "console/console.h"

#include "text/number_format.h"

namespace console {

// The open flag is set only after the terminal has opened, so if opening throws, closeConsole
// still leaves the terminal alone.
void Console::openConsole() {
    terminal_.open();
    open_ = true;
    screen_.setTextCursor(terminal::TextCursor::Hidden);
}

void Console::closeConsole() {
    if (!open_) return;
    // Cleared before the terminal is closed, so a second call returns at once, even when the first
    // one threw.
    open_ = false;
    terminal_.close(screen_);
}

void Console::waitForKey() {
    screen_.setTextCursor(terminal::TextCursor::Hidden);
    // Waiting keys go into the queue ahead of the key that ends the wait, which keeps the queue in
    // typed order.
    terminal_.takeWaitingKeys(typeAhead_);
    typeAhead_.push_back(terminal_.waitForKeyPress(screen_));
}

terminal::Key Console::nextTypedKey() {
    // The terminal is asked only when the queue is empty, so older keys are handed out first; the
    // blocking wait comes last and its key bypasses the queue.
    if (typeAhead_.empty()) terminal_.takeWaitingKeys(typeAhead_);
    if (typeAhead_.empty()) return terminal_.waitForKeyPress(screen_);
    terminal::Key key = typeAhead_.front();
    typeAhead_.pop_front();
    return key;
}

void Console::showScreenTitle(std::string_view title, std::initializer_list<std::string_view> headings) {
    screen_.clearScreen();
    screen_.setColors(terminal::kBrightWhite, terminal::kBlue);
    screen_.writeLine({});
    screen_.writeLine(title);
    screen_.writeLine({});
    for (std::string_view heading : headings) screen_.writeLine(heading);
    screen_.setColors(terminal::kLightMagenta, terminal::kBlue);
}

void Console::writePressKeyLine() {
    screen_.writeLine({});
    // These colours stay set afterwards; nothing here restores the caller's.
    screen_.setColors(terminal::kBrightWhite, terminal::kBlue);
    screen_.writeLine(kPressKeyLine);
}

void Console::finishScreen() {
    writePressKeyLine();
    waitForKey();
}

void writeNumber(Console& console, float value) { console.writeText(text::formatNumber(value)); }
void writeNumber(Console& console, double value) { console.writeText(text::formatNumber(value)); }
void writeNumber(Console& console, std::int16_t value) { console.writeText(text::formatNumber(value)); }

}  // namespace console
