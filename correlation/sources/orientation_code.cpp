#include "correlation/sources/orientation_code.h"

#include <array>
#include <charconv>
#include <string>

#include "correlation/sources/tiff_directory.h"
#include "platform/system/ascii.h"
#include "raster/image/file_access.h"

namespace palcorr {

namespace {

constexpr uint16_t kOrientationTag = 274;
/// The code of each TIFF orientation value 1..8.
constexpr std::array<int32_t, 8> kCodeOfTiffOrientation = {0, 1, 3, 2, 4, 5, 7, 6};

constexpr int32_t kCalsHeaderSize = 2048;
constexpr int32_t kCalsRecordSize = 128;
constexpr int32_t kCalsOrientationRecord = 7;
/// The length of the keyword "rorient: ", which is skipped without being compared.
constexpr int32_t kCalsKeywordLength = 9;

struct CalsOrientation {
    long along;
    long across;
    int32_t code;
};

constexpr CalsOrientation kCalsOrientations[] = {
    {0, 270, 0},   {0, 90, 2},   {90, 270, 6},  {90, 90, 7},
    {180, 270, 3}, {180, 90, 1}, {270, 270, 5}, {270, 90, 4},
};

int32_t tiffOrientation(LmFileAccess& file, int32_t& code) {
    const auto directory = readFirstDirectory(file);
    if (!directory) return 0;
    for (const TiffEntry& entry : directory->entries) {
        if (entry.tag != kOrientationTag || entry.type != kTiffShort) continue;
        const uint32_t value = entryValue(*directory, entry);
        if (value >= 1 && value <= kCodeOfTiffOrientation.size()) {
            code = kCodeOfTiffOrientation[value - 1];
        }
    }
    return 1;
}

bool isSpace(char character) {
    return character == ' ' || (character >= '\t' && character <= '\r');
}

/// One integer after blanks, as "%ld" reads it; advances past it.
bool readLong(std::string_view& text, long& value) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

int32_t calsOrientation(LmFileAccess& file, int32_t& code) {
    std::string header(kCalsHeaderSize, '\0');
    if (!file.readAt(0, header.data(), kCalsHeaderSize)) return 0;
    std::string_view record(
        header.data() + kCalsOrientationRecord * kCalsRecordSize + kCalsKeywordLength,
        kCalsRecordSize - kCalsKeywordLength);
    record = record.substr(0, record.find('\0'));
    long along = 0;
    long across = 0;
    if (!readLong(record, along)) return 0;
    // One number alone is read, and matches no pair.
    if (record.empty() || record.front() != ',') return 1;
    record.remove_prefix(1);
    if (!readLong(record, across)) return 1;
    for (const CalsOrientation& known : kCalsOrientations) {
        if (known.along == along && known.across == across) code = known.code;
    }
    return 1;
}

}  // namespace

int32_t orientationCode(LmFileAccess& file, std::string_view formatName, int32_t& code) {
    code = 0;
    if (platform::lowerCased(formatName) == "tiff") return tiffOrientation(file, code);
    if (platform::lowerCased(formatName) == "cals1") return calsOrientation(file, code);
    return 1;
}

}  // namespace palcorr
