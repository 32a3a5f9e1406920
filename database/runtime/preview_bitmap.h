#pragma once

#include <cstdint>
#include <vector>

#include "platform/system/bytes.h"

/// A device-independent bitmap.
struct KxPreviewBitmap {
    static constexpr uint32_t kHeaderSize = 40;

    enum Compression : uint32_t { kUncoded = 0, kRuns8 = 1, kRuns4 = 2, kBitFields = 3 };

    struct Color {
        uint8_t blue = 0;
        uint8_t green = 0;
        uint8_t red = 0;

        bool operator==(const Color&) const = default;
    };

    int32_t width = 0;
    int32_t height = 0;  ///< Negative when the top row comes first.
    uint16_t planes = 1;
    uint16_t bitCount = 0;
    Compression compression = kUncoded;
    uint32_t imageSize = 0;
    int32_t resolution[2] = {};
    uint32_t colorsUsed = 0;
    uint32_t colorsImportant = 0;
    std::vector<Color> colors;
    platform::Bytes rows;

    int64_t rowCount() const { return height < 0 ? -int64_t{height} : height; }

    /// The length of an uncoded row, which is padded to a multiple of four bytes.
    int64_t rowBytes() const { return (int64_t{width} * bitCount + 31) / 32 * 4; }

    /// The header of kHeaderSize bytes, the colours of four bytes each, and the rows.
    platform::Bytes packed() const;
};
