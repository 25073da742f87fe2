// Long multiplication and division by small factors over 32-bit limbs: a
// double's exact expansion has at most 767 significant digits, so nothing
// cleverer is needed.
#include "text/exact_decimal.h"

#include <algorithm>
#include <bit>

namespace text {

namespace {

// Brings binary values and decimal text to one normalized form, a digit string with a power of
// ten, so that numbers from either source can be compared digit by digit. On the binary side a
// double is split into significand and exponent, the scaling is multiplied into a big integer, and
// that integer is written out in decimal. The text side collects its digits directly and needs no
// big integer. Both strip trailing zeros at the end, which the comparison relies on.
constexpr std::uint32_t kBillion = 1000000000;
constexpr std::uint32_t kFiveTo13 = 1220703125;  // the largest power of five in 32 bits

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void stripTrailingZeros(std::string& digits) {
    const auto last = digits.find_last_not_of('0');
    // A string of zeros alone becomes empty, which is how Decimal spells zero.
    digits.erase(last == std::string::npos ? 0 : last + 1);
}

BigNatural::BigNatural(std::uint64_t value) {
    // The upper limb is stored even when it is zero, so the top limb of a number may be 0.
    limbs_ = {static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
}

void BigNatural::shiftLeft(int bits) {
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0);
    const int rest = bits % 32;
    // A rest of 0 must leave here, because the loop would then shift a 32-bit limb by 32, which is
    // undefined. A shift by 70 inserts two zero limbs and goes on with 6 bits.
    if (rest == 0) return;
    std::uint32_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
        const std::uint32_t next = limb >> (32 - rest);
        limb = limb << rest | carry;
        carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
}

void BigNatural::multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
        // Even the largest limb, factor and carry together stay below 2^64, so the product cannot
        // overflow.
        const std::uint64_t product = std::uint64_t(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
}

void BigNatural::add(std::uint32_t term) {
    std::uint64_t carry = term;
    for (std::uint32_t& limb : limbs_) {
        if (carry == 0) return;
        const std::uint64_t sum = std::uint64_t(limb) + carry;
        limb = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
}

std::string BigNatural::decimalDigits() const {
    std::vector<std::uint32_t> rest = limbs_;
    std::vector<std::uint32_t> groups;  // nine digits each, least significant first
    while (!rest.empty()) {
        std::uint64_t remainder = 0;
        for (auto it = rest.rbegin(); it != rest.rend(); ++it) {
            // The remainder is below 10^9, so part fits in 64 bits and its quotient in one limb.
            const std::uint64_t part = remainder << 32 | *it;
            *it = static_cast<std::uint32_t>(part / kBillion);
            remainder = part % kBillion;
        }
        groups.push_back(static_cast<std::uint32_t>(remainder));
        while (!rest.empty() && rest.back() == 0) rest.pop_back();
    }
    std::string digits = groups.empty() ? "0" : std::to_string(groups.back());
    for (auto it = groups.rbegin() + (groups.empty() ? 0 : 1); it != groups.rend(); ++it) {
        const std::string group = std::to_string(*it);
        // Groups below the top one need their leading zeros: 1000000005 is split into 1 and 5, and
        // the 5 is padded to 000000005.
        digits.append(9 - group.size(), '0').append(group);
    }
    return digits;
}

Decimal exactDecimal(BigNatural m, int e) {
    Decimal d;
    // m x 2^e with e < 0 is m x 5^-e x 10^e.
    if (e >= 0) {
        m.shiftLeft(e);
    } else {
        // For e = -15 this multiplies by 5^13 and then by 5^2.
        for (int left = -e; left > 0; left -= 13) {
            std::uint32_t factor = kFiveTo13;
            if (left < 13) {
                factor = 1;
                for (int i = 0; i < left; ++i) factor *= 5;
            }
            m.multiply(factor);
        }
    }
    d.digits = m.decimalDigits();
    if (d.digits == "0") return {};
    // Counted before the zeros are stripped, since they hold places. 0.375 is 3 x 2^-3: the digits
    // are 375, and k is 3 - 3 = 0.
    d.k = static_cast<int>(d.digits.size()) + std::min(e, 0);
    stripTrailingZeros(d.digits);
    return d;
}

Decimal exactDecimal(double magnitude) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    std::uint64_t significand = bits & ((std::uint64_t(1) << 52) - 1);
    // A biased exponent of 0 marks a subnormal, which has no implicit top bit but shares the scale
    // of exponent 1, hence the max below. 1075 is the bias 1023 plus 52 fraction bits.
    if (biased != 0) significand |= std::uint64_t(1) << 52;
    return exactDecimal(BigNatural(significand), std::max(biased, 1) - 1075);
}

int compareDecimal(const Decimal& a, const Decimal& b) {
    if (a.digits.empty() || b.digits.empty())
        return static_cast<int>(!a.digits.empty()) - static_cast<int>(!b.digits.empty());
    // Zero had to be settled first: its k of 0 would rank it above 0.05, whose k is -1.
    if (a.k != b.k) return a.k < b.k ? -1 : 1;
    // Without leading zeros, text order is numeric order here: "25" sorts below "3" as 0.25 is
    // below 0.3.
    return a.digits.compare(b.digits);
}

std::optional<Decimal> leadingDecimal(std::string_view text) {
    // Far beyond every exponent of any number kind, and small enough to add to.
    constexpr long kExponentCap = 1000000;
    Decimal d;
    std::size_t i = 0;
    bool point = false, anyDigit = false;
    long k = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
        } else if (isDigit(c)) {
            anyDigit = true;
            if (c == '0' && d.digits.empty()) {
                // ".05" gives digits "5" and k = -1, while "120.5" gives "1205" and k = 3.
                if (point) --k;
            } else {
                d.digits += c;
                if (!point) ++k;
            }
        } else {
            break;
        }
    }
    if (!anyDigit) return std::nullopt;
    // The letter needs a character behind it, which keeps text[j] in range; "5E" and "5E+" both
    // read as 5.
    if (i + 1 < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::size_t j = i + 1;
        const bool negative = text[j] == '-';
        if (text[j] == '-' || text[j] == '+') ++j;
        long exponent = 0;
        bool exponentDigit = false;
        for (; j < text.size() && isDigit(text[j]); ++j) {
            exponentDigit = true;
            exponent = std::min(exponent * 10 + (text[j] - '0'), kExponentCap);
        }
        if (exponentDigit) k += negative ? -exponent : exponent;
    }
    stripTrailingZeros(d.digits);
    // However zero is written, "0.00" or "0E5", it gets the same k.
    d.k = d.digits.empty() ? 0 : static_cast<int>(k);
    return d;
}

}  // namespace text
