// The real terminal on a pseudo-terminal: its modes, its keys, its frames and
// the signals and end of input that reach its main loop. Also the start-up
// decisions it makes from the environment.
#include "tty/posix_terminal.h"
#include "tty/run_on_posix_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "pseudo_terminal.h"
#include "terminal/window_sequences.h"
#include "tty/terminal_sequences.h"

namespace {

using terminal::Key;
using terminal::KeyCode;
using terminal::TextScreen;
using tty::PosixTerminal;

const std::string kFullRedraw = "\x1b[?25l\x1b[0m\x1b[H\x1b[2J";

TEST(PosixTerminalStartUp, CodesetNamesUtf8InAnySpelling) {
    EXPECT_TRUE(tty::codesetIsUtf8("UTF-8"));
    EXPECT_TRUE(tty::codesetIsUtf8("utf8"));
    EXPECT_FALSE(tty::codesetIsUtf8("ANSI_X3.4-1968"));
    EXPECT_FALSE(tty::codesetIsUtf8("ISO-8859-2"));
    EXPECT_FALSE(tty::codesetIsUtf8(""));
}

TEST(PosixTerminalStartUp, UnsetLocaleFallsBackToTheNameOfTheFirstSetVariable) {
    struct Case {
        const char* locale;  // what setlocale gave
        const char* codeset;
        const char *lcAll, *lcCtype, *lang;
        bool utf8;
    };
    const Case cases[] = {
        // A locale that was set decides by its codeset alone.
        {"cs_CZ.UTF-8", "UTF-8", nullptr, nullptr, "C", true},
        {"cs_CZ.ISO-8859-2", "ISO-8859-2", nullptr, nullptr, "cs_CZ.UTF-8", false},
        // Named but not installed: the name's codeset, any spelling.
        {nullptr, "ANSI_X3.4-1968", nullptr, nullptr, "cs_CZ.UTF-8", true},
        {nullptr, "ANSI_X3.4-1968", "cs_CZ.utf8", nullptr, nullptr, true},
        {nullptr, "ANSI_X3.4-1968", nullptr, "de_DE.Utf8@euro", nullptr, true},
        {nullptr, "ANSI_X3.4-1968", nullptr, nullptr, "cs_CZ.ISO-8859-2", false},
        {nullptr, "ANSI_X3.4-1968", nullptr, nullptr, "cs_CZ", false},
        {nullptr, "ANSI_X3.4-1968", nullptr, nullptr, "UTF-8", false},
        // The first set variable wins; an empty one counts as unset.
        {nullptr, "ANSI_X3.4-1968", "C", nullptr, "cs_CZ.UTF-8", false},
        {nullptr, "ANSI_X3.4-1968", "", "", "cs_CZ.UTF-8", true},
        {nullptr, "ANSI_X3.4-1968", nullptr, "cs_CZ.ISO-8859-2", "cs_CZ.UTF-8", false},
        // The C locale looks at the names as well.
        {"C", "ANSI_X3.4-1968", nullptr, "cs_CZ.UTF-8", nullptr, true},
        {"POSIX", "ANSI_X3.4-1968", nullptr, nullptr, nullptr, false},
        {"C", "ANSI_X3.4-1968", nullptr, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        const auto shown = [](const char* v) { return v ? v : "(unset)"; };
        EXPECT_EQ(tty::terminalTakesUtf8(c.locale, c.codeset, c.lcAll, c.lcCtype, c.lang), c.utf8)
            << shown(c.locale) << " " << shown(c.lcAll) << " " << shown(c.lcCtype) << " " << shown(c.lang);
    }
}

TEST(PosixTerminalStartUp, ErasesInColourOnlyOnTerminalsKnownToDoSo) {
    for (const char* term :
         {"xterm", "xterm-256color", "tmux-256color", "rxvt-unicode", "linux", "st-256color", "mlterm"})
        EXPECT_TRUE(tty::erasesInBackgroundColor(term)) << term;
    for (const char* term : {"screen", "screen-256color", "vt100", "dumb", "", static_cast<const char*>(nullptr)})
        EXPECT_FALSE(tty::erasesInBackgroundColor(term)) << (term ? term : "(unset)");
}

// Each family's cursor reset is what that terminal takes as its own shape:
// `CSI 0 SP q` would leave xterm, rxvt-unicode and mlterm blinking.
TEST(PosixTerminalStartUp, EachFamilyGetsItsOwnCursorResetAndErase) {
    struct Case {
        const char* term;
        const char* vte;
        const char* konsole;
        const char* xterm;
        std::string_view family;
        bool erases;
        std::string_view shapeReset;
        bool shapes;
    };
    constexpr std::string_view steady = "\x1b[2 q", byDefault = "\x1b[0 q";
    const Case cases[] = {
        {"xterm-256color", nullptr, nullptr, "379", "xterm", true, steady, true},
        {"xterm", nullptr, nullptr, nullptr, "xterm", true, steady, true},  // qterminal, PuTTY, ssh
        {"xterm-256color", "7000", nullptr, nullptr, "VTE", true, byDefault, true},
        {"xterm-256color", nullptr, "221202", nullptr, "Konsole", true, byDefault, true},
        // Two announcements: one was inherited, so neither is trusted.
        {"xterm-256color", "7000", nullptr, "379", "xterm", true, steady, true},
        {"rxvt-unicode-256color", "7000", nullptr, nullptr, "rxvt-unicode", true, steady, true},
        {"mlterm", nullptr, nullptr, nullptr, "mlterm", true, steady, true},
        {"st-256color", nullptr, nullptr, nullptr, "st", true, byDefault, true},
        {"st", nullptr, nullptr, nullptr, "st", true, byDefault, true},
        {"xterm-kitty", nullptr, nullptr, nullptr, "kitty", true, byDefault, true},
        {"alacritty", nullptr, nullptr, nullptr, "alacritty", true, byDefault, true},
        {"foot", nullptr, nullptr, nullptr, "foot", true, byDefault, true},
        {"tmux-256color", nullptr, nullptr, "379", "tmux", true, byDefault, true},
        {"putty-256color", nullptr, nullptr, nullptr, "PuTTY", true, "", false},
        {"linux", nullptr, nullptr, nullptr, "Linux", true, byDefault, true},
        {"screen-256color", nullptr, nullptr, "379", "other", false, byDefault, true},
        {"stterm", nullptr, nullptr, nullptr, "other", false, byDefault, true},  // not st's name
        {"vt100", nullptr, nullptr, nullptr, "other", false, byDefault, true},
        {nullptr, nullptr, nullptr, nullptr, "other", false, byDefault, true},
    };
    for (const Case& c : cases) {
        const tty::TerminalFamily& family =
            tty::terminalFamily(tty::terminalEnvironment(c.term, c.vte, c.konsole, c.xterm));
        SCOPED_TRACE(c.term ? c.term : "(unset)");
        EXPECT_EQ(family.name, c.family);
        EXPECT_EQ(family.erasesInBackground, c.erases);
        EXPECT_EQ(family.cursorShapeReset, c.shapeReset);
        EXPECT_EQ(family.cursorShapes, c.shapes);
    }
}

// Exact colours where the family draws them, or COLORTERM says so of a
// family that may; never on GNU screen or a terminal not known.
TEST(PosixTerminalStartUp, ExactColoursWhereTheTerminalDrawsThem) {
    struct Case {
        const char* term;
        const char* xtermVersion;
        std::string_view colorTerm;
        bool exact;
    };
    const Case cases[] = {
        {"xterm-256color", "379", "", true},
        {"xterm-256color", nullptr, "", false},  // the bench's, qterminal's, an ssh session's
        {"xterm-256color", nullptr, "truecolor", true},
        {"xterm", nullptr, "24bit", true},
        {"xterm", nullptr, "yes", false},
        {"alacritty", nullptr, "", true},
        {"xterm-kitty", nullptr, "", true},
        {"st-256color", nullptr, "", true},
        {"tmux-256color", nullptr, "", false},
        {"tmux-256color", nullptr, "truecolor", true},
        {"rxvt-unicode-256color", nullptr, "", false},
        {"mlterm", nullptr, "truecolor", false},  // it ignores both exact colours in one sequence
        {"screen-256color", nullptr, "truecolor", false},
        {"linux", nullptr, "truecolor", false},
        {"vt100", "379", "truecolor", false},
    };
    for (const Case& c : cases) {
        tty::TerminalEnvironment environment = tty::terminalEnvironment(c.term, nullptr, nullptr, c.xtermVersion);
        environment.colorTerm = c.colorTerm;
        EXPECT_EQ(tty::drawsExactColours(environment), c.exact) << c.term << " COLORTERM=" << c.colorTerm;
    }
}

// A cursor colour only where OSC 112 gives the terminal's own back.
TEST(PosixTerminalStartUp, ACursorColourOnlyWhereItCanBeGivenBack) {
    struct Case {
        const char* term;
        const char* vte;
        const char* xterm;
        bool coloured;
    };
    const Case cases[] = {
        {"xterm-256color", nullptr, "379", true},
        {"xterm-256color", "7000", nullptr, true},
        {"xterm-kitty", nullptr, nullptr, true},
        {"alacritty", nullptr, nullptr, true},
        {"foot", nullptr, nullptr, true},
        {"xterm-256color", nullptr, nullptr, false},
        {"rxvt-unicode", nullptr, nullptr, false},
        {"mlterm", nullptr, nullptr, false},
        {"st-256color", nullptr, nullptr, false},
        {"tmux-256color", nullptr, "379", false},
        {"putty-256color", nullptr, nullptr, false},
        {"screen", nullptr, "379", false},
    };
    for (const Case& c : cases) {
        const tty::TerminalFamily& family =
            tty::terminalFamily(tty::terminalEnvironment(c.term, c.vte, nullptr, c.xterm));
        EXPECT_EQ(family.cursorColourReset, c.coloured ? "\x1b]112\a" : "") << c.term;
    }
}

TEST(PosixTerminalStartUp, RefusesWithoutAUsableTerminal) {
    struct Case {
        const char* term;
        bool input, output, refused;
    };
    const Case cases[] = {
        {"xterm-256color", true, true, false},
        {"screen", true, true, false},
        {nullptr, true, true, true},
        {"", true, true, true},
        {"dumb", true, true, true},
        {"xterm", false, true, true},
        {"xterm", true, false, true},
    };
    for (const Case& c : cases) {
        const auto refusal = tty::startRefusal(c.term, c.input, c.output, true);
        EXPECT_EQ(refusal.has_value(), c.refused) << (c.term ? c.term : "(unset)") << c.input << c.output;
        if (refusal) {
            EXPECT_EQ(refusal->find('\n'), refusal->size() - 1) << "one ended line: " << *refusal;
            EXPECT_EQ(refusal->rfind("estranzo: ", 0), 0u);
        }
    }
}

class PosixTerminalOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        alarm(10);  // a wait that never ends fails the test instead of hanging it
        user_ = pty_.user();
        original_ = pty_.original();
        screen_.writeText("Ahoj");
        terminal_.emplace(user_, user_, PosixTerminal::Traits{.utf8 = true});
    }

