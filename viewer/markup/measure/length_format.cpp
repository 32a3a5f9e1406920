#include "viewer/markup/measure/length_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

constexpr double kInchesPerFoot = 12.0;
constexpr double kSquareInchesPerSquareFoot = 144.0;
constexpr char kInchMark = '"';
constexpr std::string_view kSquareFeet = " sq.ft.";
constexpr std::string_view kSquareInches = " sq.in.";
/// Whole numbers up to this size are exact in a double, and fit every integer type used.
constexpr double kLargestWholeNumber = 9007199254740992.0;  // 2^53
constexpr int kLargestPrecision = 60;
/// "-1.E+308": the characters of a scientific text besides its decimals.
constexpr int kScientificFrame = 8;
/// Of the scientific text that stands in for a fraction that does not fit.
constexpr int kFallbackDecimals = 6;

/// Text built in a fixed buffer; it notes when something did not fit.
class BoundedText {
public:
    void append(std::string_view text) {
        if (m_length + text.size() >= sizeof m_text) {
            m_overflow = true;
            return;
        }
        std::memcpy(m_text + m_length, text.data(), text.size());
        m_length += text.size();
    }

    void append(char character) { append(std::string_view(&character, 1)); }

    void appendWhole(std::int64_t value) { finish(std::to_chars(begin(), end(), value)); }

    void appendFixed(double value, int precision) {
        if (precision > kLargestPrecision) {
            m_overflow = true;
            return;
        }
        finish(std::to_chars(begin(), end(), value, std::chars_format::fixed, precision));
    }

    void appendScientific(double value, int precision) {
        char* const first = begin();
        finish(std::to_chars(first, end(), value, std::chars_format::scientific, precision));
        std::replace(first, m_text + m_length, 'e', 'E');
    }

    /// A whole number that cannot be written exactly makes the text unusable.
    void refuseUnless(bool isFine) { m_overflow = m_overflow || !isFine; }

    /// Copies the text into a caller's buffer when it fits there, and answers its length; else -1.
    int copyTo(char* buffer) const {
        if (m_overflow || m_length >= kFormattedLengthSize) return -1;
        std::memcpy(buffer, m_text, m_length);
        buffer[m_length] = '\0';
        return static_cast<int>(m_length);
    }

private:
    char* begin() { return m_text + m_length; }
    char* end() { return m_text + sizeof m_text - 1; }

    void finish(std::to_chars_result result) {
        if (result.ec != std::errc()) {
            m_overflow = true;
            return;
        }
        m_length = static_cast<std::size_t>(result.ptr - m_text);
    }

    char m_text[2 * kFormattedLengthSize + kLargestPrecision] = {};
    std::size_t m_length = 0;
    bool m_overflow = false;
};

bool isWholeNumberExact(double value) {
    return std::fabs(value) < kLargestWholeNumber;
}

/// The whole part of a number; 0 for one too large to be exact (or not finite), whose text is
/// refused anyway.
std::int64_t wholePartOf(double value) {
    return isWholeNumberExact(value) ? static_cast<std::int64_t>(value) : 0;
}

/// The largest number of decimals of a scientific text that fits the callers' buffers.
int scientificPrecision(int precision) {
    return std::clamp(precision, 0, kFormattedLengthSize - 1 - kScientificFrame);
}

int writeScientific(char* buffer, int precision, double value) {
    BoundedText text;
    text.appendScientific(value, scientificPrecision(precision));
    return text.copyTo(buffer);
}

/// Copies a text, or writes the value in the scientific form when the text cannot be used.
int deliver(const BoundedText& text, char* buffer, int precision, double value) {
    const int length = text.copyTo(buffer);
    return length >= 0 ? length : writeScientific(buffer, precision, value);
}

int decimals(int precision) {
    return std::max(precision, 0);
}

/// "n/d", with the signs dropped.
void appendFraction(BoundedText& text, std::int64_t numerator, std::int64_t denominator) {
    text.appendWhole(std::llabs(numerator));
    text.append('/');
    text.appendWhole(std::llabs(denominator));
}

/// Halves both while both are even.
void reduce(std::int64_t& numerator, std::int64_t& denominator) {
    while (numerator % 2 == 0 && denominator % 2 == 0 && denominator != 0 && numerator != 0) {
        numerator /= 2;
        denominator /= 2;
    }
}

/// The numerator of the fraction of `part` in units of 1/`denominator`, cut toward zero.
std::int64_t numeratorOf(double part, int denominator) {
    return wholePartOf(part * denominator);
}

int engineeringArea(char* buffer, int precision, double value) {
    BoundedText text;
    const double squareFeet = value / kSquareInchesPerSquareFoot;
    if (squareFeet >= 1) {
        text.appendFixed(squareFeet, decimals(precision));
        text.append(kSquareFeet);
    } else {
        text.appendFixed(value, decimals(precision));
        text.append(kSquareInches);
    }
    return deliver(text, buffer, precision, value);
}

