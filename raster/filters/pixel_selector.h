#pragma once

// Pixel selectors: whether the pixel at a position of an image belongs to a chosen set (a bit
// value, colours within a tolerance, hues, gray levels); and the seed fill of bitonal images,
// which floods connected areas from seed points wherever a selector accepts the pixels.

#include "raster/image/color_space.h"
#include "raster/image/pixel_types.h"

#include <cstdint>

class LmAccessor;
class LmImg;

/// A selector over one image. It keeps the image's cached read accessor in use while it lives;
/// the caller deletes it before the image goes.
class LmPixSel {
public:
    explicit LmPixSel(LmAccessor* accessor) : m_accessor(accessor) {}
    virtual ~LmPixSel();
    LmPixSel(LmPixSel const&) = delete;
    LmPixSel& operator=(LmPixSel const&) = delete;

    /// Non-zero when the pixel at (x, y) is in the set. Coordinates are not checked.
    virtual int32_t select(int32_t x, int32_t y) = 0;

protected:
    LmAccessor* accessor() const { return m_accessor; }

private:
    LmAccessor* m_accessor;
};

/// Each factory makes the image's representation its own, takes its cached read accessor and
/// answers a selector that the caller owns, or null when memory runs out or the image is invalid.

/// Pixels whose bit equals (value != 0).
LmPixSel* newLmPixSelBitonal(LmImg& image, long value);
/// Pixels of the colours within a tolerance (0 ... 1 of the range); without `include`, the others.
LmPixSel* newLmPixSelRgb(LmImg& image, CsRgb8 const* colours, long count, double tolerance,
                         long include);
/// Pixels of the colours' hues within a tolerance (0 ... 1 of 180 degrees).
LmPixSel* newLmPixSelHue(LmImg& image, CsRgb8 const* colours, long count, double tolerance,
                         long include);
/// Pixels of the gray levels within a tolerance (0 ... 1 of the range).
LmPixSel* newLmPixSelGray(LmImg& image, unsigned char const* levels, long count, double tolerance,
                          long include);

/// The image's representation is made its own, and the fill below is its seedFill (or
/// seedFillFromImage): the same operations of LmImgRep work on a representation as it is.
///
/// Floods a 1-bit image from the seeds (none: every border pixel of the region), with 4-neighbour
/// connectivity, setting to `value` every pixel inside the region that the selector accepts (all,
/// without a selector) and whose bit differs from it. The region is origin and size ((0, 0): the
/// whole image), cut to the image; on return it is the bounding box of what was filled, size (0, 0)
/// when nothing was.
void seedFill(LmImg& image, LmSize const* seeds, long seedCount, LmPixSel* selector, long value,
              LmSize& size, LmSize& origin);
/// The same, the seeds being the pixels of the bitonal `seedImage` whose bit equals `value`,
/// placed at their position plus `seedOffset`.
void seedFillFromImage(LmImg& image, LmImg& seedImage, LmSize const& seedOffset, LmPixSel* selector,
                       long value, LmSize& size, LmSize& origin);