    void TearDown() override {
        terminal_.reset();
        alarm(0);
    }

    void setSize(int rows, int columns) { pty_.setSize(rows, columns); }
    void type(std::string_view bytes) { pty_.type(bytes); }
    void waitUntilReadable(int bytes) { pty_.waitUntilReadable(bytes); }
    std::string output() { return pty_.output(); }

    // A lone Esc: the wait presents the screen, then takes the Esc after the quiet time.
    void waitThroughEscape() {
        type("\x1b");
        EXPECT_EQ(terminal_->waitForKeyPress(screen_).code, KeyCode::Escape);
    }

    // While the window is too small only Ctrl+C ends a wait; it is typed once
    // the request for a larger window shows. Returns the output up to there.
    std::string waitThroughTooSmall() {
        std::string shown;
        std::thread typist([&] {
            shown = pty_.readUntil("Okno je p");
            type("\x03");
        });
        EXPECT_EQ(terminal_->waitForKeyPress(screen_).code, KeyCode::CtrlC);
        typist.join();
        return shown;
    }

    testing_pty::PseudoTerminal pty_;
    int user_ = -1;
    termios original_{};
    TextScreen screen_;
    std::optional<PosixTerminal> terminal_;
};

using testing_pty::sameModes;

TEST_F(PosixTerminalOnPty, RawWhileOpenThenTheFinalScreenAndTheUsersModes) {
    terminal_->open();
    termios raw{};
    ASSERT_EQ(tcgetattr(user_, &raw), 0);
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    EXPECT_EQ(output(), terminal::enterSequence(25));

    waitThroughEscape();
    EXPECT_EQ(output().rfind(kFullRedraw, 0), 0u);

    screen_.writeText("*Break*");
    terminal_->close(screen_);
    const std::string last = output();
    EXPECT_NE(last.find("*Break*"), std::string::npos);
    EXPECT_TRUE(last.ends_with(terminal::leaveSequence()));
    termios after{};
    ASSERT_EQ(tcgetattr(user_, &after), 0);
    EXPECT_TRUE(sameModes(after, original_));

    terminal_->close(screen_);
    EXPECT_EQ(output(), "");
}

