#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "database/runtime/angles.h"
#include "database/runtime/formatted_output.h"
#include "database/runtime/number_text.h"
#include "database/runtime/real_digits.h"

using namespace KxAngles;
using namespace KxUnits;

namespace {

constexpr int kInchesPerFoot = 12;
constexpr int kDegreesPerTurn = 360;
constexpr double kLargestFeetAndInches = 119999000000.0;
constexpr int kMaxFractionPrecision = 30;
constexpr int kDegreeSignText = 15005;

/// The characters that a form needs besides its decimals.
constexpr int kScientificOverhead = 6;
constexpr int kDecimalAngleOverhead = 4;
constexpr int kBearingOverhead = 4;

/// Precisions of degrees, minutes and seconds.
constexpr int kMinutesPrecision = 1;
constexpr int kSecondsPrecision = 3;
constexpr int kWholeSecondsPrecision = 4;

bool isAngle(int valueKind) {
    return valueKind == kDrawingAngle || valueKind == kAbsoluteAngle;
}

bool isAllZeros(const std::string& number) {
    return number.find_first_not_of("0.") == std::string::npos;
}

int sexagesimalPrecisionFor(int width) {
    if (width >= 12) return width - 7;
    if (width >= 10) return width - 6;
    return width >= 7 ? width - 5 : 0;
}

/// An angle cut into its parts at some precision.
struct Sexagesimal {
    long degrees = 0;
    int minutes = 0;
    std::string seconds = "0";

    bool isWholeDegrees(long whole) const {
        return degrees == whole && minutes == 0 && isAllZeros(seconds);
    }
};

Sexagesimal sexagesimalOf(double radians, int precision) {
    constexpr double kLargestDegrees = 1e15;
    const double degrees = std::fmin(radians / kRadiansPerDegree, kLargestDegrees);
    long minutes = 0;
    Sexagesimal parts;
    if (precision < kMinutesPrecision) {
        minutes = std::lround(degrees) * kMinutesPerDegree;
    } else if (precision < kSecondsPrecision) {
        minutes = std::lround(degrees * kMinutesPerDegree);
    } else {
        const int decimals = std::max(precision - kWholeSecondsPrecision, 0);
        double wholeMinutes = 0;
        const double fraction = std::modf(degrees * kMinutesPerDegree, &wholeMinutes);
        minutes = static_cast<long>(wholeMinutes);
        parts.seconds = kxdbFixedText(fraction * kSecondsPerMinute, decimals);
        if (parts.seconds.starts_with("60")) {
            parts.seconds = kxdbFixedText(0, decimals);
            ++minutes;
        }
    }
    parts.degrees = minutes / kMinutesPerDegree;
    parts.minutes = static_cast<int>(minutes % kMinutesPerDegree);
    if (parts.degrees == kDegreesPerTurn) parts.degrees = 0;
    return parts;
}

/// Writes values that are not negative.
class Formatter {
public:
    Formatter(int flags, int units, int precision, int width, const KxUnitSettings& settings)
        : m_flags(flags),
          m_units(units),
          m_precision(precision),
          m_width(width),
          m_inputStyle((settings.unitmode & kInputStyle) && !(flags & kIgnoreUnitMode)),
          m_fractionHeight(settings.dimtfac) {}

    std::string distance(double value) const {
        const bool hasInches = m_units >= kEngineering && m_units <= kFractional;
        const bool isSmall = value <= kLargestFeetAndInches;
        if (m_units == kScientific || (hasInches && !isSmall)) return scientific(value);

        const std::string text =
            hasInches ? feetAndInches(value) : kxdbFixedText(value, m_precision);
        const bool isStacked = has(kMTextOutput) && hasInches && m_units != kEngineering;
        if (std::ssize(text) > m_width && !isStacked) return scientific(value);
        return withoutZeros(text);
    }

    std::string angle(double radians) const {
        const int decimals = std::max(std::min(m_precision, m_width - kDecimalAngleOverhead), 0);
        switch (m_units) {
            case kDegreesMinutesSeconds:
                return withoutZeros(degreesMinutesSeconds(radians));
            case kGrads:
                return withoutZeros(kxdbFixedText(radians / kRadiansPerGrad, decimals) + 'g');
            case kRadians:
                return withoutZeros(kxdbFixedText(radians, decimals) + 'r');
            case kSurveyor:
                return bearing(radians);
            default:
                return withoutZeros(decimalDegrees(radians, decimals));
        }
    }

private:
    bool has(FormatFlags flag) const { return m_flags & flag; }

