#include "database/runtime/plain_decimal.h"

#include <array>
#include <cstddef>
#include <cstdint>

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
