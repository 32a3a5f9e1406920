#pragma once

// The scan-line protocol of the graphics interface: a receiver of an image entity's raster image
// request asks the entity for the pixels of a rectangle of its output, and hands the answer back.

#include <cstdint>

#include "database/include/object_id.h"
#include "geometry/foundation/matrix2d.h"
#include "geometry/foundation/point2d.h"

/// The pixel layouts that a receiver can ask for. The true-colour orders are named after the bytes
/// of the raster library's 32-bit colour pixel, which are red, green, blue and alpha.
enum KxGiImageOrg : int32_t {
    kGiImageBitonal = 0,  ///< 1 bit a pixel, most significant first
    kGiImagePalette = 1,  ///< 1 byte a pixel, a palette index
    kGiImageGray = 2,     ///< not delivered
    kGiImageRGBA = 3,
    kGiImageBGRA = 4,
    kGiImageARGB = 5,
    kGiImageABGR = 6,
    kGiImageBGR = 7,  ///< 3 bytes a pixel, rows padded to 4 bytes
    kGiImageRGB = 8,  ///< 3 bytes a pixel, rows padded to 4 bytes
};

/// A colour of a scan-line request: red, green and blue in bytes 0 to 2. In a palette request
/// byte 0 is a palette index instead.
struct KxGiScanLineColor {
    uint8_t bytes[4] = {0, 0, 0, 0};
};

/// What a receiver asks of an image entity: the pixels of the rectangle (x0, y0)-(x1, y1) of its
/// output, which covers the view rectangle from `lowerLeft` to `upperRight`, laid out as
/// `organization`, `orientation` and `colorDepth` say.
///
/// `orientation` turns and mirrors the buffer (quarter turns counter-clockwise, mirror): 0 (0, no),
/// 1 (0, yes), 2 (2, yes), 3 (2, no), 4 (1, yes), 5 (3, no), 6 (1, no), 7 (3, yes); with an odd
/// number of quarter turns the buffer's width and height are exchanged.
struct KxGiRequestScanLines {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
    KxGePoint2d lowerLeft;
    KxGePoint2d upperRight;
    int32_t reserved = 0;  ///< read by neither the entity nor its definition
    int32_t organization = kGiImageRGBA;
    int32_t orientation = 0;
    int16_t reservedShort = 0;  ///< not read
    /// 1 for bitonal, 1 to 8 bits for palette, 24 or 32 for true colour.
    int16_t colorDepth = 32;
    KxGiScanLineColor backgroundColor;
    /// Uncovered and transparent pixels carry it when the image is transparent.
    KxGiScanLineColor transparentColor;
    /// The colour of the set pixels of a bi-level image.
    KxGiScanLineColor foregroundColor;
    /// Identifies `paletteData`; -1 when unknown, which makes the definition rebuild its map.
    int32_t paletteId = -1;
    /// 2^colorDepth triples of red, green and blue, for a palette request; owned by the receiver.
    const uint8_t* paletteData = nullptr;
    /// Non-zero when a draft image is acceptable.
    int16_t draftAllowed = 0;
    /// 1 for none; r asks for a buffer r times smaller in each direction.
    int16_t reductionFactor = 1;
    /// Image pixels to view x and y, as the entity gave it in its raster image request.
    KxGeMatrix2d pixelToView;
};

/// An image entity's answer to a KxGiRequestScanLines. It belongs to the receiver, which hands it
/// back to the entity's freeScanLines; so does the buffer.
struct KxGiSentScanLines {
    /// The pixels, row after row from the top; null on failure or after a user break.
    uint8_t* buffer = nullptr;
    /// Bytes from the start of one row to the next.
    int32_t rowLength = 0;
    KxDbObjectId entityId;
    int16_t userBreak = 0;
    int16_t failed = 0;
};
