// The session script. It starts from a circus bought at the start and saved,
// then repeats a round that visits every screen and refusal and ends by
// loading that save again, so the state never drifts and the game never
// goes bankrupt until the last round loads a circus that must.
#include "bench/key_script.h"

#include <fstream>
#include <stdexcept>

#include "savegame/saved_game.h"
#include "state/game_state.h"

namespace bench {

void KeyScript::type(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        keys_.emplace_back(utf8.substr(i, length));
        i += length;
    }
}

namespace {

constexpr const char* kRoundSave = "kolečko";  // a name beyond ASCII, as a player may type it
constexpr const char* kBankruptSave = "krach";

// Tracks whether a press-key wait is open, so that choosing an entry ends it
// first, in turn with a key that types nothing, with Enter (an empty answer
// the menu asks again for) or with the entry's own first digit.
class Player {
public:
    explicit Player(KeyScript& script) : s_(script) {}

    void entry(int n, std::string_view answers = {}) {
        if (waiting_) {
            switch (closings_++ % 3) {
                case 0: s_.press(keys::kF1); break;
                case 1: s_.type("\r"); break;
                default: break;
            }
        }
        s_.type(std::to_string(n) + "\r");
        s_.type(answers);
        waiting_ = true;
    }
    // Answers the main menu refuses, typed at its prompt.
    void refusedAtMenu(std::string_view answers) {
        if (waiting_) s_.press(keys::kF1);
        s_.type(answers);
        waiting_ = false;
    }
    KeyScript& keys() { return s_; }

private:
    KeyScript& s_;
    bool waiting_ = true;  // the title screen waits first
    int closings_ = 0;
};

// A ticket price of 70 reached through every editing key, after one refused answer.
void typePrice(KeyScript& s, int round) {
    using namespace keys;
    static constexpr const char* kRefused[] = {"abc\r", "1e39\r", "1.5%\r"};
    s.type(kRefused[round % 3]);
    s.type("99");
    s.press(kEscape);
    s.type("123");
    s.press(kHome);
    s.press(kCtrlEnd);
    s.type("75");
    s.press(kHome);
    s.press(kInsert);
    s.type("1");
    s.press(kEnd);
    s.press(kBackspace);
    s.press(kCtrlLeft);
    s.press(kDelete);
    s.press(kCtrlRight);
    s.type("0");
    s.press(kLeft);
    s.press(kRight);
    s.press(kTab);
    s.type("\r");
}

// "kolo2", after a name with a comma that is refused.
void typeSaveName(KeyScript& s) {
    s.type("a,b\r");
    s.type("kolx");
    s.press(keys::kBackspace);
    s.type("o2");
    s.press(keys::kLeft);
    s.press(keys::kRight);
    s.type("\r");
}

void setUp(Player& p) {
    p.entry(1, "1\r");  // ring
    p.entry(1, "2\r");  // tent
    for (int i = 0; i < 2; ++i) p.entry(1, "3\r");
    p.entry(1, "4\r");
    for (int i = 0; i < 4; ++i) p.entry(1, "5\r");
    p.entry(3, "1\r");
    p.entry(3, "2\r");
    for (int i = 0; i < 2; ++i) p.entry(3, "3\r");
    p.entry(8, std::string(kRoundSave) + "\r");
}

// One round from the saved circus (ring, tent, 2 caravans, a trained horse,
// 4 draft horses, an artist, a trainer, 2 drivers) back to it.
void playRound(Player& p, int round) {
    p.entry(5);
    p.entry(1, "0\r1\r");  // a choice out of range, then the ring: refused, one is enough
    p.entry(1, "2\r");     // a second tent: refused
    p.entry(1, "3\r");
    // Refused and out-of-range answers, each on new rows, until the screen scrolls; then a trained horse.
    p.entry(1, "abc\r0\r7\rabc\r0\r7\rabc\r0\r7\r4\r");
    p.entry(1, "5\r");
    p.entry(1, "5\r");
    p.entry(3, "1\r");
    p.entry(3, "2\r");
    p.entry(3, "3\r");
    p.entry(6);
    typePrice(p.keys(), round);
    p.entry(7, "2\r");  // to the town
    p.entry(5);
    p.entry(6, "120\r");
    p.entry(2, "2\r");  // the tent in a town: refused
    p.entry(2, "1\r");  // the ring under a tent: refused
    p.entry(7, "1\r");  // back to the village
    p.entry(4, "1\r");
    p.entry(4, "2\r");
    p.entry(4, "3\r");
    p.entry(7, "2\r");  // a driver short: refused
    for (const char* item : {"2\r", "1\r", "3\r", "4\r", "5\r"}) p.entry(2, item);
    p.entry(7, "2\r");  // no tent for the town: refused
    p.entry(6);         // no ring: refused without a price
    p.entry(4, "2\r");
    p.entry(4, "2\r");                              // no trainer left: refused
    p.entry(2, "1\r");                              // nothing to sell: refused
    for (int i = 0; i < 6; ++i) p.entry(3, "3\r");  // the sixth finds no room
    p.refusedAtMenu("0\r11\rx\r");
    p.entry(8, "\r");         // no name: the save fails
    p.entry(8, "neni/tu\r");  // no such folder: the save fails
    p.entry(9, "nic\r");      // no such file: the load fails
    p.entry(8);
    typeSaveName(p.keys());
    p.entry(9, std::string(kRoundSave) + "\r");
}

}  // namespace

KeyScript sessionScript(std::size_t minimumKeys) {
    KeyScript script;
    Player player(script);
    setUp(player);
    for (int round = 0; script.size() < minimumKeys; ++round) playRound(player, round);
    player.entry(9, std::string(kBankruptSave) + "\r");
    player.entry(6, "10\r");  // the wages outrun the capital
    script.press(keys::kF1);  // ends the game-over wait, and the program
    return script;
}

void writeSessionFiles(const std::string& folder) {
    state::GameState state;
    state::setStartValues(state);
    state.rings = 1;
    state.capital = 100;
    state.wagesPerTurn = 5000;
    std::ofstream out(folder + "/" + kBankruptSave, std::ios::binary);
    out << savegame::writeSavedGame(state);
    if (!out.flush()) throw std::runtime_error("cannot write the session's saved game");
}

std::vector<ScreenMark> screensToVisit() {
    return {
        {"title screen", "E S T R A N Z O"},
        {"main menu", "RIDIZA ESTRANZO SIMULÁTOR - hlavní menu"},
        {"buy", "RIDIZA ESTRANZO SIMULÁTOR - menu koupit"},
        {"sell", "RIDIZA ESTRANZO SIMULÁTOR - menu prodat"},
        {"hire", "RIDIZA ESTRANZO SIMULÁTOR - menu zaměstnat"},
        {"dismiss", "RIDIZA ESTRANZO SIMULÁTOR - menu výpověď"},
        {"status", "RIDIZA ESTRANZO SIMULÁTOR - stav"},
        {"performance", "RIDIZA ESTRANZO SIMULÁTOR - uspořádání představení"},
        {"travel", "RIDIZA ESTRANZO SIMULÁTOR - menu jet jinam"},
        {"save", "RIDIZA ESTRANZO SIMULÁTOR - menu uložit"},
        {"load", "RIDIZA ESTRANZO SIMULÁTOR - menu otevřít"},
        {"refused answer", "Redo from start"},
        {"save failure", "Chyba při ukládání!"},
        {"load failure", "Chyba při otevírání!"},
        {"game over", "TOTO KOLO JIŽ NEMÁTE Z ČEHO ZAPLATIT PLATY ZAMĚSTNANCŮ!"},
    };
}

}  // namespace bench
