/*
 * Builds brightness, contrast and fade tables and applies them to images. A setting from 0 to 100
 * becomes an exponent, the exponents shape a 256-entry curve, and adjustColor sends each channel
 * through that curve and then mixes in the fade colour. newLmfColorAdjust applies a table in the
 * cheapest way the pixel type permits: by replacing the colour space of one-byte pixels, or by a
 * filter that samples adjustColor once into lookup tables. Combined tables derive their exponents
 * and curve from two existing tables. The table of 8-bit products at the end is independent of all
 * this.
 */
#include "raster/filters/color_adjust.h"

#include "raster/filters/factory.h"
#include "raster/filters/pixel_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

const double LmColorAdjustTable::maxControlValue = 100.0;
const double LmColorAdjustTable::neutralBrightness = 50.0;
const double LmColorAdjustTable::neutralContrast = 50.0;
const double LmColorAdjustTable::neutralFade = 0.0;

namespace {

constexpr int32_t levels = 256;
constexpr double tolerance = 1e-10;
constexpr double curveScale = 255.1;
constexpr double halfScale = curveScale / 2;
constexpr double middle = 127.5;
// The offset and curveScale (255 + 2 x 0.05) place the levels symmetrically and strictly between 0
// and 1: 0 becomes about 0.0002 and 255 about 0.9998. The powers therefore never start from
// exactly 0 or 1.
constexpr double inputOffset = 0.05;
// After adding 0.5 and truncating, this limit still gives 255 and the one below still gives 0, so
// the conversion to a byte cannot overflow.
constexpr double highestBelowTop = 255.4999999999;
constexpr double lowestAboveBottom = -0.4999999999;

/// The exponent of a brightness or contrast setting: 1 at neutral, -1 at 0, 0 at 100.
double exponentOf(double setting) {
    if (std::fabs(setting - 50) < tolerance) return 1;
    if (setting < tolerance) return -1;
    if (setting > 100 - tolerance) return 0;
    return std::log(0.5) / std::log((100 - setting) / 100);
}

// At these two settings the curve flattens its input to constants or a threshold and cannot be
// inverted, so combining tables must neither divide by such an exponent nor take its reciprocal.
bool isEdgeExponent(double exponent) {
    return exponent == 0 || exponent == -1;
}

double clampSetting(double value) {
    // Written as a negated comparison so that NaN, which fails every comparison, also becomes 0.
    if (!(value >= 0)) return 0;
    return std::min(value, LmColorAdjustTable::maxControlValue);
}

/// The curve's value before rounding, for the two exponents.
double curveValue(int32_t v, double brightnessExponent, double contrastExponent) {
    double b = (v + inputOffset) / curveScale;
    if (brightnessExponent != 1) {
        if (brightnessExponent == 0)
            b = (255 + inputOffset) / curveScale;
        else if (brightnessExponent == -1)
            b = inputOffset / curveScale;
        else
            b = std::pow(b, brightnessExponent);
    }
    if (contrastExponent == 1) return std::clamp(b * curveScale - inputOffset, 0.0, 255.0);
    // Full contrast is a threshold at the middle, and contrast 0 on the next line turns every
    // level into the same mid gray.
    if (contrastExponent == 0) return b >= 0.5 ? 255 : 0;
    if (contrastExponent == -1) return middle;
    // The power takes the absolute distance, because a negative base with a fractional exponent
    // gives NaN; the side is restored below. With contrast 75 (exponent 0.5), 192 moves out to 218
    // and 63 to 37.
    const double d = std::pow(std::fabs(b - 0.5) * 2, contrastExponent) * halfScale;
    if (b >= 0.5) return std::min(middle + d, highestBelowTop);
    return std::max(middle - d, lowestAboveBottom);
}

// Holds the settings, the exponents derived from them and the finished curve. The exponents are
// stored because those of a combined table are quotients that its settings do not reproduce. The
// second constructor leaves the curve all zero, so its caller must fill it with makeIdentity,
// makeCurve or setCurve before use.
class ColorAdjustCurve : public LmColorAdjustTable {
public:
    ColorAdjustCurve(double brightness, double contrast, double fade, CsRgb8 fadeColor)
        : m_brightness(clampSetting(brightness)),
          m_contrast(clampSetting(contrast)),
          m_fade(clampSetting(fade)),
          m_fadeColor(fadeColor) {
        // Fade is left out of this test on purpose: it is not part of the curve, and adjustColor
        // applies it even over an identity curve.
        const bool neutral = std::fabs(m_brightness - neutralBrightness) < tolerance &&
                             std::fabs(m_contrast - neutralContrast) < tolerance;
        if (neutral) {
            makeIdentity();
            return;
        }
        m_brightnessExponent = exponentOf(m_brightness);
        m_contrastExponent = exponentOf(m_contrast);
        makeCurve();
    }

