#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "database/runtime/angles.h"
#include "database/runtime/characters.h"
#include "database/runtime/formatted_output.h"
#include "database/runtime/number_text.h"
#include "platform/system/ascii.h"

using KxChar::isDigit;
using KxChar::skip;
using namespace KxAngles;

namespace {

/// The number of '<' before an angle.
enum AngleLevel { kPlainDegreesLevel = 2, kHighestLevel = 3 };

constexpr double kLargestAngle = 1e8;

bool startsFraction(const char* cursor) {
    return readDigitRun(&cursor) >= 0 && *cursor && std::strchr("/- ", *cursor);
}

std::optional<double> readFraction(const char*& cursor) {
    double whole = 0;
    double numerator = readDigitRun(&cursor);
    const bool isMixed = skip(cursor, '-') || skip(cursor, ' ');
    if (isMixed) {
        whole = numerator;
        numerator = readDigitRun(&cursor);
    }
    if (numerator < 0 || !skip(cursor, '/')) return std::nullopt;

    const double denominator = readDigitRun(&cursor);
    if (denominator < 1 || (isMixed && denominator <= numerator)) return std::nullopt;
    return whole + numerator / denominator;
}

std::optional<double> readUnsignedReal(const char*& cursor) {
    double value = 0;
    if (*cursor == '+' || *cursor == '-' || !kxdbScanReal(cursor, value)) return std::nullopt;
    return value;
}

/// Parts with their marks, in the order 45d30'15.5"; only the last may have decimals.
std::optional<double> parseDegreesMinutesSeconds(const char* cursor) {
    constexpr struct {
        char mark;
        double perDegree;
    } kParts[] = {{'d', 1}, {'\'', kMinutesPerDegree}, {'"', kSecondsPerDegree}};

    double degrees = 0;
    for (const auto& [mark, perDegree] : kParts) {
        const char* end = cursor;
        const double number = mark == '"' ? readUnsignedReal(end).value_or(-1) : readDigitRun(&end);
        if (number < 0 || platform::asciiLower(*end) != mark) continue;
        degrees += number / perDegree;
        cursor = end + 1;
    }
    if (*cursor) return std::nullopt;
    return degrees * kRadiansPerDegree;
}

std::optional<double> radiansPerUnitMark(char mark, bool inBearing) {
    switch (platform::asciiLower(mark)) {
        case 'd':
            return kRadiansPerDegree;
        case '\'':
            return kRadiansPerDegree / kMinutesPerDegree;
        case '"':
            return kRadiansPerDegree / kSecondsPerDegree;
        case 'g':
            return inBearing ? std::nullopt : std::optional(kRadiansPerGrad);
        case 'r':
            return inBearing ? std::nullopt : std::optional(1.0);
        default:
            return std::nullopt;
    }
}

class AngleParser {
public:
    AngleParser(int units, bool forceDegrees) : m_units(units), m_forceDegrees(forceDegrees) {}

    std::optional<double> parse(std::string_view text) const {
        if (m_forceDegrees) return parseNumber(text, /*inBearing=*/false);

        std::string_view rest = text;
        const bool english = rest.size() > 1 && rest.starts_with('_');
        rest.remove_prefix(english);
        const std::optional<Compass> first = compassOf(rest.substr(0, 1), english);
        if (!first) return parseNumber(text, /*inBearing=*/false);
        if (rest.size() == 1) return directionOf(*first);
        return parseBearing(*first, rest.substr(1), english);
    }

private:
    static std::optional<Compass> compassOf(std::string_view letter, bool english) {
        for (const Compass point : {kEast, kNorth, kWest, kSouth}) {
            const char expected = english ? "ENWS"[point] : compassLetter(point);
            if (platform::equalNoCase(letter, {&expected, 1})) return point;
        }
        return std::nullopt;
    }

    /// `text` is what follows the first letter.
    std::optional<double> parseBearing(Compass from, std::string_view text, bool english) const {
        const std::string_view lastLetter = text.substr(text.size() - 1);
        text.remove_suffix(1);
        const bool lastIsEnglish = text.ends_with('_');
        text.remove_suffix(lastIsEnglish);
        const std::optional<Compass> towards = compassOf(lastLetter, english || lastIsEnglish);
        if ((from != kNorth && from != kSouth) || (towards != kEast && towards != kWest)) {
            return std::nullopt;
        }

        const std::optional<double> angle =
            parseNumber(platform::trimmed(text), /*inBearing=*/true);
        if (!angle || *angle > KxGe::kHalfPi) return std::nullopt;
        const bool clockwise = (from == kNorth) == (towards == kEast);
        return directionOf(from) + (clockwise ? -*angle : *angle);
    }

    std::optional<double> parseNumber(std::string_view view, bool inBearing) const {
        const std::string text(view);
        const char* mark = text.c_str();
        const std::optional<double> number = readUnsignedReal(mark);
        if (!number) return std::nullopt;
        if (!*mark) return *number * radiansPerUnit();
        if (mark[1] || m_forceDegrees) return parseDegreesMinutesSeconds(text.c_str());

        const std::optional<double> unit = radiansPerUnitMark(*mark, inBearing);
        return unit ? std::optional(*number * *unit) : std::nullopt;
    }

    double radiansPerUnit() const {
        if (m_forceDegrees) return kRadiansPerDegree;
        if (m_units == KxUnits::kGrads) return kRadiansPerGrad;
        return m_units == KxUnits::kRadians ? 1 : kRadiansPerDegree;
    }

    int m_units;
    bool m_forceDegrees;
};

}  // namespace

double readDigitRun(const char** cursor) {
    if (!isDigit(**cursor)) return -1;
    double value = 0;
    for (; isDigit(**cursor); ++*cursor) value = value * 10 + KxChar::digitValue(**cursor);
    return value;
}

int kxdbParseFractionalReal(const char* text, double* value, bool allowTrailingText) {
    const char* cursor = text;
    const bool isNegative = KxChar::skipSign(cursor);
    const std::optional<double> magnitude =
        startsFraction(cursor) ? readFraction(cursor) : readUnsignedReal(cursor);
    if (!magnitude || !std::isfinite(*magnitude) || (*cursor && !allowTrailingText)) return 0;

    *value = isNegative ? -*magnitude : *magnitude;
    return cursor - text;
}

bool kxdbParseAngle(const char* text, int level, double* radians, double* raw,
                    const KxUnitSettings& settings) {
    while (skip(text, '<')) ++level;
    if (level > kHighestLevel) return false;

    const bool isNegative = KxChar::skipSign(text);
    const std::optional<double> magnitude =
        AngleParser(settings.aunits, level == kPlainDegreesLevel).parse(text);
    if (!magnitude) return false;

    double angle = isNegative ? -*magnitude : *magnitude;
    if (level < kPlainDegreesLevel) angle = settings.angbase + (settings.angdir ? -angle : angle);
    const bool isReasonable = std::abs(angle) <= kLargestAngle;
    if (!isReasonable) return false;

    if (radians) *radians = normalized(angle);
    if (raw) *raw = angle;
    return true;
}
