/*
 * Writes an image as an uncompressed Windows BMP to a ByteSink. The bits per pixel times the
 * planes choose a bit class, from which both the row length and the palette size follow, so
 * bmpRowLength tells a caller how writeBmpFile steps through the data.
 */
#include "dwfimport/reader/bmp_writer.h"

#include <vector>

#include "dwfimport/reader/reader.h"
#include "platform/system/bytes.h"

namespace {

constexpr uint16_t kBmpType = 0x4D42;  ///< "BM"
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kPaletteEntrySize = 4;
constexpr uint32_t kRowAlignment = 4;
constexpr int kBitsPerByte = 8;
constexpr int kLargestPaletteClass = 16;

// Rounds up to the next depth in the list: 3 bits become 4, 9 become 16, and whatever is above 24
// becomes 32.
int bitClass(int totalBits) {
    if (totalBits <= 1) return 1;
    if (totalBits <= 4) return 4;
    if (totalBits <= 8) return 8;
    if (totalBits <= 16) return 16;
    if (totalBits <= 24) return 24;
    return 32;
}

// A depth of 1 has 2 colours, 4 has 16 and 8 has 256; from 16 bits on there is no palette.
uint32_t colorCount(int bits) {
    return bits < kLargestPaletteClass ? 1u << bits : 0;
}

}  // namespace

// Ten pixels of 1 bit take 2 bytes, padded to 4; three of 24 bits take 9, padded to 12. The
// product is formed in 64 bits so that a wide row does not overflow before the division.
BmpRowLength bmpRowLength(int bitsPerPixel, int planes, int width) {
    const int bits = bitClass(static_cast<uint16_t>(bitsPerPixel * planes));
    BmpRowLength length;
    length.bytes = static_cast<uint32_t>((static_cast<uint64_t>(width) * bits + kBitsPerByte - 1) /
                                         kBitsPerByte);
    length.padded = (length.bytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    return length;
}

bool writeBmpFile(ByteSink& file, int bitsPerPixel, int width, int height, int planes,
                  const uint8_t* data, const PaletteEntry* palette) {
    const int bits = bitClass(static_cast<uint16_t>(bitsPerPixel * planes));
    const BmpRowLength row = bmpRowLength(bitsPerPixel, planes, width);
    const uint32_t colors = colorCount(bits);
    const uint32_t paletteSize = kPaletteEntrySize * colors;
    // For ten by two pixels of 1 bit, 14 + 40 + 8 puts the pixels at 62; the image takes 2 * 4 = 8
    // bytes, and the file size written is 70.
    const uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + paletteSize;
    const uint32_t imageSize = static_cast<uint32_t>(height) * row.padded;

    platform::Bytes header;
    header.reserve(pixelOffset);
    platform::appendLittle(header, kBmpType);
    platform::appendLittle(header, pixelOffset + imageSize);
    platform::appendLittle(header, uint16_t{0});
    platform::appendLittle(header, uint16_t{0});
    platform::appendLittle(header, pixelOffset);
    platform::appendLittle(header, kInfoHeaderSize);
    platform::appendLittle(header, static_cast<int32_t>(width));
    platform::appendLittle(header, static_cast<int32_t>(height));
    platform::appendLittle(header, uint16_t{1});
    platform::appendLittle(header, static_cast<uint16_t>(bitsPerPixel));
    platform::appendLittle(header, uint32_t{0});  // no compression
    platform::appendLittle(header, imageSize);
    platform::appendLittle(header, int32_t{0});
    platform::appendLittle(header, int32_t{0});
    platform::appendLittle(header, colors);
    platform::appendLittle(header, uint32_t{0});
    // The zeros remain as an all-black palette when none is given.
    header.resize(pixelOffset, 0);
    for (uint32_t i = 0; palette && i < colors; ++i) {
        uint8_t* entry = header.data() + kFileHeaderSize + kInfoHeaderSize + kPaletteEntrySize * i;
        entry[0] = palette[i].blue;
        entry[1] = palette[i].green;
        entry[2] = palette[i].red;
        entry[3] = palette[i].reserved;
    }
    if (!file.write(header.data(), header.size())) return false;

    const std::vector<uint8_t> padding(row.padded - row.bytes, 0);
    for (int y = height - 1; y >= 0; --y) {
        if (!file.write(data + static_cast<std::size_t>(y) * row.bytes, row.bytes)) return false;
        if (!padding.empty() && !file.write(padding.data(), padding.size())) return false;
    }
    return true;
}