    /// A combined table: its settings, exponents and curve are given.
    ColorAdjustCurve(double brightness, double brightnessExponent, double contrast,
                     double contrastExponent)
        : m_brightness(brightness),
          m_contrast(contrast),
          m_fade(0),
          m_fadeColor(CsRgb8(0)),
          m_brightnessExponent(brightnessExponent),
          m_contrastExponent(contrastExponent) {}

    void makeIdentity() {
        for (int32_t i = 0; i < levels; ++i)
            m_curve[static_cast<size_t>(i)] = static_cast<unsigned char>(i);
    }

    void makeCurve() {
        for (int32_t i = 0; i < levels; ++i) {
            const double f = curveValue(i, m_brightnessExponent, m_contrastExponent);
            m_curve[static_cast<size_t>(i)] = static_cast<unsigned char>(lm::truncate(f + 0.5));
        }
    }

    void setCurve(int32_t i, unsigned char value) { m_curve[static_cast<size_t>(i)] = value; }

    void adjustColorSpace(CsSpace const& source, CsSpace& result) const override {
        std::array<CsRgb8, levels> colours{};
        if (source.isPalette()) {
            const int32_t first = std::clamp(source.firstIndex(), 0, levels);
            // The entries must fit into 256 indices: with a first index of 16, at most 240 are
            // taken. `colours` is filled from 0, while the source palette is read at first + k.
            const int32_t count = std::clamp(source.entryCount(), 0, levels - first);
            for (int32_t k = 0; k < count; ++k)
                colours[static_cast<size_t>(k)] = adjustColor(source.paletteColor(first + k));
            result = CsSpace(csSpaceRepConstructor1(csRgb, count, first, colours.data(), nullptr));
            return;
        }
        // A source without a palette is treated as a gray ramp, so the result is a 256-entry
        // palette in which level i has the adjusted colour of gray i.
        for (int32_t i = 0; i < levels; ++i) {
            const auto v = static_cast<uint8_t>(i);
            colours[static_cast<size_t>(i)] = adjustColor(CsRgb8(v, v, v, lm::opaque));
        }
        result = CsSpace(csSpaceRepConstructor1(csRgb, levels, 0, colours.data(), nullptr));
    }

    CsRgb8 adjustColor(CsRgb8 const& colour) const override {
        uint8_t components[3];
        for (int32_t c = 0; c < 3; ++c) {
            int32_t x = m_curve[colour.channel(c)];
            // The fade is a percentage mix with the fade colour, made after the curve: a curve
            // value of 200 with fade 25 towards 0 gives 75 x 200 / 100 = 150. Alpha passes through
            // unchanged.
            if (m_fade > 0)
                x = lm::truncate(((100 - m_fade) * x + m_fade * m_fadeColor.channel(c)) / 100 +
                                 0.5);
            components[c] = static_cast<uint8_t>(lm::clampByte(x));
        }
        return CsRgb8(components[0], components[1], components[2], colour.alpha());
    }

