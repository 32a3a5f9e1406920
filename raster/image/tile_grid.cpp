/*
 * Builds the tile grids of image planes and settles who owns what in them. The factories fill a
 * grid with empty tiles, tiles backed by a file page, the tiles of another grid or one tile over
 * an outside buffer, and answer null when memory runs out. Tiles count the header and grids hold
 * shares of tiles, so a grid reaches its header only through its first tile, and deleting a grid
 * gives back one share of each tile. A write asks `privateTile` first, so that other grids sharing
 * the tile keep their pixels.
 */
#include "raster/image/tile_grid.h"

#include <algorithm>
#include <new>

#include "raster/image/instance.h"
#include "raster/image/tile_source.h"

namespace {

constexpr std::int32_t kBitPlaneTileAlignment = 32;
constexpr std::int32_t kBytePlaneTileAlignment = 4;
/// The most tiles of one grid: far more than any image of the budget's reach has.
constexpr std::int64_t kMostTiles = std::int64_t{1} << 24;

// For values from 0 up: with a multiple of 32, 33 gives 64 / 32 * 32 = 64, while 32 and 0 stay as
// they are.
std::int32_t roundUp(std::int32_t value, std::int32_t multiple) {
    return (value + multiple - 1) / multiple * multiple;
}

/// 1-bit tiles are compressed through the instance's default codec pair.
void giveBitPlaneCodecs(LmTileGridHeader& header) {
    if (header.bitsPerPixel != 1) return;
    LmInstance* instance = lmInstance();
    if (!instance) return;
    header.decoder = instance->defaultDecoder;
    header.encoder = instance->defaultEncoder;
    // A quarter of the raw bytes is the same limit that `LmTile::compress` sets for its output.
    lmGrowCompressionBuffer(*instance, header.tileBytes / 4);
}

bool fillWithTiles(LmTileGrid& grid, LmTileGridHeader& header) {
    for (std::int32_t ty = 0; ty < grid.tilesDown(); ++ty) {
        for (std::int32_t tx = 0; tx < grid.tilesAcross(); ++tx) {
            const std::int32_t x0 = grid.tileWidth() * tx;
            const std::int32_t y0 = grid.tileHeight() * ty;
            // The last column and row are cut to the plane: at width 100 and tile width 64, the
            // second tile covers 64 to 99.
            const std::int32_t x1 = std::min(x0 + grid.tileWidth(), header.width) - 1;
            const std::int32_t y1 = std::min(y0 + grid.tileHeight(), header.height) - 1;
            auto* tile = new (std::nothrow) LmTile(header, x0, y0, x1, y1);
            // The tiles made so far are already in their slots, so deleting the grid drops them.
            if (!tile) return false;
            grid.setTile(tx, ty, tile);
        }
    }
    return true;
}

/// The header goes with its last tile; a grid without tiles frees it itself.
void dropUnusedHeader(LmTileGridHeader* header) {
    if (header->refCount == 0) delete header;
}

/// A grid of the header's tiles, each made empty. Null without memory, or for more tiles than a
/// grid holds (a damaged file's tiny tiles); the header then goes too.
LmTileGrid* newGridOver(LmTiledRep* owner, std::int32_t layout, LmTileGridHeader* header) {
    if (!header) return nullptr;
    // Multiplied in 64 bits, since 65536 by 65536 tiles would overflow 32 bits and could pass the
    // limit.
    const std::int64_t tiles = std::int64_t{header->tilesAcross} * header->tilesDown;
    if (tiles > kMostTiles) {
        delete header;
        return nullptr;
    }
    giveBitPlaneCodecs(*header);
    auto* grid = new (std::nothrow) LmTileGrid(owner, layout, header->tileWidth, header->tileHeight,
                                               header->tilesAcross, header->tilesDown);
    if (!grid) {
        delete header;
        return nullptr;
    }
    const bool filled = fillWithTiles(*grid, *header);
    // Must come before the grid is deleted: dropping the last tile frees the header, whose count
    // could then no longer be read. The count is 0 here only when no tile was made.
    dropUnusedHeader(header);
    if (!filled) {
        delete grid;
        return nullptr;
    }
    return grid;
}

}  // namespace

// A negative count becomes 0, and the slots stay null until `setTile` fills them. The vector is
// sized from the two count members, which must therefore stay declared before it.
LmTileGrid::LmTileGrid(LmTiledRep* owner, std::int32_t layout, std::int32_t tileWidth,
                       std::int32_t tileHeight, std::int32_t tilesAcross, std::int32_t tilesDown)
    : m_owner(owner),
      m_layout(layout),
      m_tileWidth(tileWidth),
      m_tileHeight(tileHeight),
      m_tilesAcross(std::max(tilesAcross, 0)),
      m_tilesDown(std::max(tilesDown, 0)),
      m_tiles(static_cast<std::size_t>(m_tilesAcross) * static_cast<std::size_t>(m_tilesDown),
              nullptr) {}

LmTileGrid::~LmTileGrid() {
    for (LmTile* tile : m_tiles) {
        // A slot is still null when the filling stopped early.
        if (tile) tile->drop();
    }
}

LmTileGridHeader* LmTileGrid::header() const {
    return m_tiles.empty() || !m_tiles.front() ? nullptr : &m_tiles.front()->header();
}

