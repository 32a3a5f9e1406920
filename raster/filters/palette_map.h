#pragma once

// Showing images on a palette display: a table that answers nearest-colour questions for one
// palette in constant time, and the filter that maps every pixel of a gray, palette or RGB image
// to an index of that palette with a light error diffusion.

#include "raster/filters/filter.h"
#include "raster/image/color_space.h"

#include <cstdint>

/// An immutable table over a palette: an 11 x 11 x 11 grid of nearest entries and a 256-entry
/// gray ramp. One index, the transparent index, is never chosen as a colour.
class LmPaletteMapTable {
public:
    virtual ~LmPaletteMapTable();
    /// False when the table has no grid: its space was no palette, or memory ran out.
    virtual bool isValid() const = 0;
    virtual CsSpace const& colorSpace() const = 0;
    /// The index of the grid cell that holds the colour.
    virtual unsigned char mapColor(CsRgb8 const& colour) const = 0;
    virtual unsigned char transparentIndex() const = 0;
    /// True when the palette is gray enough to map grays through the ramp alone.
    virtual bool isGrayMode() const = 0;
    /// False when the palette has colour but its grays leave large gaps.
    virtual bool hasGrayCoverage() const = 0;
    /// The ramp's index for a gray level.
    virtual unsigned char grayIndex(unsigned char gray) const = 0;
    virtual void reservedHook() const;
};

/// A table for `palette`. Null when memory runs out; a table whose isValid() is false for a space
/// that is no palette. The caller owns it and keeps it alive as long as any filter made with it.
LmPaletteMapTable* newLmPaletteMapTable(CsSpace const& palette, unsigned char transparentIndex);

/// The input mapped to indices of the table's palette (pixel type 2, the input's size). With
/// `useAlpha`, transparent pixels (alpha 0, a palette entry of alpha 0, or a gray input's
/// `transparentGray`) become the transparent index. `quality` is not used. The filter owns the
/// input; its isValid() is 0 when the table is missing or invalid or the input's pixel type is not
/// served. Null when memory runs out.
Lmf* newLmfColorToAnyPaletteConvert(Lmf* input, Lmf::Quality quality,
                                    LmPaletteMapTable const* table, unsigned int useAlpha,
                                    unsigned char transparentGray);