    double brightness() const override { return m_brightness; }
    double contrast() const override { return m_contrast; }
    double fade() const override { return m_fade; }
    CsRgb8 fadeColor() const override { return m_fadeColor; }
    // The curve without the fade. The pointer refers to the table's own array and is valid only as
    // long as the table.
    unsigned char const* curve() const override { return m_curve.data(); }
    double brightnessExponent() const { return m_brightnessExponent; }
    double contrastExponent() const { return m_contrastExponent; }

private:
    double m_brightness;
    double m_contrast;
    double m_fade;
    CsRgb8 m_fadeColor;
    double m_brightnessExponent = 1;
    double m_contrastExponent = 1;
    std::array<unsigned char, levels> m_curve{};
};

/// The exponent that a table was made with, read back from its settings.
double brightnessExponentOf(LmColorAdjustTable const& table) {
    if (auto const* curve = dynamic_cast<ColorAdjustCurve const*>(&table))
        return curve->brightnessExponent();
    return exponentOf(table.brightness());
}

double contrastExponentOf(LmColorAdjustTable const& table) {
    if (auto const* curve = dynamic_cast<ColorAdjustCurve const*>(&table))
        return curve->contrastExponent();
    return exponentOf(table.contrast());
}

/// One byte a pixel through a gray table.
class GrayAdjustFilter : public LmSameFormatFilter {
public:
    // Samples the whole adjustment, fade included, for each level once, so a row costs one lookup
    // per pixel. The three channels are folded back into one gray byte.
    GrayAdjustFilter(Lmf* input, LmColorAdjustTable const& table) : LmSameFormatFilter(input) {
        for (int32_t i = 0; i < levels; ++i) {
            const auto v = static_cast<uint8_t>(i);
            const CsRgb8 adjusted = table.adjustColor(CsRgb8(v, v, v, lm::opaque));
            m_table[static_cast<size_t>(i)] =
                lm::grayFixed(adjusted.red(), adjusted.green(), adjusted.blue());
        }
    }

protected:
    LmBuffer const* produceRow() override {
        uint8_t const* row = getNextInputRow(0)->rowForReading();
        uint8_t* out = output()->rowForWriting();
        for (int32_t x = 0; x < size().width; ++x) out[x] = m_table[row[x]];
        return output();
    }

private:
    std::array<uint8_t, levels> m_table{};
};

/// Red, green and blue each through its table; alpha unchanged.
class RgbAdjustFilter : public LmSameFormatFilter {
public:
    RgbAdjustFilter(Lmf* input, LmColorAdjustTable const& table) : LmSameFormatFilter(input) {
        for (int32_t i = 0; i < levels; ++i) {
            const auto v = static_cast<uint8_t>(i);
            const CsRgb8 adjusted = table.adjustColor(CsRgb8(v, v, v, lm::opaque));
            // One gray probe fills all three tables because adjustColor treats the channels
            // independently; they differ only through the fade colour.
            for (int32_t c = 0; c < 3; ++c)
                m_tables[c][static_cast<size_t>(i)] = adjusted.channel(c);
        }
    }

protected:
    LmBuffer const* produceRow() override {
        uint8_t const* row = getNextInputRow(0)->rowForReading();
        uint8_t* out = output()->rowForWriting();
        for (int32_t x = 0; x < size().width; ++x) {
            uint8_t const* from = row + x * lm::bytesPerWidePixel;
            uint8_t* to = out + x * lm::bytesPerWidePixel;
            for (int32_t c = 0; c < 3; ++c) to[c] = m_tables[c][from[c]];
            to[lm::alphaByte] = from[lm::alphaByte];
        }
        return output();
    }

private:
    std::array<uint8_t, levels> m_tables[3]{};
};

bool isGrayColour(CsRgb8 colour) {
    return colour.red() == colour.green() && colour.green() == colour.blue();
}

}  // namespace

LmColorAdjustTable::~LmColorAdjustTable() = default;

LmColorAdjustTable* newLmColorAdjustTable(double brightness, double contrast, double fade,
                                          CsRgb8 const& fadeColor) {
    return new (std::nothrow) ColorAdjustCurve(brightness, contrast, fade, fadeColor);
}