// The result is not limited to the grid: a position past the right edge gives an index of
// `tilesAcross` or more, which `tile` does not check.
LmSize LmTileGrid::tileIndexOf(const LmSize& position) const {
    if (m_tileWidth <= 0 || m_tileHeight <= 0) return {0, 0};
    return {position.x() / m_tileWidth, position.y() / m_tileHeight};
}

LmTile* LmTileGrid::privateTile(std::int32_t tx, std::int32_t ty, bool withContents) {
    LmTile*& slot = m_tiles[index(tx, ty)];
    // An external tile is written in place even when shared, so its other holders see the change.
    if (!slot || slot->shareCount() <= 1 || slot->isExternal()) return slot;
    // The copying also gives up this grid's share of the original, so it must not be dropped here
    // again.
    LmTile* copy = slot->copyForWriting(withContents);
    if (!copy) return nullptr;
    slot = copy;
    return copy;
}

LmTileGrid* lmNewPlaneGrid(LmTiledRep* owner, std::int32_t width, std::int32_t height,
                           std::int32_t bitsPerPixel, std::int32_t layout, std::int32_t tileWidth,
                           std::int32_t tileHeight) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (layout == 0 || (tileWidth == 0 && tileHeight == 0)) {
        tileWidth = width;
        tileHeight = height;
        layout = LmTileGrid::kLayoutTiles;
    }
    // Comes after the single-tile case, so that tile is widened too: a 1-bit plane 100 pixels wide
    // gets a tile width of 128, while its rectangle still ends at 99.
    if (bitsPerPixel == 1) tileWidth = roundUp(tileWidth, kBitPlaneTileAlignment);
    if (bitsPerPixel == 8) tileWidth = roundUp(tileWidth, kBytePlaneTileAlignment);
    tileWidth = std::max(tileWidth, 1);
    tileHeight = std::max(tileHeight, 1);
    return newGridOver(owner, layout,
                       new (std::nothrow)
                           LmTileGridHeader(width, height, tileWidth, tileHeight, bitsPerPixel));
}

LmTileGrid* lmNewTileSourceGrid(LmTiledRep* owner, std::unique_ptr<LmTileSource> source,
                                std::int32_t page, std::int32_t subPage) {
    LmTileLayout layout;
    if (!source || !source->tileLayout(page, subPage, layout)) return nullptr;
    if (layout.tileWidth < 1 || layout.tileHeight < 1 || layout.width < 0 || layout.height < 0) {
        return nullptr;
    }
    auto* header = new (std::nothrow) LmTileGridHeader(
        layout.width, layout.height, layout.tileWidth, layout.tileHeight, layout.bitsPerPixel);
    if (!header) return nullptr;
    // The header takes the source over next, so a plain pointer is kept for the loops below. If
    // the grid has no tiles, the header and source are already gone, but then the loops do not
    // run.
    LmTileSource* pageTiles = source.get();
    header->source = std::move(source);
    header->page = page;
    header->subPage = subPage;
    LmTileGrid* grid = newGridOver(owner, layout.layout, header);
    if (!grid) return nullptr;
    for (std::int32_t ty = 0; ty < grid->tilesDown(); ++ty) {
        for (std::int32_t tx = 0; tx < grid->tilesAcross(); ++tx) {
            const std::int32_t number = pageTiles->tileNumber(page, subPage, tx, ty);
            const std::size_t compressed =
                number >= 0 ? pageTiles->compressedTileSize(page, subPage, number) : 0;
            grid->tile(tx, ty)->setFileTile(number, compressed);
        }
    }
    return grid;
}

LmTileGrid* lmShareGrid(LmTiledRep* owner, const LmTileGrid& other) {
    auto* grid =
        new (std::nothrow) LmTileGrid(owner, other.layout(), other.tileWidth(), other.tileHeight(),
                                      other.tilesAcross(), other.tilesDown());
    if (!grid) return nullptr;
    for (std::int32_t i = 0; i < other.tileCount(); ++i) {
        LmTile* tile = other.tileAt(i);
        // The new grid's own share, which its destructor drops. The header's count does not
        // change, because no tile is added.
        if (tile) tile->share();
        grid->setTile(i % other.tilesAcross(), i / other.tilesAcross(), tile);
    }
    return grid;
}

LmTileGrid* lmNewExternalGrid(LmTiledRep* owner, std::int32_t width, std::int32_t height,
                              std::int32_t bitsPerPixel, std::uint8_t* pixels, bool callerOwned) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    auto* header = new (std::nothrow) LmTileGridHeader(width, height, width, height, bitsPerPixel);
    if (!header) return nullptr;
    auto* grid =
        new (std::nothrow) LmTileGrid(owner, LmTileGrid::kLayoutTiles, width, height, 1, 1);
    if (!grid) {
        delete header;
        return nullptr;
    }
    std::uint8_t* buffer = pixels;
    if (!buffer) {
        LmInstance* instance = lmInstance();
        void* block = instance ? lmChargeAllocate(*instance, header->tileBytes)
                               : lmAllocate(header->tileBytes);
        buffer = static_cast<std::uint8_t*>(block);
    }
    auto* tile = buffer ? new (std::nothrow) LmTile(*header, buffer, callerOwned) : nullptr;
    // No tile has counted the header yet, so it is deleted here by hand, and the grid's only slot
    // is still null. The buffer is released only if it was allocated above, never when the caller
    // passed it in.
    if (!tile) {
        if (buffer && !pixels) lmRelease(buffer);
        delete grid;
        delete header;
        return nullptr;
    }
    grid->setTile(0, 0, tile);
    return grid;
}
