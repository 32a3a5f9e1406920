// The tiles of a file page, as a tile grid reads them on demand.

#include <memory>

#include "raster/image/page_source.h"
#include "raster/image/tile_grid.h"
#include "raster/image/tile_source.h"

namespace {

/// Holds one counted use of the page for as long as the grid's tiles may read it.
class LmPageTileSource final : public LmTileSource {
public:
    // The count goes up here and comes down through release() in the destructor, so the two must
    // stay paired: two sources over one page hold two uses.
    explicit LmPageTileSource(LmPageSource& page) : m_page(page) { ++m_page.useCount(); }
    ~LmPageTileSource() override { m_page.release(); }

    // The two leading arguments are ignored throughout the class, because a source reads the one
    // page it was made for. The layout is filled in even when the answer is false, which it is
    // when the tile width or height is not positive.
    bool tileLayout(std::int32_t, std::int32_t, LmTileLayout& layout) override {
        const LmSize size = m_page.size();
        const LmSize tile = m_page.tileSize();
        const LmSize counts = m_page.tileCounts();
        layout.width = size.width;
        layout.height = size.height;
        layout.tileWidth = tile.width;
        layout.tileHeight = tile.height;
        layout.tilesAcross = counts.width;
        layout.tilesDown = counts.height;
        layout.layout = m_page.layout();
        layout.bitsPerPixel = m_page.libraryBitsPerPixel();
        return tile.width > 0 && tile.height > 0;
    }

    std::int32_t tileNumber(std::int32_t, std::int32_t, std::int32_t tx, std::int32_t ty) override {
        const LmSize counts = m_page.tileCounts();
        // With 3 tiles across, tx 0 to 2 pass and 3 answers -1, so tileIndex is asked only for
        // tiles inside the counts.
        if (tx < 0 || ty < 0 || tx >= counts.width || ty >= counts.height) return -1;
        return m_page.tileIndex(tx, ty);
    }

    std::size_t compressedTileSize(std::int32_t, std::int32_t, std::int32_t number) override {
        // Zero goes together with the null answer of tileDecoder: both depend on
        // decodesThroughCodec and have to agree.
        if (!m_page.decodesThroughCodec()) return 0;
        return static_cast<std::size_t>(m_page.storedBytes(number));
    }

    bool readTile(std::int32_t, std::int32_t, std::int32_t number, std::uint8_t* into,
                  std::size_t bytes, std::int32_t& soundRows) override {
        return m_page.readStripRows(number, into, static_cast<int64_t>(bytes), soundRows);
    }

    LmCodecHandle* tileDecoder() override {
        return m_page.decodesThroughCodec() ? m_page.decoder() : nullptr;
    }

private:
    LmPageSource& m_page;
};

}  // namespace

LmTileGrid* lmNewSourceGrid(LmTiledRep* owner, LmPageSource* source, std::int32_t page,
                            std::int32_t subPage) {
    // A null source is turned away before a use is counted.
    if (!source) return nullptr;
    return lmNewTileSourceGrid(owner, std::make_unique<LmPageTileSource>(*source), page, subPage);
}
