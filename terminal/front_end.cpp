/*
 * Runs the loop between input and drawing: pump() brings bytes or keys, takeBytes() decodes them,
 * admit() queues or refuses them, and waitForKeyPress() hands them out one by one. A frame goes
 * out only when the queue is empty and no input is waiting, and draw() compares it with shown_ to
 * send nothing when nothing changed. startShowing() must come before waitForKeyPress(), which
 * otherwise throws.
 */
#include "terminal/front_end.h"

#include <stdexcept>

#include "terminal/window_sequences.h"

namespace terminal {

namespace {

constexpr std::uint8_t kSuspendByte = 0x1A;  // Ctrl+Z

}  // namespace

// decoder_ is built from the member singleByte_, so singleByte_ must stay declared before it.
// drawing_ then points into that same member, which holds only while the object is neither copied
// nor moved.
FrontEnd::FrontEnd(PresentOptions drawing, const std::optional<SingleByteCodeset>& singleByte)
    : singleByte_(singleByte),
      drawing_(drawing),
      decoder_(singleByte_ ? KeyDecoder(singleByte_->input) : KeyDecoder()) {
    drawing_.singleByteOutput = singleByte_ ? &singleByte_->output : nullptr;
}

void FrontEnd::startShowing(int rows, int columns) {
    showing_ = true;
    endingSignal_ = 0;
    bellOwed_ = false;
    keys_.clear();
    windowChanged(rows, columns);
}

void FrontEnd::close(const TextScreen& finalScreen) {
    if (showing_ && !endingBySignal()) {
        try {
            present(finalScreen);
        } catch (const OutputLost&) {
            // Nothing more can be shown; the terminal is still given back.
        }
    }
    showing_ = false;
    release();
}

void FrontEnd::windowChanged(int rows, int columns) {
    drawing_.terminalRows = rows;
    drawing_.terminalColumns = columns;
    shown_.reset();
    tooSmallShown_ = false;
}

void FrontEnd::takeWaitingKeys(std::deque<Key>& keys) {
    if (showing_) {
        while (takeInput(Wait::None)) {
        }
        // A key whose bytes came before the wait began (a lone Esc above all)
        // is one of the waiting keys: it gets its quiet time here, not inside the wait.
        while (decoder_.pending() && takeInput(Wait::QuietTime)) {
        }
    }
    keys.insert(keys.end(), keys_.begin(), keys_.end());
    keys_.clear();
}

Key FrontEnd::waitForKeyPress(const TextScreen& screen) {
    if (!showing_) throw std::logic_error("terminal not open");
    for (;;) {
        if (!keys_.empty()) {
            const Key key = keys_.front();
            keys_.pop_front();
            return key;
        }
        while (keys_.empty() && takeInput(Wait::None)) {
        }
        if (!keys_.empty()) continue;
        beforeBlocking();
        present(screen);
        // For a lone Esc the decoder is pending, so this waits the quiet time; when nothing comes,
        // takeInput() ends the sequence, Escape lands in keys_ and the next pass returns it.
        takeInput(decoder_.pending() ? Wait::QuietTime : Wait::ForEver);
    }
}

void FrontEnd::beep() {
    if (showing_) bellOwed_ = true;
}

bool FrontEnd::takeInput(Wait wait) {
    if (pump(wait)) return true;
    ringOwedBell();
    if (wait == Wait::QuietTime) endOfEvent();
    return false;
}

void FrontEnd::admit(std::deque<Key>& keys) {
    bool dropped = false;
    for (const Key& key : keys) {
        if (gameFits(drawing_.terminalRows, drawing_.terminalColumns) || key.code == KeyCode::CtrlC)
            keys_.push_back(key);
        else
            dropped = true;
    }
    keys.clear();
    if (dropped) beep();
}

void FrontEnd::takeBytes(std::span<const std::uint8_t> bytes) {
    std::deque<Key> keys;
    for (const std::uint8_t byte : bytes) {
        if (byte == kSuspendByte && !decoder_.pending()) {
            // Keys typed ahead of the Ctrl+Z are queued first, so they survive the early return.
            admit(keys);
            if (suspendByCtrlZ()) return;
            continue;
        }
        decoder_.feed(byte, keys);
    }
    admit(keys);
}

void FrontEnd::endOfEvent() {
    // timeout() also forgets a preceding CR; without this check, a CR LF split over two reads
    // would give two Enters.
    if (!decoder_.pending()) return;
    std::deque<Key> keys;
    decoder_.timeout(keys);
    admit(keys);
}

void FrontEnd::endBySignal(int signo) {
    // Set before the throw so that close() skips the final frame.
    endingSignal_ = signo;
    throw TerminatedBySignal(signo);
}

void FrontEnd::present(const TextScreen& screen) {
    // May report a new size, so it has to run before draw() reads drawing_.
    beforeFrame();
    draw(screen);
    ringOwedBell();
}

void FrontEnd::draw(const TextScreen& screen) {
    if (!gameFits(drawing_.terminalRows, drawing_.terminalColumns)) {
        if (!tooSmallShown_) {
            showTooSmall();
            tooSmallShown_ = true;
            shown_.reset();
        }
        return;
    }
    if (shown_ && *shown_ == screen) return;
    showFrame(shown_ ? &*shown_ : nullptr, screen);
    shown_ = screen;
}

void FrontEnd::showFrame(const TextScreen* last, const TextScreen& next) {
    send(presentFrame(last, next, drawing_, &shape_));
}

void FrontEnd::showTooSmall() { send(tooSmallScreen(drawing_)); }

void FrontEnd::ringOwedBell() {
    if (!bellOwed_) return;
    bellOwed_ = false;
    send("\a");
}

}  // namespace terminal
