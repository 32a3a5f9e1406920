#include "database/runtime/plain_decimal.h"

#include <array>
#include <cstdint>

namespace {

constexpr int kMostSignificantDigits = 15;  ///< Below 2^53, so every such integer is exact.
constexpr int kMostDecimals = 22;           ///< 10^22 is the largest power of ten held exactly.
constexpr int kBase = 10;

constexpr std::array<double, kMostDecimals + 1> kPowersOfTen = [] {
    std::array<double, kMostDecimals + 1> powers{};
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

}  // namespace

bool kxReadPlainDecimal(const char* first, const char* last, double& value) {
    const char* at = first;
    const bool isNegative = at != last && *at == '-';
    if (isNegative) ++at;

    uint64_t digits = 0;
    int significantDigits = 0;
    int decimals = 0;
    bool hasDigit = false;
    bool hasPoint = false;
    for (; at != last; ++at) {
        if (*at == '.' && !hasPoint) {
            hasPoint = true;
            continue;
        }
        if (!isDigit(*at)) break;
        hasDigit = true;
        digits = digits * kBase + static_cast<uint64_t>(*at - '0');
        if (digits != 0) ++significantDigits;
        if (hasPoint) ++decimals;
        if (significantDigits > kMostSignificantDigits || decimals > kMostDecimals) return false;
    }
    if (!hasDigit || (at != last && isExponentMark(*at))) return false;

    const double magnitude = static_cast<double>(digits) / kPowersOfTen[decimals];
    value = isNegative ? -magnitude : magnitude;
    return true;
}
