#pragma once

#include <png.h>
#include <tiffio.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/temporary.h"

/// An RGB picture in viewing order, row after row from the top.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;

    RgbPicture(int w, int h) : width(w), height(h), bytes(static_cast<size_t>(w) * h * 3) {}

    uint8_t* at(int x, int y) { return &bytes[(static_cast<size_t>(y) * width + x) * 3]; }
    const uint8_t* at(int x, int y) const {
        return &bytes[(static_cast<size_t>(y) * width + x) * 3];
    }
    void set(int x, int y, uint32_t rgb) {
        uint8_t* pixel = at(x, y);
        pixel[0] = static_cast<uint8_t>(rgb >> 16);
        pixel[1] = static_cast<uint8_t>(rgb >> 8);
        pixel[2] = static_cast<uint8_t>(rgb);
    }
    uint32_t get(int x, int y) const {
        const uint8_t* pixel = at(x, y);
        return (uint32_t{pixel[0]} << 16) | (uint32_t{pixel[1]} << 8) | pixel[2];
    }
};

/// Four quarters of red, green, blue and white, with a black pixel at the top left, so that every
/// turn and mirror shows.
inline RgbPicture fourColourPicture(int width, int height) {
    RgbPicture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const bool lower = y >= height / 2;
            const uint32_t colour =
                lower ? (right ? 0xFFFFFF : 0x0000FF) : (right ? 0x00FF00 : 0xFF0000);
            picture.set(x, y, colour);
        }
    }
    picture.set(0, 0, 0x000000);
    return picture;
}

/// The stored form of a picture for a TIFF orientation (1 to 8): stored pixel (column c, row r)
/// is shown at the place that the orientation gives it.
inline RgbPicture storedForTiffOrientation(const RgbPicture& shown, int orientation) {
    const bool turned = orientation >= 5;
    RgbPicture stored(turned ? shown.height : shown.width, turned ? shown.width : shown.height);
    const int w = shown.width;
    const int h = shown.height;
    for (int r = 0; r < stored.height; ++r) {
        for (int c = 0; c < stored.width; ++c) {
            int x = c;
            int y = r;
            switch (orientation) {
                case 2:
                    x = w - 1 - c;
                    break;
                case 3:
                    x = w - 1 - c;
                    y = h - 1 - r;
                    break;
                case 4:
                    y = h - 1 - r;
                    break;
                case 5:
                    x = r;
                    y = c;
                    break;
                case 6:
                    x = w - 1 - r;
                    y = c;
                    break;
                case 7:
                    x = w - 1 - r;
                    y = h - 1 - c;
                    break;
                case 8:
                    x = r;
                    y = h - 1 - c;
                    break;
                default:
                    break;
            }
            stored.set(c, r, shown.get(x, y));
        }
    }
    return stored;
}

struct TiffOptions {
    int orientation = ORIENTATION_TOPLEFT;
    std::optional<float> resolution;
    /// The vertical resolution, when it differs.
    std::optional<float> yResolution;
    uint16_t resolutionUnit = RESUNIT_INCH;
    uint32_t rowsPerStrip = 16;
};

inline TiffOptions oriented(int orientation) {
    TiffOptions options;
    options.orientation = orientation;
    return options;
}

inline TiffOptions withResolution(float perInch) {
    TiffOptions options;
    options.resolution = perInch;
    return options;
}

inline bool writeTiff(const std::string& path, const RgbPicture& picture,
                      const TiffOptions& options = {}) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (tiff == nullptr) return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, picture.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, picture.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, options.orientation);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, options.rowsPerStrip);
    if (options.resolution) {
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, *options.resolution);
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, options.yResolution.value_or(*options.resolution));
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, options.resolutionUnit);
    }
    std::vector<uint8_t> row(static_cast<size_t>(picture.width) * 3);
    bool written = true;
    for (int y = 0; y < picture.height && written; ++y) {
        std::copy_n(picture.at(0, y), row.size(), row.begin());
        written = TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0) == 1;
    }
    TIFFClose(tiff);
    return written;
}