    std::string scientific(double value) const {
        constexpr int kExponentDigits = 3;
        std::string text =
            kxdbExponentText(value, std::min(m_precision, m_width - kScientificOverhead));
        if (!std::isfinite(value)) return text;

        const std::size_t exponent = text.size() - kExponentDigits;
        if (text[exponent] == '0') return text.erase(exponent, 1);
        return text.replace(exponent, kExponentDigits, "99");
    }

    std::string feetAndInches(double value) const {
        if (m_units == kFractional) return fractionalInches(value, /*afterFeet=*/false);

        long feet = static_cast<long>(value / kInchesPerFoot);
        std::string inches = inchesText(std::fmax(value - feet * kInchesPerFoot, 0), feet);
        if (inches.starts_with("12")) {
            ++feet;
            inches = inchesText(0, feet);
        }
        if (!writesFeet(feet)) return (inches.empty() ? "0" : inches) + '"';
        if (inches.empty()) return kxdbFormat("%D'", feet);
        return kxdbFormat("%D'%s", feet, m_inputStyle ? "" : "-") + inches + '"';
    }

    bool writesFeet(long feet) const { return feet != 0 || !has(kSuppressZeroFeet); }

    std::string inchesText(double inches, long feet) const {
        if (m_units == kArchitectural) return fractionalInches(inches, writesFeet(feet));
        const std::string text = kxdbFixedText(inches, m_precision);
        return writesFeet(feet) && has(kSuppressZeroInches) && isAllZeros(text) ? "" : text;
    }

    std::string fractionalInches(double inches, bool afterFeet) const {
        long whole = static_cast<long>(inches);
        long denominator = 1L << std::min(m_precision, kMaxFractionPrecision);
        long numerator = std::lround((inches - whole) * denominator);
        if (numerator == denominator) {
            numerator = 0;
            ++whole;
        }
        if (numerator == 0) {
            return whole == 0 && afterFeet && has(kSuppressZeroInches) ? "" : std::to_string(whole);
        }

        const long common = std::gcd(numerator, denominator);
        const std::string fraction = fractionText(numerator / common, denominator / common);
        if (whole == 0 && !afterFeet) return fraction;
        return std::to_string(whole) + (m_inputStyle ? '-' : ' ') + fraction;
    }

    std::string fractionText(long numerator, long denominator) const {
        if (!has(kMTextOutput)) return kxdbFormat("%ld/%ld", numerator, denominator);
        return kxdbFormat("{\\H%gx;\\S%ld/%ld;}", m_fractionHeight, numerator, denominator);
    }

    std::string decimalDegrees(double radians, int decimals) const {
        std::string text = kxdbFixedText(radians / kRadiansPerDegree, decimals);
        if (text == kxdbFixedText(kDegreesPerTurn, decimals)) text = kxdbFixedText(0, decimals);
        return has(kMTextOutput) ? text + kxdbString(kDegreeSignText) : text;
    }

    std::string degreesMinutesSeconds(double radians) const {
        const int precision = std::min(m_precision, sexagesimalPrecisionFor(m_width));
        return spelled(sexagesimalOf(radians, precision), precision);
    }

    std::string spelled(const Sexagesimal& parts, int precision) const {
        std::string text = std::to_string(parts.degrees);
        text += has(kMTextOutput) ? kxdbString(kDegreeSignText) : "d";
        if (precision >= kMinutesPrecision) text += std::to_string(parts.minutes) + '\'';
        if (precision >= kSecondsPrecision) text += parts.seconds + '"';
        return text;
    }

    std::string bearing(double radians) const {
        constexpr int kRightAngle = 90;
        const Compass from = radians < KxGe::kPi ? kNorth : kSouth;
        const double turn = radians - directionOf(from);
        const Compass towards = (turn < 0) == (from == kNorth) ? kEast : kWest;

        const int precision =
            std::min(m_precision, sexagesimalPrecisionFor(m_width - kBearingOverhead));
        const Sexagesimal parts = sexagesimalOf(std::abs(turn), precision);
        if (parts.isWholeDegrees(0)) return {compassLetter(from)};
        if (parts.isWholeDegrees(kRightAngle)) return {compassLetter(towards)};

        const std::string gap = m_inputStyle ? "" : " ";
        return compassLetter(from) + gap + withoutZeros(spelled(parts, precision)) + gap +
               compassLetter(towards);
    }