// The shapes and their reset follow the family, from the first frame to
// the way out.
TEST_F(PosixTerminalOnPty, TheCursorShapeGoesAsTheFamilyTakesIt) {
    struct Case {
        const char* term;
        std::string_view tall;  // what a typed answer in insert mode sends
        std::string_view reset;
    };
    for (const Case& c : {Case{"xterm", "\x1b[2 q", "\x1b[2 q"}, Case{"st-256color", "\x1b[2 q", "\x1b[0 q"},
                          Case{"putty", "", ""}, Case{"xterm-kitty", "\x1b[2 q", "\x1b[0 q\x1b]112\a"}}) {
        SCOPED_TRACE(c.term);
        terminal_.reset();
        terminal_.emplace(user_, user_,
                          PosixTerminal::Traits{.utf8 = true,
                                                .family = tty::terminalFamily(
                                                    tty::terminalEnvironment(c.term, nullptr, nullptr, nullptr))});
        terminal_->open();
        TextScreen typing = screen_;
        typing.setTextCursor(terminal::TextCursor::Tall);
        type("x");
        EXPECT_EQ(terminal_->waitForKeyPress(typing), terminal::Key::character('x'));
        terminal_->close(typing);
        const std::string sent = output();
        EXPECT_TRUE(sent.ends_with(terminal::leaveSequence(c.reset))) << ::testing::PrintToString(sent);
        const std::size_t shapes = std::count(sent.begin(), sent.end(), 'q');
        EXPECT_EQ(shapes, c.tall.empty() ? 0u : 2u) << ::testing::PrintToString(sent);
        if (!c.tall.empty()) {
            EXPECT_NE(sent.find(c.tall), std::string::npos);
        }
        // The cursor in the frame's foreground only where its own comes back.
        const bool coloured = sent.find("\x1b]12;#aaaaaa\a") != std::string::npos;
        EXPECT_EQ(coloured, c.reset.ends_with("\x1b]112\a")) << ::testing::PrintToString(sent);
    }
}

