// The editing keys of a typed answer. Every move and Esc and Ctrl+End switch
// insert mode off; typing, deleting, Tab and Ins leave it alone. Nothing ever
// makes the line longer than kMaxLength: what would is refused with a beep.
#include "console/line_editor.h"

namespace console {

namespace {

// Words for Ctrl+Left and Ctrl+Right are runs of ASCII letters and digits only.
bool inWord(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'); }

// Bytes from 0x80 up pass, which lets accented letters be typed.
bool printable(std::uint8_t ch) { return ch >= 0x20 && ch != 0x7F; }

}  // namespace

bool LineEditor::type(char ch) {
    // Overwriting keeps the length, so it comes before the full-line check: a line of 255
    // characters can still be changed in place.
    if (!insert_ && position_ < line_.size()) {
        line_[position_++] = ch;
        return true;
    }
    if (line_.size() >= kMaxLength) return false;
    line_.insert(position_++, 1, ch);
    return true;
}

bool LineEditor::wouldRefuse(terminal::Key key) const {
    const bool full = line_.size() >= kMaxLength;
    switch (key.code) {
        case terminal::KeyCode::Unmappable: return true;
        case terminal::KeyCode::Character: return printable(key.ch) && full && (insert_ || position_ == line_.size());
        case terminal::KeyCode::Right: return full && position_ == line_.size() && !insert_;
        default: return false;
    }
}

EditResult LineEditor::press(terminal::Key key) {
    switch (key.code) {
        case terminal::KeyCode::Character:
            if (!printable(key.ch)) return EditResult::Typing;
            return type(static_cast<char>(key.ch)) ? EditResult::Typing : EditResult::Beep;
        case terminal::KeyCode::Unmappable: return EditResult::Beep;
        case terminal::KeyCode::Enter: return EditResult::Finished;
        case terminal::KeyCode::CtrlC: return EditResult::Break;
        case terminal::KeyCode::Backspace:
            if (position_ > 0)
                line_.erase(--position_, 1);
            else if (!line_.empty())
                line_.erase(0, 1);
            return EditResult::Typing;
        case terminal::KeyCode::Delete:
            if (position_ < line_.size()) line_.erase(position_, 1);
            return EditResult::Typing;
        case terminal::KeyCode::Insert: insert_ = !insert_; return EditResult::Typing;
        case terminal::KeyCode::Tab: {
            // Blanks typed one by one, so a full line stops them where it is full.
            const std::size_t stop = (position_ / 8 + 1) * 8;
            while (position_ < stop)
                if (!type(' ')) return EditResult::Beep;
            return EditResult::Typing;
        }
        case terminal::KeyCode::Other: return EditResult::Typing;
        default: break;
    }

    insert_ = false;
    switch (key.code) {
        case terminal::KeyCode::Left:
            if (position_ > 0) --position_;
            break;
        case terminal::KeyCode::Right:
            if (position_ < line_.size())
                ++position_;
            else if (line_.size() < kMaxLength)
                line_.insert(position_++, 1, ' ');
            else
                return EditResult::Beep;
            break;
        case terminal::KeyCode::Home: position_ = 0; break;
        case terminal::KeyCode::End: position_ = line_.size(); break;
        case terminal::KeyCode::CtrlLeft:
            while (position_ > 0 && !inWord(line_[position_ - 1])) --position_;
            while (position_ > 0 && inWord(line_[position_ - 1])) --position_;
            break;
        case terminal::KeyCode::CtrlRight:
            while (position_ < line_.size() && inWord(line_[position_])) ++position_;
            while (position_ < line_.size() && !inWord(line_[position_])) ++position_;
            break;
        case terminal::KeyCode::CtrlEnd: line_.erase(position_); break;
        case terminal::KeyCode::Escape:
            line_.clear();
            position_ = 0;
            break;
        default: break;
    }
    return EditResult::Typing;
}

}  // namespace console
