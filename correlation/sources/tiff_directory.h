#pragma once

// The first image file directory of a TIFF file, as far as the correlation readers need it: each
// entry's tag, field type, count and value field, in host order.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class LmFileAccess;

namespace palcorr {

/// TIFF field types.
enum TiffFieldType : uint16_t { kTiffShort = 3, kTiffLong = 4, kTiffFloat = 11, kTiffDouble = 12 };

struct TiffEntry {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    /// The value field as stored in the file.
    std::array<uint8_t, 4> field{};
};

struct TiffDirectory {
    bool bigEndian = false;
    std::vector<TiffEntry> entries;
};

/// The header and the first directory; none on a short read, or when the directory's entries do
/// not fit in the file.
std::optional<TiffDirectory> readFirstDirectory(LmFileAccess& file);

/// The entry's value or offset: a SHORT's first two bytes, else the four bytes as a LONG, each in
/// the file's byte order.
uint32_t entryValue(const TiffDirectory& directory, const TiffEntry& entry);

/// A 16-bit or 32-bit value of the file's byte order.
uint16_t fileShort(const TiffDirectory& directory, const uint8_t* bytes);
uint32_t fileLong(const TiffDirectory& directory, const uint8_t* bytes);

}  // namespace palcorr
