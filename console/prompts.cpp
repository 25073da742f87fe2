// Typed answers on the console. The typed line is redrawn whole after every
// key, one character per writeText so it runs on into the next row at column
// 80 without the fit rule moving it; its start row follows the screen when
// writing past row 24 scrolls it.
#include "console/prompts.h"

#include <cstdint>
#include <string>
#include <utility>

#include "console/line_editor.h"
#include "console/text_syntax.h"
#include "text/number_syntax.h"

namespace console {

namespace {

constexpr std::string_view kRedo = "Redo from start"_cp;
constexpr std::string_view kOverflow = "Overflow"_cp;
constexpr std::string_view kTypeMismatch = "Type mismatch"_cp;
constexpr std::string_view kBreak = "*Break*"_cp;

// Where the answer stands on the screen, and how much of it was drawn.
class AnswerView {
public:
    explicit AnswerView(Console& console) : console_(console) {
        const terminal::TextScreen& screen = console.screen();
        if (screen.cursorColumn() > terminal::kColumns) {
            // The prompt filled its row: the answer starts on the next one,
            // which must exist for the text cursor even before a key is typed.
            console.writeLine({});
            promptFilledRow_ = true;
        }
        row_ = screen.cursorRow();
        column_ = screen.cursorColumn();
        scrolls_ = screen.scrollCount();
    }

    // Draws the line and leaves the cursor directly behind its last character
    // (behind column 80 when it ends there), or at the start when it is empty.
    void draw(const std::string& line) {
        console_.moveCursor(startRow(), column_);
        for (const char& ch : line) console_.writeText(std::string_view(&ch, 1));
        if (drawn_ > line.size()) {
            for (std::size_t i = line.size(); i < drawn_; ++i) console_.writeText(" ");
            if (line.empty()) {
                console_.moveCursor(startRow(), column_);
            } else {
                // Writing the last character again is the one way behind column 80.
                placeAt(line.size() - 1);
                console_.writeText(std::string_view(&line.back(), 1));
            }
        }
        drawn_ = line.size();
    }

    // Puts the cursor at an edit position. Only the position behind a line that
    // ends at column 80 of row 24 can lie below the screen; right after draw
    // the cursor waits behind that column, so one line end scrolls it into view.
    void placeAt(std::size_t position) {
        if (cellOf(position).first > terminal::kScrollRows) console_.writeLine({});
        const auto [row, column] = cellOf(position);
        console_.moveCursor(row, column);
    }

    // The line end behind the typed line, as writeLine would end it.
    void endLine(const std::string& line) {
        draw(line);
        if (line.empty() && promptFilledRow_) return;  // already on the row below
        console_.writeLine({});
    }

private:
    int startRow() const { return row_ - static_cast<int>(console_.screen().scrollCount() - scrolls_); }

    std::pair<int, int> cellOf(std::size_t position) const {
        const auto offset = static_cast<int>(position) + column_ - 1;
        return {startRow() + offset / terminal::kColumns, offset % terminal::kColumns + 1};
    }

    Console& console_;
    int row_ = 1;
    int column_ = 1;
    std::uint64_t scrolls_ = 0;
    std::size_t drawn_ = 0;
    bool promptFilledRow_ = false;
};

// Writes the prompt, edits one line until Enter and ends it.
std::string readAnswer(Console& console, std::string_view prompt, PromptForm form) {
    console.writeText(prompt);
    if (form == PromptForm::Question) console.writeText("? ");

    AnswerView view(console);
    LineEditor editor;
    // What the screen shows of the answer: drawn again only when it changed,
    // so a refused key costs no frame.
    std::string shownLine;
    std::size_t shownPosition = 0;
    bool shownInsert = false;
    bool drawn = false;
    for (;;) {
        if (!drawn || editor.line() != shownLine || editor.position() != shownPosition ||
            editor.insertMode() != shownInsert) {
            view.draw(editor.line());
            view.placeAt(editor.position());
            console.setTextCursor(editor.insertMode() ? terminal::TextCursor::Tall : terminal::TextCursor::Shown);
            shownLine = editor.line();
            shownPosition = editor.position();
            shownInsert = editor.insertMode();
            drawn = true;
        }
        switch (editor.press(console.nextTypedKey())) {
            case EditResult::Typing: break;
            case EditResult::Beep:
                // A paste that runs past the full line: the keys already queued
                // behind it that would be refused too go with the same beep.
                console.dropTypedKeys([&](terminal::Key key) { return editor.wouldRefuse(key); });
                console.beep();
                break;
            case EditResult::Finished:
                console.setTextCursor(terminal::TextCursor::Hidden);
                view.endLine(editor.line());
                return editor.line();
            case EditResult::Break:
                view.draw(editor.line());
                console.writeText(kBreak);
                console.setTextCursor(terminal::TextCursor::Hidden);
                throw terminal::EndOfProgram{};
        }
    }
}

// The rows of a refusal: one passed over, the message if any, "Redo from start".
void refuse(Console& console, std::string_view message = {}) {
    console.writeLine({});
    if (!message.empty()) console.writeLine(message);
    console.writeLine(kRedo);
}

}  // namespace

float promptNumber(Console& console, std::string_view prompt, PromptForm form) {
    for (;;) {
        const text::TypedNumber answer = text::readTypedNumber(readAnswer(console, prompt, form));
        switch (answer.outcome) {
            case text::NumberOutcome::Accepted: return answer.value;
            case text::NumberOutcome::Overflow: refuse(console, kOverflow); break;
            case text::NumberOutcome::TypeMismatch: refuse(console, kTypeMismatch); break;
            case text::NumberOutcome::FormFault: refuse(console); break;
        }
    }
}

std::string promptText(Console& console, std::string_view prompt) {
    for (;;) {
        TypedText answer = readTypedText(readAnswer(console, prompt, PromptForm::Plain));
        if (answer.accepted) return std::move(answer.text);
        refuse(console);
    }
}

}  // namespace console