/// The strips of a little-endian TIFF's first directory, for editing in place.
class TiffStrips {
public:
    explicit TiffStrips(const std::string& path)
        : m_file(path, std::ios::in | std::ios::out | std::ios::binary) {
        m_file.seekg(0, std::ios::end);
        m_size = static_cast<uint32_t>(m_file.tellg());
        const uint32_t directory = read32(4);
        const uint32_t entries = read32(directory) & 0xFFFF;
        for (uint32_t entry = 0; entry < entries && !m_entry; ++entry) {
            const uint64_t at = directory + 2 + uint64_t{entry} * kEntryBytes;
            const uint32_t tagAndType = read32(at);
            const bool isOffsets = (tagAndType & 0xFFFF) == TIFFTAG_STRIPOFFSETS;
            if (isOffsets && tagAndType >> 16 == kLongType) m_entry = at;
        }
    }

    /// Whether the strips' offsets were found, as whole words.
    bool isFound() const { return m_entry.has_value(); }
    uint32_t fileSize() const { return m_size; }
    uint32_t count() { return read32(*m_entry + 4); }
    /// Where a strip's offset stands: in the entry itself for a single strip.
    uint64_t offsetAt(uint32_t strip) {
        return count() == 1 ? *m_entry + 8 : read32(*m_entry + 8) + uint64_t{4} * strip;
    }
    uint32_t offsetOf(uint32_t strip) { return read32(offsetAt(strip)); }
    void setOffset(uint32_t strip, uint32_t offset) {
        const char bytes[4] = {
            static_cast<char>(offset & 0xFF), static_cast<char>((offset >> 8) & 0xFF),
            static_cast<char>((offset >> 16) & 0xFF), static_cast<char>(offset >> 24)};
        m_file.seekp(static_cast<std::streamoff>(offsetAt(strip)));
        m_file.write(bytes, sizeof bytes);
    }
    std::fstream& file() { return m_file; }

private:
    static constexpr uint32_t kEntryBytes = 12;
    static constexpr uint32_t kLongType = 4;

    uint32_t read32(uint64_t at) {
        uint8_t bytes[4] = {};
        m_file.seekg(static_cast<std::streamoff>(at));
        m_file.read(reinterpret_cast<char*>(bytes), sizeof bytes);
        return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
               uint32_t{bytes[3]} << 24;
    }

    std::fstream m_file;
    uint32_t m_size = 0;
    std::optional<uint64_t> m_entry;
};

/// Points the strips of a little-endian TIFF from `firstStrip` on past the end of its file, as
/// when the file was cut short after its directory was written. False when the file is not such
/// a TIFF or has no such strip.
inline bool cutStripsShort(const std::string& path, uint32_t firstStrip) {
    TiffStrips strips(path);
    if (!strips.isFound()) return false;
    const uint32_t count = strips.count();
    if (count <= 1 || firstStrip >= count) return false;
    for (uint32_t strip = firstStrip; strip < count; ++strip) {
        strips.setOffset(strip, strips.fileSize() + strip);
    }
    return strips.file().good();
}

/// Cuts the only strip of a little-endian TIFF short after `keptBytes`, as when the file ended
/// there: a copy of the strip's first bytes goes to the end of the file, and the strip is read
/// from there. False when the file is not such a TIFF of one strip stored as it is.
inline bool cutSingleStripShort(const std::string& path, uint32_t keptBytes) {
    TiffStrips strips(path);
    if (!strips.isFound() || strips.count() != 1) return false;
    std::vector<char> kept(keptBytes);
    std::fstream& file = strips.file();
    file.seekg(static_cast<std::streamoff>(strips.offsetOf(0)));
    file.read(kept.data(), static_cast<std::streamsize>(kept.size()));
    if (!file) return false;
    strips.setOffset(0, strips.fileSize());
    file.seekp(0, std::ios::end);
    file.write(kept.data(), static_cast<std::streamsize>(kept.size()));
    return file.good();
}

inline bool writePng(const std::string& path, const RgbPicture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, picture.bytes.data(), 0, nullptr) != 0;
}

/// A folder for the files of one test, removed with it.
class TestFolder {
public:
    std::string file(const std::string& name) const { return m_folder->path() + "/" + name; }
    bool isThere() const { return m_folder.has_value(); }

private:
    std::optional<platform::TemporaryPath> m_folder = platform::TemporaryPath::makeFolder();
};
