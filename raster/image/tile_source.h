#pragma once

// What a tile grid needs of the file page that supplies its tiles on demand: the page's tile
// layout, where each tile lies in the file, and its bytes.

#include <cstddef>
#include <cstdint>

class LmCodecHandle;

/// The tile layout of one page of a file.
struct LmTileLayout {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t tileWidth = 0;
    std::int32_t tileHeight = 0;
    std::int32_t tilesAcross = 0;
    std::int32_t tilesDown = 0;
    std::int32_t layout = 0;
    std::int32_t bitsPerPixel = 0;
};

/// Owned by the header of the grid that reads the page; it holds one counted use of the page.
class LmTileSource {
public:
    virtual ~LmTileSource() = default;

    /// False when the page has no usable tile layout.
    virtual bool tileLayout(std::int32_t page, std::int32_t subPage, LmTileLayout& layout) = 0;
    /// The tile's number in the page, or -1 when the file does not hold it.
    virtual std::int32_t tileNumber(std::int32_t page, std::int32_t subPage, std::int32_t tx,
                                    std::int32_t ty) = 0;
    /// The bytes the file holds the tile in when it is compressed there, 0 when it is held as
    /// the library's rows.
    virtual std::size_t compressedTileSize(std::int32_t page, std::int32_t subPage,
                                           std::int32_t tileNumber) = 0;
    /// Reads the tile's stored bytes: `bytes` of compressed data, or the tile's rows in the
    /// library's layout (rows of the grid's tile row bytes). False when the file cannot give them
    /// all; `soundRows` then tells how many of the tile's first rows it gave whole (none of
    /// compressed data, which decodes only whole).
    virtual bool readTile(std::int32_t page, std::int32_t subPage, std::int32_t tileNumber,
                          std::uint8_t* into, std::size_t bytes, std::int32_t& soundRows) = 0;
    /// The decoder of the page's compressed tiles, or null.
    virtual LmCodecHandle* tileDecoder() = 0;
};
