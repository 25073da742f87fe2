// Writer and reader of the saved-game line. The reader pulls bytes through a
// small buffer, item by item, into a copy of the state, so a file that cannot
// be read to the end leaves the running game untouched.
#include "savegame/saved_game.h"

#include <array>
#include <cstdint>
#include <limits>
#include <variant>

#include "text/exact_decimal.h"
#include "text/number_format.h"
#include "text/number_syntax.h"

namespace savegame {

namespace {

using state::GameState;

using Field =
    std::variant<float GameState::*, std::int16_t GameState::*, double GameState::*, std::string GameState::*>;

// The items in the order of the line.
const std::array<Field, kItemCount> kItems = {
    &GameState::rings,       &GameState::tents,   &GameState::caravanPlaces, &GameState::trainedHorses,
    &GameState::draftHorses, &GameState::artists, &GameState::trainers,      &GameState::drivers,
    &GameState::staffCount,  &GameState::capital, &GameState::municipality,  &GameState::wagesPerTurn,
};

constexpr char kEndOfFileByte = '\x1A';

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The bytes of a source one at a time. A 1A byte ends them for good, and so
// does a read error, which is remembered.
class Scanner {
public:
    explicit Scanner(ByteSource& source) : source_(source) {}

    std::optional<char> peek() {
        if (ended_) return std::nullopt;
        if (pos_ == size_ && !refill()) return std::nullopt;
        const char ch = buffer_[pos_];
        if (ch == kEndOfFileByte) {
            ended_ = true;
            return std::nullopt;
        }
        return ch;
    }
    void advance() { ++pos_; }
    bool readFailed() const { return readFailed_; }

private:
    bool refill() {
        const auto n = source_.read(buffer_);
        pos_ = 0;
        size_ = n ? *n : 0;
        if (!n) readFailed_ = true;
        if (size_ == 0) ended_ = true;
        return size_ > 0;
    }

    ByteSource& source_;
    std::array<char, 4096> buffer_{};
    std::size_t pos_ = 0;
    std::size_t size_ = 0;
    bool ended_ = false;
    bool readFailed_ = false;
};

void skipBlanks(Scanner& in) {
    while (in.peek() == ' ') in.advance();
}

// A number item runs to a blank, comma or line end. A line feed counts as a
// line end too, so files whose lines end in a line feed alone read the same.
std::optional<std::string> cutNumberItem(Scanner& in) {
    std::string item;
    for (auto ch = in.peek(); ch && *ch != ' ' && *ch != ',' && *ch != '\r' && *ch != '\n'; ch = in.peek()) {
        if (item.size() == kMaxItemBytes) return std::nullopt;
        item += *ch;
        in.advance();
    }
    return item;
}

// In double quotes: up to the closing quote, line ends included. Without:
// up to a comma or carriage return, line feeds dropped, trailing blanks cut.
std::optional<std::string> cutTextItem(Scanner& in) {
    std::string text;
    std::size_t taken = 0;
    const auto take = [&](char ch, bool keep) {
        if (taken++ == kMaxItemBytes) return false;
        if (keep) text += ch;
        in.advance();
        return true;
    };
    if (in.peek() == '"') {
        in.advance();
        for (auto ch = in.peek(); ch && *ch != '"'; ch = in.peek())
            if (!take(*ch, true)) return std::nullopt;
        if (in.peek()) in.advance();  // the closing quote
        return text;
    }
    for (auto ch = in.peek(); ch && *ch != ',' && *ch != '\r'; ch = in.peek())
        if (!take(*ch, *ch != '\n')) return std::nullopt;
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Blanks, then one separator: a comma, or a line end.
void finishItem(Scanner& in) {
    skipBlanks(in);
    const auto ch = in.peek();
    if (ch == ',' || ch == '\n') {
        in.advance();
    } else if (ch == '\r') {
        in.advance();
        if (in.peek() == '\n') in.advance();
    }
}

template <class T>
bool store(const std::optional<T>& value, T& field) {
    if (!value) return false;
    field = *value;
    return true;
}

// The writer rounds the largest doubles to 16 digits, up to
// 1.797693134862316D+308, which lies just past the double range. An item up to
// that magnitude is the largest double of its sign, so that every game the
// writer saved loads again; anything beyond still does not fit. The magnitude
// is judged at extended precision: the item passes when its value rounded to 64
// significant bits is at most the writer's text so rounded, 0x80000000000001D9
// x 2^961. That significand is odd, so a value halfway to the next one rounds
// away from it: exactly the values below that halfway point pass.
std::optional<double> largestDoubleInWritersReach(std::string_view item) {
    const bool negative = !item.empty() && item.front() == '-';
    if (!item.empty() && (item.front() == '-' || item.front() == '+')) item.remove_prefix(1);
    const auto magnitude = text::leadingDecimal(item);
    text::BigNatural halfway(0x80000000000001D9u);
    halfway.shiftLeft(1);
    halfway.add(1);
    if (!magnitude || text::compareDecimal(*magnitude, text::exactDecimal(halfway, 960)) >= 0) return std::nullopt;
    constexpr double kLargest = std::numeric_limits<double>::max();
    return negative ? -kLargest : kLargest;
}

// Stores the number item into its field; false when it does not fit.
bool storeNumber(const Field& field, std::string_view item, GameState& state) {
    const text::NumberItem number = text::readNumberItem(item);
    if (number.typeMismatch) return false;
    return std::visit(Overloaded{
                          [&](float GameState::*f) { return store(number.single, state.*f); },
                          [&](double GameState::*f) {
                              return store(number.precise ? number.precise : largestDoubleInWritersReach(item),
                                           state.*f);
                          },
                          [&](std::int16_t GameState::*f) { return store(number.integer, state.*f); },
                          [](std::string GameState::*) { return false; },
                      },
                      field);
}

bool readItem(Scanner& in, const Field& field, GameState& state) {
    if (auto* text = std::get_if<std::string GameState::*>(&field)) {
        auto value = cutTextItem(in);
        if (!value) return false;
        state.** text = std::move(*value);
        return true;
    }
    const auto item = cutNumberItem(in);
    return item && storeNumber(field, *item, state);
}

}  // namespace

std::string writeSavedGame(const GameState& state) {
    std::string line;
    for (std::size_t i = 0; i < kItems.size(); ++i) {
        if (i > 0) line += ',';
        std::visit(Overloaded{
                       [&](float GameState::*f) { line += text::numberDigits(state.*f); },
                       [&](double GameState::*f) { line += text::numberDigits(state.*f); },
                       [&](std::int16_t GameState::*f) { line += text::numberDigits(state.*f); },
                       [&](std::string GameState::*f) { line += '"' + state.*f + '"'; },
                   },
                   kItems[i]);
    }
    line += "\r\n";
    return line;
}

ReadResult readSavedGame(ByteSource& source, const GameState& current) {
    Scanner in(source);
    GameState state = current;
    for (int item = 1; item <= kItemCount; ++item) {
        skipBlanks(in);
        const bool ok = in.peek() && readItem(in, kItems[static_cast<std::size_t>(item - 1)], state);
        if (ok && item < kItemCount) finishItem(in);
        if (!ok || in.readFailed()) return {std::nullopt, item};
    }
    return {std::move(state), 0};
}

ReadResult readSavedGame(std::string_view bytes, const GameState& current) {
    MemorySource source(bytes);
    return readSavedGame(source, current);
}

}  // namespace savegame
