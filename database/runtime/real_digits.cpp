#include "database/runtime/real_digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kMaxSignificantDigits = 16;
constexpr int kMaxTextLength = 125;
constexpr std::size_t kExponentDigits = 3;

/// A value as d.ddd times a power of ten.
struct Decimal {
    std::string digits;
    int exponent = 0;

    /// The digit that counts that power of ten.
    char digitAt(int power) const {
        const int index = exponent - power;
        return index >= 0 && index < std::ssize(digits) ? digits[index] : '0';
    }
};

/// The shortest digits that give the value back. Rounding these, and not the binary fraction
/// under them, makes 2.675 a half as its writer meant it.
Decimal decimalOf(double value) {
    char text[32];
    const char* end = std::to_chars(text, std::end(text), value, std::chars_format::scientific).ptr;
    const char* mark = std::find(std::cbegin(text), end, 'e');

    Decimal decimal;
    std::remove_copy(std::cbegin(text), mark, std::back_inserter(decimal.digits), '.');
    std::from_chars(mark + (mark[1] == '+' ? 2 : 1), end, decimal.exponent);
    return decimal;
}

void roundTo(Decimal& decimal, int digitCount) {
    if (digitCount >= std::ssize(decimal.digits)) return;
    const bool roundsUp = digitCount >= 0 && decimal.digits[digitCount] >= '5';
    decimal.digits.resize(std::max(digitCount, 0));
    if (!roundsUp) return;

    while (decimal.digits.ends_with('9')) decimal.digits.pop_back();
    if (decimal.digits.empty()) {
        decimal.digits = "1";
        ++decimal.exponent;
    } else {
        ++decimal.digits.back();
    }
}

/// The digits from the power `high` down to the power `low`, with a point after that of `unit`.
std::string spelled(const Decimal& decimal, int high, int unit, int low) {
    std::string text;
    for (int power = high; power >= low; --power) {
        if (power == unit - 1) text += '.';
        text += decimal.digitAt(power);
    }
    return text;
}

const char* nameOfNonFinite(double value) {
    return std::isnan(value) ? "NaN" : "Inf";
}

}  // namespace

std::string kxdbFixedText(double value, int precision) {
    if (!std::isfinite(value)) return nameOfNonFinite(value);
    Decimal decimal = decimalOf(value);
    if (decimal.exponent >= kMaxTextLength) return kxdbExponentText(value, precision);

    const int integerDigits = decimal.exponent + 1;
    const int room = std::min(kMaxSignificantDigits - integerDigits, kMaxTextLength - 2);
    const int fractionDigits = std::max(std::min(precision, room), 0);
    roundTo(decimal, std::min(integerDigits + fractionDigits, kMaxSignificantDigits));
    return spelled(decimal, std::max(decimal.exponent, 0), 0, -fractionDigits);
}

std::string kxdbExponentText(double value, int precision) {
    if (!std::isfinite(value)) return nameOfNonFinite(value);
    Decimal decimal = decimalOf(value);
    const int fractionDigits = std::clamp(precision, 0, kMaxSignificantDigits - 1);
    roundTo(decimal, fractionDigits + 1);

    const int exponent = decimal.exponent;
    const std::string power = std::to_string(std::abs(exponent));
    return spelled(decimal, exponent, exponent, exponent - fractionDigits) +
           (exponent < 0 ? "E-" : "E+") + std::string(kExponentDigits - power.size(), '0') + power;
}

int kxdbDecimalExponent(double value) {
    return std::isfinite(value) ? decimalOf(value).exponent : 0;
}