TEST_F(PosixTerminalOnPty, KeysTypedBeforeTheStartComeFirstAndCtrlSArrives) {
    type("1\r");  // a line, so the pty reports it readable
    pollfd fd{user_, POLLIN, 0};
    ASSERT_EQ(poll(&fd, 1, 2000), 1);
    terminal_->open();
    type("\x13\x1b[D");
    waitUntilReadable(6);
    std::deque<Key> keys{Key::character('0')};
    terminal_->takeWaitingKeys(keys);
    const std::deque<Key> expected{Key::character('0'), Key::character('1'), Key{KeyCode::Enter}, Key{KeyCode::Other},
                                   Key{KeyCode::Left}};
    EXPECT_EQ(keys, expected);
}

// The game sets normal cursor-key mode, so the SS3 arrows it reads after that
// are PuTTY's Ctrl+arrows; st's editing controls are its editing keys.
TEST_F(PosixTerminalOnPty, NormalCursorKeysAreSetAndPuttysAndStsKeysRead) {
    terminal_->open();
    EXPECT_NE(output().find("\x1b[?1l"), std::string::npos);
    type("\x1b[D\x1bOD\x1bOC\x1b[4h\x1b[P\x1b[J");
    for (KeyCode expected :
         {KeyCode::Left, KeyCode::CtrlLeft, KeyCode::CtrlRight, KeyCode::Insert, KeyCode::Delete, KeyCode::CtrlEnd})
        EXPECT_EQ(terminal_->waitForKeyPress(screen_).code, expected);
}

