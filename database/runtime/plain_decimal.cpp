#include "database/runtime/plain_decimal.h"

#include <array>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

/// Below 2^53, so that every such integer is exact, and so is every power of ten up to it.
constexpr int kMostDigits = 15;
constexpr uint64_t kBase = 10;

constexpr std::array<double, kMostDigits + 1> kPowersOfTen = [] {
    std::array<double, kMostDigits + 1> powers{};
    double power = 1;
    for (double& entry : powers) {
        entry = power;
        power *= kBase;
    }
    return powers;
}();

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

bool isExponentMark(char character) {
    return character == 'e' || character == 'E';
}

/// Adds the digits from `at` on to `value`, which may wrap for too many of them. Answers where
/// they end.
inline const char* takeDigits(const char* at, const char* last, uint64_t& value) {
    for (; at != last && isDigit(*at); ++at)
        value = value * kBase + static_cast<uint64_t>(*at - '0');
    return at;
}

constexpr size_t kWordBytes = sizeof(uint64_t);
/// The powers of ten by which the whole part of a number that lies in words is shifted.
constexpr std::array<uint64_t, kWordBytes> kWordPowersOfTen = [] {
    std::array<uint64_t, kWordBytes> powers{};
    uint64_t power = 1;
    for (uint64_t& entry : powers) {
        entry = power;
        power *= kBase;
    }
    return powers;
}();
constexpr uint64_t kEachByte = 0x0101010101010101;
constexpr uint64_t kHighBits = 0x8080808080808080;

/// How many of the word's bytes, from its first in memory on, are digits: 0 to 8. A byte that is
/// no digit may spoil the answer for the bytes after it, which are not counted then.
int leadingDigitsOf(uint64_t word) {
    constexpr uint64_t kHighNibbles = 0xF0 * kEachByte;
    constexpr uint64_t kDigitNibble = '0' * kEachByte;
    constexpr uint64_t kPastNine = (0x10 - 10) * kEachByte;
    // The first is zero in the bytes 0x30 to 0x3F, the second in those of them up to 0x39.
    const uint64_t outsideRow = (word & kHighNibbles) ^ kDigitNibble;
    const uint64_t pastNine = ((word + kPastNine) & kHighNibbles) ^ kDigitNibble;
    const uint64_t notDigit = outsideRow | pastNine;
    // The high bit of each byte that is not zero.
    const uint64_t marks = (((notDigit & ~kHighBits) + ~kHighBits) | notDigit) & kHighBits;
    return std::countr_zero(marks) / CHAR_BIT;
}

/// The value of the first `count` bytes of the word, digits all, of which the first is the most
/// significant: the bytes are turned to their values, shifted so that those behind the digits
/// become leading zeros, and joined pairwise three times.
uint64_t valueOfDigits(uint64_t word, int count) {
    if (count == 0) return 0;
    constexpr uint64_t kLowNibbles = 0x0F * kEachByte;
    constexpr uint64_t kPairs = 0x00FF00FF00FF00FF;
    constexpr uint64_t kQuads = 0x0000FFFF0000FFFF;
    constexpr uint64_t kJoinBytes = 10 << 8 | 1;
    constexpr uint64_t kJoinPairs = 100 << 16 | 1;
    constexpr uint64_t kJoinQuads = uint64_t{10000} << 32 | 1;
    uint64_t digits = (word & kLowNibbles) << (CHAR_BIT * (kWordBytes - count));
    digits = (digits * kJoinBytes) >> 8 & kPairs;
    digits = (digits * kJoinPairs) >> 16 & kQuads;
    return (digits * kJoinQuads) >> 32;
}

// The digit masks read a word's first byte in memory as its lowest.
static_assert(std::endian::native == std::endian::little);

uint64_t wordAt(const char* at) {
    uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

/// The quick way for a number whose whole part and decimals each lie in one word, read without a
/// branch on their digit counts: null where the bytes are too few for the words, or a run of digits
/// fills a word and may go on behind it.
inline const char* takeDigitWords(const char* at, const char* last, uint64_t& digits,
                                  std::ptrdiff_t& digitCount, std::ptrdiff_t& decimals) {
    if (last - at < static_cast<std::ptrdiff_t>(kWordBytes)) return nullptr;
    const uint64_t whole = wordAt(at);
    const int wholeDigits = leadingDigitsOf(whole);
    if (wholeDigits == static_cast<int>(kWordBytes)) return nullptr;
    digits = valueOfDigits(whole, wholeDigits);
    at += wholeDigits;
    digitCount = wholeDigits;
    decimals = 0;
    if (*at != '.') return at;

    ++at;
    if (last - at < static_cast<std::ptrdiff_t>(kWordBytes)) return nullptr;
    const uint64_t fraction = wordAt(at);
    const int fractionDigits = leadingDigitsOf(fraction);
    if (fractionDigits == static_cast<int>(kWordBytes)) return nullptr;
    digits = digits * kWordPowersOfTen[fractionDigits] + valueOfDigits(fraction, fractionDigits);
    decimals = fractionDigits;
    digitCount += fractionDigits;
    return at + fractionDigits;
}

/// Digit by digit, for the numbers that `takeDigitWords` leaves.
inline const char* takeDigitRuns(const char* at, const char* last, uint64_t& digits,
                                 std::ptrdiff_t& digitCount, std::ptrdiff_t& decimals) {
    digits = 0;
    const char* const wholeStart = at;
    at = takeDigits(at, last, digits);
    digitCount = at - wholeStart;
    decimals = 0;
    if (at != last && *at == '.') {
        const char* const fractionStart = ++at;
        at = takeDigits(at, last, digits);
        decimals = at - fractionStart;
        digitCount += decimals;
    }
    return at;
}

}  // namespace

const char* kxReadPlainDecimal(const char* first, const char* last, double& value) {
    const char* at = first;
    const bool isNegative = at != last && *at == '-';
    if (isNegative) ++at;

    uint64_t digits = 0;
    std::ptrdiff_t digitCount = 0;
    std::ptrdiff_t decimals = 0;
    const char* const end = takeDigitWords(at, last, digits, digitCount, decimals);
    at = end ? end : takeDigitRuns(at, last, digits, digitCount, decimals);
    if (digitCount == 0 || digitCount > kMostDigits) return nullptr;
    if (at != last && isExponentMark(*at)) return nullptr;

    const double magnitude = static_cast<double>(digits) / kPowersOfTen[decimals];
    value = isNegative ? -magnitude : magnitude;
    return at;
}
