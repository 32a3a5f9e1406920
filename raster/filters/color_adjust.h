#pragma once

// Colour adjustment: the brightness, contrast and fade settings (each 0 to 100) of an image's
// display turned into a 256-entry curve, the filter that applies it, and the product table through
// which the alpha and blend filters multiply bytes.

#include "raster/filters/filter.h"
#include "raster/image/color_space.h"

#include <cstdint>

/// An immutable table made from the three settings. The caller owns it and deletes it; filters
/// copy what they need, so a table may go as soon as the filter is made.
class LmColorAdjustTable {
public:
    static const double maxControlValue;
    static const double neutralBrightness;
    static const double neutralContrast;
    static const double neutralFade;

    virtual ~LmColorAdjustTable();
    /// `result` becomes a new palette space over csRgb: the source palette's entries adjusted, or,
    /// for a space without a palette, the 256 grays adjusted.
    virtual void adjustColorSpace(CsSpace const& source, CsSpace& result) const = 0;
    /// Red, green and blue through the curve, then faded towards the fade colour; alpha copied.
    virtual CsRgb8 adjustColor(CsRgb8 const& colour) const = 0;
    virtual double brightness() const = 0;
    virtual double contrast() const = 0;
    virtual double fade() const = 0;
    virtual CsRgb8 fadeColor() const = 0;
    /// The 256 bytes of the curve.
    virtual unsigned char const* curve() const = 0;
};

/// A table of the settings, each clamped to 0 ... 100. Null when memory runs out.
LmColorAdjustTable* newLmColorAdjustTable(double brightness, double contrast, double fade,
                                          CsRgb8 const& fadeColor);

/// A table that, applied to an image already adjusted by `applied`, gives the image adjusted by
/// `wanted`. Its fade is 0 and its fade colour 0. Null when memory runs out.
LmColorAdjustTable* newCombinedLmColorAdjustTable(LmColorAdjustTable const& wanted,
                                                  LmColorAdjustTable const& applied);

/// 8-bit images are relabelled (palettes, and grays faded towards a colour) or mapped through a
/// gray table; 32-bit images through a table per colour band, alpha unchanged. Other inputs are
/// answered unchanged. The filter owns the input; null when memory runs out.
Lmf* newLmfColorAdjust(Lmf* input, LmColorAdjustTable const& table);

/// The product table: entry (a, v) = truncate(v x a / 255 + 0.5). Built on first use.
unsigned char const* lmProductTable();

/// T(a, v) of the product table.
inline uint8_t lmProduct(uint32_t a, uint32_t v) {
    return lmProductTable()[(a & 0xFFu) * 256 + (v & 0xFFu)];
}