TEST_F(PosixTerminalOnPty, ALoneEscTypedBeforeAWaitIsAWaitingKey) {
    terminal_->open();
    type("\x1b");
    waitUntilReadable(1);
    std::deque<Key> keys;
    terminal_->takeWaitingKeys(keys);
    EXPECT_EQ(keys, std::deque<Key>{Key{KeyCode::Escape}});
}

TEST_F(PosixTerminalOnPty, AResizeRedrawsWholeAndTooSmallAsksForMore) {
    terminal_->open();
    waitThroughEscape();
    output();

    setSize(20, 60);
    raise(SIGWINCH);
    const std::string small = waitThroughTooSmall() + output();
    EXPECT_NE(small.find("Okno je příliš malé."), std::string::npos) << small;
    EXPECT_EQ(small.find("Ahoj"), std::string::npos);

    setSize(24, 80);
    raise(SIGWINCH);
    waitThroughEscape();
    const std::string redrawn = output();
    EXPECT_EQ(redrawn.rfind(kFullRedraw, 0), 0u);
    EXPECT_NE(redrawn.find("Ahoj"), std::string::npos);
}

// Beeps for keys refused one after another ring once, when the terminal has
// read all there was (or draws), not once each.
TEST_F(PosixTerminalOnPty, RefusedKeysOfOneReadRingOneBell) {
    terminal_->open();
    std::deque<Key> keys;
    terminal_->takeWaitingKeys(keys);
    output();
    type("abc");
    waitUntilReadable(3);
    terminal_->takeWaitingKeys(keys);
    for (int i = 0; i < 1000; ++i) terminal_->beep();
    EXPECT_EQ(output(), "");  // owed until the input is read up to its end
    terminal_->takeWaitingKeys(keys);
    EXPECT_EQ(output(), "\a");
    terminal_->beep();
    terminal_->beep();
    screen_.writeText("!");
    terminal_->close(screen_);
    const std::string last = output();
    EXPECT_EQ(std::count(last.begin(), last.end(), '\a'), 1);
    EXPECT_LT(last.find('!'), last.find('\a'));
}

// While the request for a larger window is on view the player cannot see what
// a key would do: keys are dropped with a beep, all but Ctrl+C.
TEST_F(PosixTerminalOnPty, KeysWhileTheWindowIsTooSmallAreDroppedButCtrlC) {
    terminal_->open();
    setSize(20, 60);
    raise(SIGWINCH);
    std::deque<Key> keys;
    terminal_->takeWaitingKeys(keys);
    output();
    type("7\x03");
    waitUntilReadable(2);
    terminal_->takeWaitingKeys(keys);
    EXPECT_EQ(keys, std::deque<Key>{Key{KeyCode::CtrlC}});
    EXPECT_EQ(output(), "\a");

    setSize(24, 80);
    raise(SIGWINCH);
    type("7");
    waitUntilReadable(1);
    terminal_->takeWaitingKeys(keys);
    EXPECT_EQ(keys, (std::deque<Key>{Key{KeyCode::CtrlC}, Key::character('7')}));
}

