#pragma once

// Distances and angles as text, in the units of a drawing.

#include <string>

namespace KxUnits {

enum LinearUnits { kScientific = 1, kDecimal, kEngineering, kArchitectural, kFractional };
enum AngularUnits { kDegrees = 0, kDegreesMinutesSeconds, kGrads, kRadians, kSurveyor };

/// The low byte of a mode word. Any other value is a number in the explicit format.
enum ValueKind { kDistance = 0, kNumber = 1, kDrawingAngle = 2, kAbsoluteAngle = 3 };

/// The second byte of a mode word.
enum FormatFlags {
    kSuppressZeroFeet = 0x01,
    kSuppressZeroInches = 0x02,
    kSuppressLeadingZero = 0x04,
    kSuppressTrailingZeros = 0x08,
    kIgnoreUnitMode = 0x10,
    kExplicitFormat = 0x20,
    kAlternateUnits = 0x40,
    kMTextOutput = 0x80,
};

enum UnitModeBits { kInputStyle = 0x1, kScaleDistances = 0x2 };

constexpr int modeWord(int kind, int flags) {
    return kind | flags << 8;
}

}  // namespace KxUnits

/// The variables of the drawing at hand that govern number texts.
struct KxUnitSettings {
    int lunits = KxUnits::kDecimal;
    int luprec = 4;
    int aunits = KxUnits::kDegrees;
    int auprec = 0;
    double angbase = 0;
    int angdir = 0;
    int unitmode = 0;
    double dimtfac = 1;
    double distanceScale = 1;
    double alternateScale = 1;
    /// Set by a caller for one formatting.
    int explicitUnits = KxUnits::kDecimal;
    int explicitPrecision = 4;
};

/// The settings in use: those of the current drawing, which fmtout's "%q" and the form of
/// kxdbFormatReal into a buffer write with. Whoever makes a drawing current fills them from its
/// header. A read or a write, and an object of a drawing, pass the settings of their own drawing.
KxUnitSettings& kxdbUnitSettings();
/// The library's own settings, in use while no others are.
KxUnitSettings& kxdbLibraryUnitSettings();

/// Puts settings in use until it goes, and then gives back those that were in use before. Each
/// context of the release-12 engine has its own.
class KxUnitSettingsUse {
public:
    explicit KxUnitSettingsUse(KxUnitSettings& settings);
    ~KxUnitSettingsUse();
    KxUnitSettingsUse(const KxUnitSettingsUse&) = delete;
    KxUnitSettingsUse& operator=(const KxUnitSettingsUse&) = delete;

private:
    KxUnitSettings* m_earlier;
};

/// Reads 1.5, 15e-1, 3/2, 1-1/2 or 1 1/2. Answers the characters used, or 0 for anything else.
int kxdbParseFractionalReal(const char* text, double* value, bool allowTrailingText);

/// Reads an angle in any form. `level` counts the '<' that the caller has seen; `radians` gets
/// the angle in [0, 2 pi), and `raw`, which may be null, the angle before that reduction.
bool kxdbParseAngle(const char* text, int level, double* radians, double* raw,
                    const KxUnitSettings& settings);

/// Reads digits and moves the cursor past them; -1 if there are none.
double readDigitRun(const char** cursor);

/// Picks the units and the precision for a kind of value, and scales a distance.
void selectUnitFormat(int valueKind, int flags, double* value, int* units, int* precision,
                      const KxUnitSettings& settings);

/// A distance that would be longer than `width` is written in scientific form.
std::string kxdbFormatReal(int modeWord, double value, int width, const KxUnitSettings& settings);
/// The same into a buffer of `width` + 1 characters, cut to fit, in the settings in use.
void kxdbFormatReal(int modeWord, char* output, double value, int width);