    /// Applies the zero-suppression flags to the decimals in a text, which a unit mark may follow.
    std::string withoutZeros(std::string text) const {
        const std::size_t point = text.find('.');
        if (point == std::string::npos || text.find_first_of("{E") != std::string::npos)
            return text;

        if (has(kSuppressTrailingZeros)) {
            const std::size_t end =
                std::min(text.find_first_not_of("0123456789", point + 1), text.size());
            const std::size_t last = text.find_last_not_of('0', end - 1);
            const std::size_t kept = last == point ? point : last + 1;
            text.erase(kept, end - kept);
        }
        if (has(kSuppressLeadingZero) && text.starts_with("0.")) text.erase(0, 1);
        return text;
    }

    int m_flags;
    int m_units;
    int m_precision;
    int m_width;
    bool m_inputStyle;
    double m_fractionHeight;
};

}  // namespace

namespace {

/// The library's own settings, in use whenever no others are.
KxUnitSettings& librarySettings() {
    static KxUnitSettings settings;
    return settings;
}

KxUnitSettings* gSettingsInUse = nullptr;

}  // namespace

KxUnitSettings& kxdbUnitSettings() {
    return gSettingsInUse ? *gSettingsInUse : librarySettings();
}

KxUnitSettings& kxdbLibraryUnitSettings() {
    return librarySettings();
}

KxUnitSettingsUse::KxUnitSettingsUse(KxUnitSettings& settings)
    : m_earlier(std::exchange(gSettingsInUse, &settings)) {}

KxUnitSettingsUse::~KxUnitSettingsUse() {
    gSettingsInUse = m_earlier;
}

void selectUnitFormat(int valueKind, int flags, double* value, int* units, int* precision,
                      const KxUnitSettings& settings) {
    const bool isAlternate = flags & kAlternateUnits;
    if (isAlternate || (flags & kExplicitFormat) ||
        (valueKind != kDistance && !isAngle(valueKind))) {
        *units = settings.explicitUnits;
        *precision = settings.explicitPrecision;
    } else {
        *units = isAngle(valueKind) ? settings.aunits : settings.lunits;
        *precision = isAngle(valueKind) ? settings.auprec : settings.luprec;
    }
    if (isAlternate && (*units == kEngineering || *units == kArchitectural)) {
        // About three halvings of an inch make one decimal.
        if (*units == kArchitectural) *precision = (*precision + 2) / 3;
        *units = kDecimal;
    }
    if (valueKind == kDistance && (settings.unitmode & kScaleDistances)) {
        *value *= isAlternate ? settings.alternateScale : settings.distanceScale;
    }
    *precision = std::max(*precision, 0);
}

std::string kxdbFormatReal(int modeWord, double value, int width, const KxUnitSettings& settings) {
    const int valueKind = modeWord & 0xFF;
    const int flags = modeWord >> 8 & 0xFF;
    int units = 0;
    int precision = 0;
    selectUnitFormat(valueKind, flags, &value, &units, &precision, settings);

    if (valueKind == kDrawingAngle) {
        value = normalized(settings.angdir ? settings.angbase - value : value - settings.angbase);
    } else if (valueKind == kAbsoluteAngle && units == kSurveyor) {
        units = kDegreesMinutesSeconds;
    }

    const std::string sign = value < 0 ? "-" : "";
    // Only a distance gives up a character of its width to the sign.
    const int room = isAngle(valueKind) ? width : width - std::ssize(sign);
    const Formatter formatter(flags, units, precision, room, settings);
    const double magnitude = std::abs(value);
    return sign + (isAngle(valueKind) ? formatter.angle(magnitude) : formatter.distance(magnitude));
}

void kxdbFormatReal(int modeWord, char* output, double value, int width) {
    const std::size_t length =
        kxdbFormatReal(modeWord, value, width, kxdbUnitSettings()).copy(output, std::max(width, 0));
    output[length] = '\0';
}