// Continued after a stop it did not make itself (SIGSTOP): the shell has put
// its own modes back meanwhile, so raw mode is set again and the screen redrawn.
TEST_F(PosixTerminalOnPty, AContinueSetsRawModeAgainAndRedrawsWhole) {
    terminal_->open();
    waitThroughEscape();
    output();
    ASSERT_EQ(tcsetattr(user_, TCSANOW, &original_), 0);
    raise(SIGCONT);
    std::deque<Key> keys;
    terminal_->takeWaitingKeys(keys);
    termios now{};
    ASSERT_EQ(tcgetattr(user_, &now), 0);
    ASSERT_EQ(now.c_lflag & (ECHO | ICANON | ISIG), 0u);
    waitThroughEscape();
    EXPECT_EQ(output().rfind(kFullRedraw, 0), 0u);
}

// Keys typed for the game and not yet taken never reach the shell.
TEST_F(PosixTerminalOnPty, LeavingDropsTheKeysNotTaken) {
    terminal_->open();
    type("abc\r");
    waitUntilReadable(4);
    terminal_->close(screen_);
    int left = -1;
    ASSERT_EQ(ioctl(user_, FIONREAD, &left), 0);
    EXPECT_EQ(left, 0);
}

TEST_F(PosixTerminalOnPty, ATerminatingSignalEndsTheWaitAndItsDefaultActionReturnsAtClose) {
    terminal_->open();
    raise(SIGTERM);
    try {
        terminal_->waitForKeyPress(screen_);
        ADD_FAILURE() << "the wait went on";
    } catch (const terminal::TerminatedBySignal& e) {
        EXPECT_EQ(e.signal, SIGTERM);
    }
    terminal_->close(screen_);
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST_F(PosixTerminalOnPty, InputEndsWhenTheTerminalGoesAway) {
    terminal_->open();
    pty_.closeMaster();
    EXPECT_THROW(terminal_->waitForKeyPress(screen_), terminal::InputEnded);
    terminal_->close(screen_);
}

// Standard input, output and error on other descriptors for a while.
class StandardStreamsOn {
public:
    StandardStreamsOn(int terminal, int error) {
        for (int fd = 0; fd < 3; ++fd) saved_[fd] = dup(fd);
        dup2(terminal, 0);
        dup2(terminal, 1);
        dup2(error, 2);
    }
    ~StandardStreamsOn() {
        for (int fd = 0; fd < 3; ++fd) {
            dup2(saved_[fd], fd);
            ::close(saved_[fd]);
        }
    }

private:
    int saved_[3];
};

TEST_F(PosixTerminalOnPty, RunGivesTheTerminalBackAfterAnUnexpectedError) {
    const std::string locale = std::setlocale(LC_CTYPE, nullptr);
    const char* term = std::getenv("TERM");
    const std::optional<std::string> savedTerm = term ? std::optional<std::string>(term) : std::nullopt;
    FILE* error = std::tmpfile();
    ASSERT_NE(error, nullptr);
    int status = 0;
    {
        StandardStreamsOn streams(user_, fileno(error));
        setenv("TERM", "xterm", 1);
        status = tty::runOnPosixTerminal([](terminal::Terminal& terminal) -> int {
            terminal.open();
            throw std::runtime_error("boom");
        });
    }
    std::setlocale(LC_CTYPE, locale.c_str());
    if (savedTerm)
        setenv("TERM", savedTerm->c_str(), 1);
    else
        unsetenv("TERM");

    EXPECT_EQ(status, 70);
    const auto environment = tty::terminalEnvironment("xterm", std::getenv("VTE_VERSION"),
                                                      std::getenv("KONSOLE_VERSION"), std::getenv("XTERM_VERSION"));
    EXPECT_TRUE(output().ends_with(terminal::leaveSequence(tty::cursorReset(tty::terminalFamily(environment)))));
    termios after{};
    ASSERT_EQ(tcgetattr(user_, &after), 0);
    EXPECT_TRUE(sameModes(after, original_));
    std::rewind(error);
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, error), nullptr);
    EXPECT_EQ(std::string_view(line).rfind("estranzo: ", 0), 0u) << line;
    EXPECT_TRUE(std::string_view(line).ends_with("boom\n")) << line;
    EXPECT_EQ(std::fgetc(error), EOF);
    std::fclose(error);
}

}  // namespace
