/*
 * Picks an in-place row routine for a stored pixel depth and colour kind, and packs it into an
 * LmRowConverter with the level table and flags. The routine is handed the converter itself, so it
 * reads its settings there and keeps no state of its own. A layout that needs no change gets no
 * routine, and convert then leaves the row as it is. The depth should be checked with
 * lmRowConverterHandles first, because the maker does not reject other depths.
 */
#include "raster/image/row_converter.h"

#include <cstddef>
#include <cstring>

#include "raster/image/colour_widening.h"

namespace {

constexpr int32_t kByteBits = 8;
constexpr int32_t kNibbleBits = 4;
constexpr int32_t kColourBits = 24;
constexpr int32_t kColourAlphaBits = 32;
constexpr uint8_t kOpaque = 255;
constexpr uint8_t kGrayLevelStep = 17;
constexpr int32_t kLevels = 16;

void invertBits(const LmRowConverter&, uint8_t* row, int32_t width) {
    const int32_t wholeBytes = width / kByteBits;
    for (int32_t byte = 0; byte < wholeBytes; ++byte) row[byte] = static_cast<uint8_t>(~row[byte]);
    // A width of 13 gives one whole byte and 5 bits left over, so the mask is 0xF8 and the low 3
    // bits end up 0.
    const int32_t leftOver = width % kByteBits;
    if (leftOver == 0) return;
    // The bits past the row's end stay clear.
    const auto kept = static_cast<uint8_t>(0xFF << (kByteBits - leftOver));
    row[wholeBytes] = static_cast<uint8_t>(~row[wholeBytes] & kept);
}

void widenNibbles(const LmRowConverter& converter, uint8_t* row, int32_t width) {
    // Runs from the last pixel down because the bytes grow over the packed samples: pixel 5 is
    // read from byte 2 and written to byte 5, so no sample is overwritten before it is read.
    for (int32_t pixel = width - 1; pixel >= 0; --pixel) {
        const uint8_t packed = row[pixel / 2];
        const auto sample =
            static_cast<uint8_t>(pixel % 2 == 0 ? packed >> kNibbleBits : packed & 0xF);
        row[pixel] = converter.hasLevels ? converter.levels[sample] : sample;
    }
}

void invertBytes(const LmRowConverter& converter, uint8_t* row, int32_t width) {
    const int32_t bytes = width * (converter.bitsIn / kByteBits);
    for (int32_t byte = 0; byte < bytes; ++byte) row[byte] = static_cast<uint8_t>(~row[byte]);
}

void widenColour(const LmRowConverter&, uint8_t* row, int32_t width) {
    lmWidenColourRow(row, width);
}

}  // namespace

bool lmRowConverterHandles(int32_t storedBitsPerPixel) {
    switch (storedBitsPerPixel) {
        case 1:
        case kNibbleBits:
        case kByteBits:
        case kColourBits:
        case kColourAlphaBits:
            return true;
        default:
            return false;
    }
}

LmRowConverter lmMakeRowConverter(int32_t storedBitsPerPixel, bool invert, CsKind kind,
                                  bool throughCodec) {
    LmRowConverter converter;
    converter.bitsIn = storedBitsPerPixel;
    converter.bitsOut = storedBitsPerPixel;
    converter.invert = invert;
    converter.throughCodec = throughCodec;
    if (storedBitsPerPixel == 1) {
        // The library's 1-bit rows have black set.
        if (!invert) converter.routine = invertBits;
    } else if (storedBitsPerPixel < kByteBits) {
        converter.bitsOut = kByteBits;
        converter.routine = widenNibbles;
        if (kind == kCsGray) {
            converter.hasLevels = true;
            // Level 15 gives 15 * 17 = 255, so the levels span the whole byte; inverted, level 0
            // becomes 255 and level 15 becomes 0.
            for (int32_t level = 0; level < kLevels; ++level) {
                const int32_t gray = level * kGrayLevelStep;
                converter.levels[level] = static_cast<uint8_t>(invert ? kOpaque - gray : gray);
            }
        }
    } else if (invert && kind == kCsGray) {
        converter.routine = invertBytes;
    } else if (storedBitsPerPixel == kColourBits) {
        converter.bitsOut = kColourAlphaBits;
        converter.routine = widenColour;
    }
    return converter;
}
