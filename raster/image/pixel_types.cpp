/*
 * Holds the one pixel-type table and the shared constant sizes and pixels, with info() falling
 * back to record 0 for an index outside the table.
 */
#include "raster/image/pixel_types.h"

namespace {

// The order must follow LmPixTyp::Index, because info() uses that number as the position here.
constexpr LmPixTypes kPixTypeTable[kLmPixTypCount] = {
    {0, 0, 0, 0, 0, "not a valid pixel type"},
    {1, 1, 1, LmPixTypes::kPackedBits, LmPixTypes::kPackedBits, "boolean 1 bit packed"},
    {1, 8, 8, 1, 1, "unsigned 8 bit 1 band"},
    {3, 8, 32, 1, 4, "unsigned 8 bit 3 band"},
    {4, 8, 32, 1, 4, "unsigned 8 bit 4 band"},
};

}  // namespace

const LmPixTypes* const lmPixTypes = kPixTypeTable;

const LmPixTypes& LmPixTyp::info() const {
    return isValid() ? kPixTypeTable[m_index] : kPixTypeTable[Invalid];
}

const LmSize lmOffsetOrigin(0, 0);
const LmSize lmSizeAny(-1, -1);
const LmSize lmSizeFull(0, 0);
const LmPixel lmPixelZero = {LmPixTyp(LmPixTyp::Rgba), {0, 0, 0, 0}};
const LmPixel lmPixelNull = {LmPixTyp(LmPixTyp::Invalid), {0, 0, 0, 0}};
