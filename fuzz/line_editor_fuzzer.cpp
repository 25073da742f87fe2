// Any bytes as what a terminal sends while the game asks for typed answers:
// the bytes go through the key decoder (0xFF stands for the quiet time that
// ends a lone Esc) into number and text prompts asked one after another.
// At every wait the screen must show the line being edited with the cursor at
// its edit position, the line never exceeds 255 characters, the cursor stays
// on the screen, every answer taken is finite or at most 255 long, and a key
// the editor would refuse changes nothing.
// Ctrl+C and the end of the bytes end one input.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/line_editor.h"
#include "console/prompts.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal.h"
#include "terminal/text_screen.h"

namespace {

constexpr std::uint8_t kQuietTime = 0xFF;  // never UTF-8: the decoder would only drop it

void check(bool condition) {
    if (!condition) __builtin_trap();
}

void checkCursor(const terminal::TextScreen& screen) {
    check(screen.cursorRow() >= 1 && screen.cursorRow() <= terminal::kScrollRows);
    check(screen.cursorColumn() >= 1 && screen.cursorColumn() <= terminal::kColumns + 1);
}

// Hands the decoded keys to the console and follows them with an editor of
// its own: every key handed over is consumed before the next wait, so at a
// wait this editor holds what the prompt's editor holds.
class FuzzTerminal : public terminal::Terminal {
public:
    explicit FuzzTerminal(std::span<const std::uint8_t> bytes) : rest_(bytes) {}

    void open() override {}
    void close(const terminal::TextScreen&) override {}
    void beep() override {}

    // Keys decoded with the last one returned came in the same read.
    void takeWaitingKeys(std::deque<terminal::Key>& keys) override {
        while (!decoded_.empty()) keys.push_back(handOver());
    }

    terminal::Key waitForKeyPress(const terminal::TextScreen& screen) override {
        checkScreen(screen);
        while (decoded_.empty()) {
            if (rest_.empty()) {
                if (ended_) throw terminal::InputEnded();
                ended_ = true;
                decoder_.timeout(decoded_);
                continue;
            }
            const std::uint8_t byte = rest_.front();
            rest_ = rest_.subspan(1);
            if (byte == kQuietTime)
                decoder_.timeout(decoded_);
            else
                decoder_.feed(byte, decoded_);
        }
        return handOver();
    }

private:
    terminal::Key handOver() {
        const terminal::Key key = decoded_.front();
        decoded_.pop_front();
        // A key the editor says it would refuse (the prompt drops a run of
        // them at once) is refused and changes nothing.
        const bool refused = editor_.wouldRefuse(key);
        const std::string line = editor_.line();
        const std::size_t position = editor_.position();
        const bool insert = editor_.insertMode();
        const console::EditResult result = editor_.press(key);
        if (refused)
            check(result == console::EditResult::Beep && editor_.line() == line && editor_.position() == position &&
                  editor_.insertMode() == insert);
        if (result == console::EditResult::Finished) editor_ = console::LineEditor();
        check(editor_.line().size() <= console::LineEditor::kMaxLength);
        check(editor_.position() <= editor_.line().size());
        return key;
    }

    // The line stands around the cursor in reading order, rows running on.
    void checkScreen(const terminal::TextScreen& screen) const {
        checkCursor(screen);
        check(screen.textCursor() == (editor_.insertMode() ? terminal::TextCursor::Tall : terminal::TextCursor::Shown));
        check(screen.cursorColumn() <= terminal::kColumns);  // placed on a cell to type into
        const std::string& line = editor_.line();
        const long cursor = (screen.cursorRow() - 1L) * terminal::kColumns + screen.cursorColumn() - 1;
        const long start = cursor - static_cast<long>(editor_.position());
        check(start >= 0);
        check(start + static_cast<long>(line.size()) <= static_cast<long>(terminal::kScrollRows) * terminal::kColumns);
        for (std::size_t i = 0; i < line.size(); ++i) {
            const long cell = start + static_cast<long>(i);
            const int row = static_cast<int>(cell / terminal::kColumns) + 1;
            const int column = static_cast<int>(cell % terminal::kColumns) + 1;
            check(screen.cell(row, column).ch == static_cast<std::uint8_t>(line[i]));
        }
    }

    std::span<const std::uint8_t> rest_;
    terminal::KeyDecoder decoder_;
    std::deque<terminal::Key> decoded_;
    console::LineEditor editor_;
    bool ended_ = false;
};

// Where the prompts stand: the top, the scrolling bottom row, a prompt that
// fills its row to column 80, one that does not fit behind the cursor, and
// an answer starting in the last column.
struct Layout {
    int row;
    int column;
    std::string_view prompt;
};

constexpr Layout kLayouts[] = {
    {1, 1, " Zadejte vaši volbu číslem (1-10):"_cp},
    {24, 1, " Kolik kusů chcete koupit"_cp},
    {12, 70, " Počet ks:"_cp},
    {24, 75, " Zadejte jméno souboru:"_cp},
    {23, 79, ":"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzTerminal terminal(std::span<const std::uint8_t>(data, size));
    console::Console console(terminal);
    console.openConsole();
    try {
        for (unsigned turn = 0;; ++turn) {
            const Layout& layout = kLayouts[turn % std::size(kLayouts)];
            if (turn % 7 == 0) console.clearScreen();
            console.moveCursor(layout.row, layout.column);
            switch (turn % 3) {
                case 0: check(std::isfinite(console::promptNumber(console, layout.prompt))); break;
                case 1:
                    check(std::isfinite(console::promptNumber(console, layout.prompt, console::PromptForm::Question)));
                    break;
                default:
                    check(console::promptText(console, layout.prompt).size() <= console::LineEditor::kMaxLength);
                    break;
            }
            checkCursor(console.screen());
        }
    } catch (const terminal::InputEnded&) {
    } catch (const terminal::EndOfProgram&) {
    }
    checkCursor(console.screen());
    console.closeConsole();
    return 0;
}
