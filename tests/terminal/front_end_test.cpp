// The rules every front end shares, over a front end whose input is a script
// of reads and whose output is recorded: keys dropped while the window is too
// small, one bell a read, the quiet time of a byte stream against whole key
// events, and the final screen.
#include "terminal/front_end.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "terminal/window_sequences.h"

namespace {

using terminal::Key;
using terminal::KeyCode;
using terminal::TextScreen;
using terminal::Wait;

// One thing the script's front end finds when it pumps.
struct Bytes {
    std::string bytes;
    bool wholeEvent = false;  // ends as a key event's bytes do
};
struct Resize {
    int rows;
    int columns;
};
struct Nothing {};  // the pump's wait passes with no input
using Read = std::variant<Bytes, Resize, Nothing>;

class ScriptFrontEnd final : public terminal::FrontEnd {
public:
    explicit ScriptFrontEnd(std::vector<Read> script)
        : FrontEnd({.utf8 = true, .backgroundColorErase = true}), script_(script.begin(), script.end()) {}

    void open() override { startShowing(terminal::kRows, terminal::kColumns); }
    void release() noexcept override { released = true; }

    std::string sent;
    std::vector<Wait> waits;
    bool released = false;
    bool loseOutput = false;

private:
    bool pump(Wait wait) override {
        waits.push_back(wait);
        if (script_.empty()) throw terminal::InputEnded();
        // A wait for nothing finds only what has already come.
        if (wait == Wait::None && std::holds_alternative<Nothing>(script_.front())) {
            script_.pop_front();
            return false;
        }
        const Read read = script_.front();
        script_.pop_front();
        if (const auto* bytes = std::get_if<Bytes>(&read)) {
            const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->bytes.data());
            takeBytes({data, bytes->bytes.size()});
            if (bytes->wholeEvent) endOfEvent();
            return true;
        }
        if (const auto* resize = std::get_if<Resize>(&read)) {
            windowChanged(resize->rows, resize->columns);
            return true;
        }
        return false;
    }

    void send(std::string_view bytes) override {
        if (loseOutput) throw terminal::OutputLost();
        sent += bytes;
    }

    std::deque<Read> script_;
};

std::vector<Key> keysOf(ScriptFrontEnd& terminal, const TextScreen& screen, int count) {
    std::vector<Key> keys;
    for (int i = 0; i < count; ++i) keys.push_back(terminal.waitForKeyPress(screen));
    return keys;
}

std::size_t countOf(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

TEST(FrontEnd, WhileTheWindowIsTooSmallOnlyCtrlCGetsThroughAndTheRestRingsOnce) {
    ScriptFrontEnd terminal({Resize{20, 80}, Bytes{"abc\x03"}, Nothing{}, Resize{25, 80}, Nothing{}, Bytes{"d"}});
    terminal.open();
    TextScreen screen;
    screen.writeText("hra");
    EXPECT_EQ(keysOf(terminal, screen, 2), (std::vector<Key>{Key{KeyCode::CtrlC, 0}, Key::character('d')}));
    EXPECT_EQ(countOf(terminal.sent, terminal::tooSmallScreen(true)), 1u);
    EXPECT_EQ(countOf(terminal.sent, "\a"), 1u);
    // Back to its size, the game is drawn whole again.
    EXPECT_NE(terminal.sent.find("hra", terminal.sent.find(terminal::tooSmallNotice(true).second)), std::string::npos);
}

TEST(FrontEnd, BeepsOwedUntilTheInputIsReadRingOnceAndAnUnchangedScreenIsNotDrawnAgain) {
    ScriptFrontEnd terminal({Nothing{}, Bytes{"a"}, Bytes{"b"}, Nothing{}, Bytes{"c"}});
    terminal.open();
    const TextScreen screen;
    EXPECT_EQ(terminal.waitForKeyPress(screen), Key::character('a'));
    const std::size_t firstFrame = terminal.sent.size();
    terminal.beep();
    terminal.beep();
    EXPECT_EQ(terminal.waitForKeyPress(screen), Key::character('b'));
    terminal.beep();
    EXPECT_EQ(terminal.waitForKeyPress(screen), Key::character('c'));
    EXPECT_EQ(terminal.sent.substr(firstFrame), "\a");
}

TEST(FrontEnd, AByteStreamWaitsTheQuietTimeForAnEscWhileKeyEventsEndAtOnce) {
    const TextScreen screen;
    // A tty: Esc then 1 within the quiet time is Alt+1, which types nothing.
    ScriptFrontEnd stream({Bytes{"\x1b"}, Nothing{}, Bytes{"1"}, Bytes{"0"}});
    stream.open();
    EXPECT_EQ(keysOf(stream, screen, 2), (std::vector<Key>{Key{KeyCode::Other, 0}, Key::character('0')}));
    EXPECT_NE(std::find(stream.waits.begin(), stream.waits.end(), Wait::QuietTime), stream.waits.end());
    // Nothing in the quiet time: a lone Esc.
    ScriptFrontEnd alone({Bytes{"\x1b"}, Nothing{}, Nothing{}});
    alone.open();
    EXPECT_EQ(alone.waitForKeyPress(screen), (Key{KeyCode::Escape, 0}));
    // Key events: each is whole, so Esc and 1 are two keys and nothing waits.
    ScriptFrontEnd events({Bytes{"\x1b", true}, Bytes{"1", true}, Bytes{"\x1b[D", true}});
    events.open();
    EXPECT_EQ(keysOf(events, screen, 3),
              (std::vector<Key>{Key{KeyCode::Escape, 0}, Key::character('1'), Key{KeyCode::Left, 0}}));
    EXPECT_EQ(std::find(events.waits.begin(), events.waits.end(), Wait::QuietTime), events.waits.end());
}

TEST(FrontEnd, KeysThatCameBeforeTheWaitAreTakenWithoutDrawing) {
    ScriptFrontEnd terminal({Bytes{"1"}, Bytes{"\x1b"}, Nothing{}, Nothing{}});
    terminal.open();
    std::deque<Key> keys;
    terminal.takeWaitingKeys(keys);
    EXPECT_EQ(keys, (std::deque<Key>{Key::character('1'), Key{KeyCode::Escape, 0}}));
    EXPECT_EQ(terminal.sent, "");
}

TEST(FrontEnd, CloseDrawsTheFinalScreenUnlessTheOutputIsLostAndAlwaysGivesTheTerminalBack) {
    TextScreen last;
    last.writeText("10");
    ScriptFrontEnd shown({});
    shown.open();
    shown.close(last);
    EXPECT_NE(shown.sent.find("10"), std::string::npos);
    EXPECT_TRUE(shown.released);

    ScriptFrontEnd lost({});
    lost.open();
    lost.loseOutput = true;
    EXPECT_NO_THROW(lost.close(last));
    EXPECT_TRUE(lost.released);
}

}  // namespace
