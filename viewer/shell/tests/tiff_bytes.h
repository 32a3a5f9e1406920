/*
 * Builds a TIFF in a string in the order header, directory, bit depths where they need their own
 * array, then pixels. tiffBytes works out every offset before it writes a byte, so the sizes it
 * adds up must match what it appends later. put16 and put32 fix the byte order, independent of the
 * machine.
 */
#pragma once

// Small TIFF files written field by field, of kinds that the image writers here do not make.

#include <cstdint>
#include <string>
#include <vector>

namespace test {

inline constexpr int kTiffGray = 1;
inline constexpr int kTiffSeparated = 5;  ///< CMYK

struct TiffLayout {
    int width = 2;
    int height = 2;
    int samplesPerPixel = 1;
    int bitsPerSample = 8;
    int photometric = kTiffGray;
    bool hasPixels = true;  ///< false for a file cut short after its directory
};

namespace tiff_detail {

// The values are the type codes of the TIFF format and are written out as they stand.
enum TagType : std::uint16_t { kShort = 3, kLong = 4 };

struct Entry {
    std::uint16_t tag;
    TagType type;
    std::uint32_t count;
    std::uint32_t value;  ///< or the offset of the values, where they take more than 4 bytes
};

// Writes the low byte first and drops everything above 16 bits: 0x0102 becomes 02 01.
inline void put16(std::string& bytes, std::uint32_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

inline void put32(std::string& bytes, std::uint32_t value) {
    put16(bytes, value & 0xFFFF);
    put16(bytes, value >> 16);
}

}  // namespace tiff_detail

/// A little-endian TIFF of one uncompressed strip, its pixels all zero.
inline std::string tiffBytes(const TiffLayout& layout) {
    using namespace tiff_detail;
    constexpr std::uint32_t kHeaderSize = 8;
    constexpr std::uint32_t kEntrySize = 12;
    // Must equal the number of rows in `entries`, because the directory size and so all later
    // offsets follow from it: 2 + 10 * 12 + 4 = 126 bytes, which puts `bitsAt` at 134.
    constexpr std::uint32_t kEntryCount = 10;
    constexpr std::uint32_t kDirectorySize = 2 + kEntryCount * kEntrySize + 4;
    const auto samples = static_cast<std::uint32_t>(layout.samplesPerPixel);
    const std::uint32_t bitsAt = kHeaderSize + kDirectorySize;
    // Two 16-bit depths just fill the 4-byte value field. With four samples they need 8 bytes of
    // their own, so the pixels move from 134 to 142.
    const bool areBitsInline = samples <= 2;
    const std::uint32_t pixelsAt = bitsAt + (areBitsInline ? 0 : samples * 2);
    // Rows are padded to whole bytes: 3 pixels of 1 bit take (3 + 7) / 8 = 1 byte.
    const auto rowSize = static_cast<std::uint32_t>(
        (layout.width * layout.samplesPerPixel * layout.bitsPerSample + 7) / 8);
    const std::uint32_t pixelSize = rowSize * static_cast<std::uint32_t>(layout.height);
    const auto bits = static_cast<std::uint32_t>(layout.bitsPerSample);

    // TIFF wants the tags in ascending order.
    const std::vector<Entry> entries{
        {256, kLong, 1, static_cast<std::uint32_t>(layout.width)},
        {257, kLong, 1, static_cast<std::uint32_t>(layout.height)},
        {258, kShort, samples, areBitsInline ? bits | (samples == 2 ? bits << 16 : 0) : bitsAt},
        {259, kShort, 1, 1},
        {262, kShort, 1, static_cast<std::uint32_t>(layout.photometric)},
        {273, kLong, 1, pixelsAt},
        {277, kShort, 1, samples},
        {278, kLong, 1, static_cast<std::uint32_t>(layout.height)},
        {279, kLong, 1, pixelSize},
        {284, kShort, 1, 1},
    };
    std::string bytes = "II*";
    // Appended apart, because a C string literal would end at its zero byte.
    bytes += '\0';
    put32(bytes, kHeaderSize);
    put16(bytes, kEntryCount);
    for (const Entry& entry : entries) {
        put16(bytes, entry.tag);
        put16(bytes, entry.type);
        put32(bytes, entry.count);
        put32(bytes, entry.value);
    }
    // A next-directory offset of zero ends the chain.
    put32(bytes, 0);
    if (!areBitsInline) {
        for (std::uint32_t sample = 0; sample < samples; ++sample) put16(bytes, bits);
    }
    // Without pixels the directory still promises them, so a reader meets the end of the file at
    // `pixelsAt`.
    if (layout.hasPixels) bytes.append(pixelSize, '\0');
    return bytes;
}

}  // namespace test
