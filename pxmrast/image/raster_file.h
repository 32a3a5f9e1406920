#pragma once

// One page of a raster file, read through the raster library's plug-ins. The library is started
// for the process on first use and stays started.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "raster/image/pixel_types.h"

class LmFileDesc;

namespace pxmrast {

/// The raster library's budget when this module is the first to start it: enough to keep the
/// reduced copies of a large image in memory.
inline constexpr std::uint64_t kRasterBudgetBytes = std::uint64_t{256} << 20;

/// Starts the colour spaces and the raster library, with its built-in plug-ins, once.
void startRasterLibrary();

/// 256 red, green and blue triples.
using PaletteBytes = std::array<std::uint8_t, 768>;

/// A reading descriptor of one page of a file. Opening never shows a message.
class RasterFile {
public:
    /// `page` counts from 0. Empty when the file is no regular file, no plug-in reads it, or it
    /// has no such page.
    static std::optional<RasterFile> open(const std::string& path, std::int32_t page = 0);

    RasterFile(RasterFile&& other) noexcept;
    RasterFile& operator=(RasterFile&& other) noexcept;
    RasterFile(const RasterFile&) = delete;
    RasterFile& operator=(const RasterFile&) = delete;
    ~RasterFile();

    std::int32_t width() const;
    std::int32_t height() const;
    /// At least 1.
    std::int32_t pageCount() const;
    /// 1, 8, 24 (colour without alpha) or 32.
    std::int32_t bitsPerPixel() const;
    /// The colour table of a palette image; empty for gray, colour and bitonal images.
    std::optional<PaletteBytes> palette() const;
    const char* formatName() const;

    LmFileDesc& descriptor() const { return *m_descriptor; }

private:
    explicit RasterFile(LmFileDesc* descriptor) : m_descriptor(descriptor) {}
    void release();

    LmFileDesc* m_descriptor;
};

}  // namespace pxmrast
