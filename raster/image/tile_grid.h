#pragma once

// The tiles of one plane of one image, row by row, and the header they share. A grid is owned by
// its tiled representation; it holds one share of each of its tiles.

#include <cstdint>
#include <memory>
#include <vector>

#include "raster/image/pixel_types.h"
#include "raster/image/tile.h"

class LmImageReader;
class LmPageSource;
class LmTileSource;
class LmRowSource;
class LmRowWriter;
class LmTiledRep;

class LmTileGrid {
public:
    /// The only layout the library makes: tiles of one size, row by row.
    static constexpr std::int32_t kLayoutTiles = 3;

    LmTileGrid(LmTiledRep* owner, std::int32_t layout, std::int32_t tileWidth,
               std::int32_t tileHeight, std::int32_t tilesAcross, std::int32_t tilesDown);
    LmTileGrid(const LmTileGrid&) = delete;
    LmTileGrid& operator=(const LmTileGrid&) = delete;
    /// Drops each tile.
    virtual ~LmTileGrid();

    /// The row source that delivers this plane's part of a reader's clipped rectangle in the
    /// reader's walk (band -1: all bands; else byte `band` of each 32-bit pixel as an 8-bit row).
    /// The reader owns it.
    LmRowSource* makeRowSource(LmImageReader* reader, std::int32_t plane, std::int32_t band);
    /// The row writer that stores the rows of a row reader's rectangle into this plane. The row
    /// reader owns it and binds it to itself and the plane.
    LmRowWriter* makeRowWriter(LmTiledRep* representation, std::int32_t writeMode, bool columnMajor,
                               std::int32_t keyOrBand, std::int32_t extra);

    LmTiledRep* owner() const { return m_owner; }
    void setOwner(LmTiledRep* owner) { m_owner = owner; }
    std::int32_t layout() const { return m_layout; }
    std::int32_t tileWidth() const { return m_tileWidth; }
    std::int32_t tileHeight() const { return m_tileHeight; }
    std::int32_t tilesAcross() const { return m_tilesAcross; }
    std::int32_t tilesDown() const { return m_tilesDown; }
    std::int32_t tileCount() const { return m_tilesAcross * m_tilesDown; }
    /// The header that the tiles share; null only for a grid without tiles.
    LmTileGridHeader* header() const;

    LmTile* tile(std::int32_t tx, std::int32_t ty) const { return m_tiles[index(tx, ty)]; }
    LmTile* tileAt(std::int32_t index) const { return m_tiles[index]; }
    /// The tile's index of a pixel position.
    LmSize tileIndexOf(const LmSize& position) const;
    /// Before a write: replaces a shared tile (not an external one) by a private copy, with its
    /// contents unless `withContents` is false, and answers the tile that may be written. Null
    /// when there is no memory.
    LmTile* privateTile(std::int32_t tx, std::int32_t ty, bool withContents);

    /// Only while the grid is being made.
    void setTile(std::int32_t tx, std::int32_t ty, LmTile* tile) { m_tiles[index(tx, ty)] = tile; }

private:
    std::int32_t index(std::int32_t tx, std::int32_t ty) const { return tx + m_tilesAcross * ty; }

    LmTiledRep* m_owner;
    std::int32_t m_layout;
    std::int32_t m_tileWidth;
    std::int32_t m_tileHeight;
    std::int32_t m_tilesAcross;
    std::int32_t m_tilesDown;
    std::vector<LmTile*> m_tiles;
};

/// A grid of empty tiles over a plane of `bitsPerPixel` bits (the bits of a sample for a planar
/// plane). Layout 0, or both tile sizes 0, make one tile of the whole plane; the tile width is
/// rounded up to 32 pixels for 1-bit and to 4 for 8-bit planes. Null without memory.
LmTileGrid* lmNewPlaneGrid(LmTiledRep* owner, std::int32_t width, std::int32_t height,
                           std::int32_t bitsPerPixel, std::int32_t layout, std::int32_t tileWidth,
                           std::int32_t tileHeight);
/// A grid whose tiles come from a file page on demand; no pixel is read until a tile is locked.
/// Null when the page's tiles cannot serve an image as they are stored.
LmTileGrid* lmNewSourceGrid(LmTiledRep* owner, LmPageSource* source, std::int32_t page,
                            std::int32_t subPage);
/// The same over any source of tiles, which the grid's tiles keep.
LmTileGrid* lmNewTileSourceGrid(LmTiledRep* owner, std::unique_ptr<LmTileSource> source,
                                std::int32_t page, std::int32_t subPage);
/// A grid of the same layout that shares every tile of `other`.
LmTileGrid* lmShareGrid(LmTiledRep* owner, const LmTileGrid& other);
/// One tile over a buffer from outside, which the caller keeps (`callerOwned`) or which the
/// library allocated for it.
LmTileGrid* lmNewExternalGrid(LmTiledRep* owner, std::int32_t width, std::int32_t height,
                              std::int32_t bitsPerPixel, std::uint8_t* pixels, bool callerOwned);
