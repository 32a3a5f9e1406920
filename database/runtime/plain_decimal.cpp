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

constexpr size_t kWordBytes = sizeof(uint64_t);

constexpr std::array<uint64_t, kWordBytes + 1> kWholePowersOfTen = [] {
    std::array<uint64_t, kWordBytes + 1> powers{};
    uint64_t power = 1;
    for (uint64_t& entry : powers) {
        entry = power;
        power *= kBase;
    }
    return powers;
}();

/// How many of the word's bytes, from its first in memory, are decimal digits. Each byte is looked
/// at on its own: no carry crosses from one byte to the next.
int leadingDigitsOf(uint64_t word) {
    constexpr uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0;
    constexpr uint64_t kLowNibbles = 0x0F0F0F0F0F0F0F0F;
    constexpr uint64_t kDigitHighNibbles = 0x3030303030303030;
    constexpr uint64_t kPastNine = 0x0606060606060606;
    constexpr uint64_t kTens = 0x1010101010101010;
    constexpr uint64_t kLowSevenBits = 0x7F7F7F7F7F7F7F7F;
    constexpr uint64_t kHighBits = 0x8080808080808080;
    // A byte of this is not zero where its byte of the word is no digit.
    const uint64_t notDigits =
        ((word & kHighNibbles) ^ kDigitHighNibbles) | (((word & kLowNibbles) + kPastNine) & kTens);
    const uint64_t notZero =
        (((notDigits & kLowSevenBits) + kLowSevenBits) | notDigits) & kHighBits;
    return std::countr_zero(notZero) / CHAR_BIT;
}

/// The number that the digits of the word give, its first byte in memory the most significant,
/// where each byte holds a digit's value, 0 to 9.
uint64_t valueOfEightDigits(uint64_t digits) {
    constexpr uint64_t kSecondOfPairs = 0x000000FF000000FF;
    constexpr uint64_t kHundredsAndMillions = 100 + (1000000ULL << 32);
    constexpr uint64_t kOnesAndTenThousands = 1 + (10000ULL << 32);
    constexpr int kHalfWord = 32;
    constexpr int kPair = 16;
    // Pairs of digits into bytes, then pairs of those into words of four.
    digits = digits * kBase + (digits >> CHAR_BIT);
    const uint64_t sum = ((digits & kSecondOfPairs) * kHundredsAndMillions) +
                         (((digits >> kPair) & kSecondOfPairs) * kOnesAndTenThousands);
    return static_cast<uint32_t>(sum >> kHalfWord);
}

/// Adds the digits from `at` on to `value`, which may wrap for too many of them. Answers where
/// they end. Where eight bytes may be read, the digits among them are taken at once.
inline const char* takeDigits(const char* at, const char* last, uint64_t& value) {
    constexpr uint64_t kDigitZeros = 0x3030303030303030;
    while (std::endian::native == std::endian::little &&
           last - at >= static_cast<std::ptrdiff_t>(kWordBytes)) {
        uint64_t word = 0;
        std::memcpy(&word, at, sizeof word);
        const int count = leadingDigitsOf(word);
        if (count == 0) return at;
        // The bytes behind the digits, the last ones in memory, are shifted out; a borrow from
        // them cannot reach the digits before them.
        const uint64_t digits = (word - kDigitZeros) << ((kWordBytes - count) * CHAR_BIT);
        value = value * kWholePowersOfTen[count] + valueOfEightDigits(digits);
        at += count;
        if (count < static_cast<int>(kWordBytes)) return at;
    }
    for (; at != last && isDigit(*at); ++at)
        value = value * kBase + static_cast<uint64_t>(*at - '0');
    return at;
}

}  // namespace

const char* kxReadPlainDecimal(const char* first, const char* last, double& value) {
    const char* at = first;
    const bool isNegative = at != last && *at == '-';
    if (isNegative) ++at;

    uint64_t digits = 0;
    const char* const wholeStart = at;
    at = takeDigits(at, last, digits);
    std::ptrdiff_t digitCount = at - wholeStart;
    std::ptrdiff_t decimals = 0;
    if (at != last && *at == '.') {
        const char* const fractionStart = ++at;
        at = takeDigits(at, last, digits);
        decimals = at - fractionStart;
        digitCount += decimals;
    }
    if (digitCount == 0 || digitCount > kMostDigits) return nullptr;
    if (at != last && isExponentMark(*at)) return nullptr;

    const double magnitude = static_cast<double>(digits) / kPowersOfTen[decimals];
    value = isNegative ? -magnitude : magnitude;
    return at;
}