int architecturalArea(char* buffer, int denominator, double value) {
    const double squareFeet = value / kSquareInchesPerSquareFoot;
    const bool inFeet = squareFeet >= 1;
    const double amount = inFeet ? squareFeet : value;
    BoundedText text;
    text.refuseUnless(isWholeNumberExact(amount));
    const auto whole = wholePartOf(amount);
    const std::int64_t numerator = numeratorOf(amount - static_cast<double>(whole), denominator);
    text.appendWhole(whole);
    if (numerator != 0) {
        text.append(' ');
        text.appendWhole(numerator);
        text.append('/');
        text.appendWhole(denominator);
    }
    text.append(inFeet ? kSquareFeet : kSquareInches);
    return deliver(text, buffer, kFallbackDecimals, value);
}

/// Lengths of whole, half and third units are rounded to the nearest before they are cut.
double roundedForFraction(double value, int denominator) {
    constexpr int kLargestRoundedDenominator = 3;
    constexpr double kHalf = 0.5;
    if (denominator == 1 && value >= -kHalf) return value + kHalf;
    if (denominator < 1 || denominator > kLargestRoundedDenominator) return value;
    const double halfStep = kHalf / denominator;
    return value < 0 ? value - halfStep : value + halfStep;
}

}  // namespace

int QvFormatScientific(char* buffer, int precision, double value, int /*isArea*/) {
    return writeScientific(buffer, precision, value);
}

int QvFormatDecimal(char* buffer, int precision, double value, int /*isArea*/) {
    BoundedText text;
    text.appendFixed(value, decimals(precision));
    return deliver(text, buffer, precision, value);
}

int QvFormatEngineering(char* buffer, int precision, double value, int isArea) {
    if (isArea) return engineeringArea(buffer, precision, value);
    BoundedText text;
    text.refuseUnless(isWholeNumberExact(value / kInchesPerFoot));
    const auto feet = wholePartOf(value / kInchesPerFoot);
    const double inches = value - kInchesPerFoot * static_cast<double>(feet);
    text.appendWhole(feet);
    text.append("' ");
    text.appendFixed(inches, decimals(precision));
    text.append(kInchMark);
    return deliver(text, buffer, precision, value);
}

int QvFormatArchitectural(char* buffer, int denominator, double value, int isArea) {
    if (isArea) return architecturalArea(buffer, denominator, value);
    BoundedText text;
    text.refuseUnless(isWholeNumberExact(value / kInchesPerFoot));
    const auto feet = wholePartOf(value / kInchesPerFoot);
    const double inches = value - kInchesPerFoot * static_cast<double>(feet);
    const auto wholeInches = wholePartOf(inches);
    std::int64_t numerator = numeratorOf(inches - static_cast<double>(wholeInches), denominator);
    std::int64_t fraction = denominator;
    if (value < 0) text.append('-');
    text.appendWhole(std::llabs(feet));
    text.append("' ");
    text.appendWhole(std::llabs(wholeInches));
    if (numerator != 0) {
        reduce(numerator, fraction);
        text.append(' ');
        appendFraction(text, numerator, fraction);
    }
    text.append(kInchMark);
    return deliver(text, buffer, kFallbackDecimals, value);
}

int QvFormatFractional(char* buffer, int denominator, double value, int isArea) {
    const double rounded = isArea ? value : roundedForFraction(value, denominator);
    BoundedText text;
    text.refuseUnless(isWholeNumberExact(rounded));
    const auto whole = wholePartOf(rounded);
    std::int64_t numerator = numeratorOf(rounded - static_cast<double>(whole), denominator);
    std::int64_t fraction = denominator;
    if (numerator == 0) {
        text.appendWhole(whole);
        return deliver(text, buffer, kFallbackDecimals, value);
    }
    reduce(numerator, fraction);
    if (rounded < 0) text.append('-');
    text.appendWhole(std::llabs(whole));
    text.append(' ');
    appendFraction(text, numerator, fraction);
    return deliver(text, buffer, kFallbackDecimals, value);
}

int QvFormatLength(const QvUnitSettings& units, char* buffer, double value, int isArea) {
    const bool isOverridden = units.overrideKind != kUnitsNone;
    const int kind = isOverridden ? units.overrideKind : units.documentKind;
    const int denominator = isOverridden ? units.overrideDenominator : units.documentValue;
    const int precision = isOverridden ? units.overridePrecision : units.documentValue;
    switch (kind) {
        case kUnitsScientific:
            QvFormatScientific(buffer, precision, value, isArea);
            break;
        case kUnitsDecimal:
            QvFormatDecimal(buffer, precision, value, isArea);
            break;
        case kUnitsEngineering:
            QvFormatEngineering(buffer, precision, value, isArea);
            break;
        case kUnitsArchitectural:
            QvFormatArchitectural(buffer, denominator, value, isArea);
            break;
        case kUnitsFractional:
            QvFormatFractional(buffer, denominator, value, isArea);
            break;
        default:
            QvFormatDecimal(buffer, precision, value, isArea);
            break;
    }
    return 1;
}
