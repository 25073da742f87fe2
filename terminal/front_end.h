// The rules every front end shares, written once. A front end (a POSIX tty,
// a Windows console, a web page) only pumps its events, sends bytes (or
// draws cells) and reports its window's size; this class owns the rest:
//
// - The wait. Keys that have already come are taken before anything is
//   drawn, so a burst typed ahead costs one frame; the screen is drawn only
//   when the game is about to block, and only where it changed.
// - Bytes become keys through the key decoder. A front end whose input is a
//   byte stream (a tty) waits the decoder's quiet time after an unfinished
//   sequence, so a lone Esc is Esc; one whose input comes as whole key
//   events (the page) ends every event's bytes at once instead.
// - While the window is smaller than the game, the notice replaces the game
//   and every key but Ctrl+C is dropped, with a beep: the player cannot see
//   what it would do.
// - One bell a read: beeps are owed until the input has been read to its end
//   or the screen is drawn, so a paste of refused keys rings once.
// - The frame and cursor shape last shown, forgotten whenever the window's
//   contents become unknown (start, resize, resume).
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string_view>

#include "terminal/key_decoder.h"
#include "terminal/presenter.h"
#include "terminal/single_byte_codeset.h"
#include "terminal/terminal.h"
#include "terminal/text_screen.h"

namespace terminal {

// How long a front end's pump may wait for input.
enum class Wait : std::uint8_t {
    None,       // take what has come, never block
    QuietTime,  // an unfinished sequence: up to the decoder's quiet time
    ForEver,
};

// The decoder's quiet time, in which the rest of a sequence must come.
inline constexpr int kQuietMs = 25;

class FrontEnd : public Terminal {
public:
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // Draws the final screen (unless a signal is ending the game or the output
    // is lost), then gives the terminal back.
    void close(const TextScreen& finalScreen) final;
    // Gives the terminal back without drawing anything more. Idempotent.
    virtual void release() noexcept = 0;

    void takeWaitingKeys(std::deque<Key>& keys) final;
    Key waitForKeyPress(const TextScreen& screen) final;
    void beep() final;

protected:
    // `drawing` says how the presenter draws for this front end; its size is
    // the window's, which the front end reports. `singleByte`: the tables of
    // a single-byte character set, for output and for the decoder, in place
    // of UTF-8.
    explicit FrontEnd(PresentOptions drawing, const std::optional<SingleByteCodeset>& singleByte = std::nullopt);

    // What each front end supplies.
    //
    // Takes the input and events that have come, waiting at most as `wait`
    // says; hands keys to admit() or bytes to takeBytes(). False when nothing
    // came in that time.
    virtual bool pump(Wait wait) = 0;
    // Sends bytes to the terminal; throws OutputLost when it takes no more.
    virtual void send(std::string_view bytes) = 0;
    // Draws `next` over `last` (null: contents unknown). By default the
    // presenter's bytes; a front end drawing cells draws them itself.
    virtual void showFrame(const TextScreen* last, const TextScreen& next);
    // Shows the too-small notice. By default its bytes.
    virtual void showTooSmall();
    // Just before a frame: a front end that is told of no resize measures here.
    virtual void beforeFrame() {}
    // Just before the game blocks with its screen shown.
    virtual void beforeBlocking() {}
    // Ctrl+Z typed: true when the terminal was left (a stop), and the rest of
    // the bytes it came with is dropped with it. By default it does nothing.
    virtual bool suspendByCtrlZ() { return false; }

    // What the front ends call.
    //
    // The game is on view from now on, nothing about the window known.
    void startShowing(int rows, int columns);
    void stopShowing() { showing_ = false; }
    bool showing() const { return showing_; }
    // The window's contents are unknown (resized, resumed): all is drawn again.
    void windowChanged(int rows, int columns);
    const PresentOptions& drawing() const { return drawing_; }
    // The terminal was put into normal cursor-key mode (see KeyDecoder).
    void cursorKeysAreNormal() { decoder_.setCursorKeysNormal(true); }

    // Keys to the queue, or dropped with a beep while the notice is on view.
    void admit(std::deque<Key>& keys);
    // Bytes through the decoder to admit(). Ctrl+Z outside a sequence, which a
    // raw terminal hands over as a byte, goes to suspendByCtrlZ() instead.
    void takeBytes(std::span<const std::uint8_t> bytes);
    // The bytes of one key event or paste have all come: a sequence left
    // unfinished ends now (a lone Esc) instead of after the quiet time.
    void endOfEvent();
    // A terminating signal (or the console's end) ends the game; the final
    // screen is not drawn.
    [[noreturn]] void endBySignal(int signo);
    bool endingBySignal() const { return endingSignal_ != 0; }

private:
    // One pump; the owed bell and the quiet time's end when nothing came.
    bool takeInput(Wait wait);
    void present(const TextScreen& screen);
    void draw(const TextScreen& screen);
    void ringOwedBell();

    const std::optional<SingleByteCodeset> singleByte_;
    PresentOptions drawing_;
    KeyDecoder decoder_;
    std::deque<Key> keys_;
    bool showing_ = false;
    int endingSignal_ = 0;
    std::optional<TextScreen> shown_;        // empty: the window's contents are unknown
    TextCursor shape_ = TextCursor::Hidden;  // the cursor shape last sent (Hidden: not known)
    bool tooSmallShown_ = false;
    bool bellOwed_ = false;
};

}  // namespace terminal