// The brightness and contrast differences are handled separately, and a part that does not differ,
// or that `applied` has at 0 or 100, becomes neutral. The fades of both tables are ignored and the
// result has none.
LmColorAdjustTable* newCombinedLmColorAdjustTable(LmColorAdjustTable const& wanted,
                                                  LmColorAdjustTable const& applied) {
    const double wantedB = brightnessExponentOf(wanted);
    const double wantedC = contrastExponentOf(wanted);
    const double appliedB = brightnessExponentOf(applied);
    const double appliedC = contrastExponentOf(applied);
    const bool brightnessChanged =
        std::fabs(wanted.brightness() - applied.brightness()) > tolerance &&
        !isEdgeExponent(appliedB);
    const bool contrastChanged =
        std::fabs(wanted.contrast() - applied.contrast()) > tolerance && !isEdgeExponent(appliedC);
    // The reported setting is the difference recentred on neutral: wanted 60 over applied 75 gives
    // 35. The curve itself is built from exponents, not from this number.
    const double brightness = brightnessChanged
                                  ? clampSetting(wanted.brightness() - applied.brightness() +
                                                 LmColorAdjustTable::neutralBrightness)
                                  : LmColorAdjustTable::neutralBrightness;
    // Powers chain by multiplying their exponents, so the quotient turns a level already raised to
    // appliedB into one raised to wantedB: 0.5 first, then 0.602, gives 0.301.
    const double brightnessExponent = brightnessChanged ? wantedB / appliedB : 1;
    const double contrast = contrastChanged ? clampSetting(wanted.contrast() - applied.contrast() +
                                                           LmColorAdjustTable::neutralContrast)
                                            : LmColorAdjustTable::neutralContrast;
    const double contrastExponent = contrastChanged ? wantedC / appliedC : 1;
    auto* table = new (std::nothrow)
        ColorAdjustCurve(brightness, brightnessExponent, contrast, contrastExponent);
    if (table == nullptr) return nullptr;
    if (!brightnessChanged && !contrastChanged) {
        table->makeIdentity();
        return table;
    }
    if (!contrastChanged) {
        table->makeCurve();
        return table;
    }
    for (int32_t i = 0; i < levels; ++i) {
        // Takes the wanted value of level i, then undoes the applied contrast and after it the
        // applied brightness, the reverse of the order in curveValue. Sent on through the applied
        // curve, the entry comes back close to the wanted value: for a neutral `wanted` over
        // contrast 75, level 192 gives 160, which that curve maps to 192 again.
        const double o = curveValue(i, wantedB, wantedC);
        const double t = std::pow(std::fabs(o - middle) / halfScale, 1 / appliedC) * 0.5;
        double v = o >= middle ? 0.5 + t : 0.5 - t;
        if (!isEdgeExponent(appliedB)) v = std::pow(v, 1 / appliedB);
        const double f = std::clamp(curveScale * v - inputOffset, 0.0, 255.0);
        table->setCurve(i, static_cast<unsigned char>(lm::truncate(f + 0.5)));
    }
    return table;
}

Lmf* newLmfColorAdjust(Lmf* input, LmColorAdjustTable const& table) {
    if (input == nullptr) return nullptr;
    const int32_t type = input->pixTyp().index();
    if (type == LmPixTyp::Byte) {
        // A gray result fits in one byte, but a fade towards a real colour does not, so such an
        // image gets a palette instead of new pixels.
        const bool fadesToColour = table.fade() > 0 && !isGrayColour(table.fadeColor());
        if (input->colorSpace().isPalette() || fadesToColour) {
            CsSpace adjusted;
            // Only the meaning of the byte values changes here, so no row is processed and the
            // input itself is the answer. If the new space cannot be made, the input is still
            // unmodified when null is returned.
            table.adjustColorSpace(input->colorSpace(), adjusted);
            if (adjusted.isNull()) return nullptr;
            input->setColorSpace(adjusted);
            return input;
        }
        return lmFinishFilter(new (std::nothrow) GrayAdjustFilter(input, table));
    }
    if (type == LmPixTyp::Rgb || type == LmPixTyp::Rgba)
        return lmFinishFilter(new (std::nothrow) RgbAdjustFilter(input, table));
    // Other pixel types, bitonal among them, come back unadjusted, so a non-null answer does not
    // prove that the table was applied.
    return input;
}

// The entry for a and v is at a x 256 + v and holds a x v / 255 rounded to nearest: 128 and 200
// give 100.39, stored as 100. The table is built on the first call, which the language makes
// thread-safe for a local static, and the pointer stays valid until static objects are destroyed
// at exit.
unsigned char const* lmProductTable() {
    static const std::vector<unsigned char> table = [] {
        std::vector<unsigned char> built(static_cast<size_t>(levels) * levels);
        for (int32_t a = 0; a < levels; ++a) {
            for (int32_t v = 0; v < levels; ++v) {
                const double product = v * a * (1.0 / 255) + 0.5;
                built[static_cast<size_t>(a * levels + v)] =
                    static_cast<unsigned char>(lm::truncate(product));
            }
        }
        return built;
    }();
    return table.data();
}
