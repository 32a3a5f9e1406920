/*
 * Reverses the row order of a filter by reading it to its end before the first row is asked for.
 * The constructor sizes the tiles, makes the grid and the output buffer, and copies the source
 * into the tiles from row 0 on; produceRow then copies the rows back out, starting from the last.
 * The grid is the store that links the two phases, so the source is no longer needed once the
 * constructor has run.
 */
#include "raster/image/upward_rows.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "raster/filters/filter.h"
#include "raster/image/color_space.h"
#include "raster/image/pixel_types.h"
#include "raster/image/tile.h"
#include "raster/image/tile_grid.h"

namespace {

/// The bytes of each private tile: full rows, about this many.
constexpr int64_t kTileBytes = 65536;

class LmUpwardRows final : public LmFilter {
public:
    explicit LmUpwardRows(Lmf& source) : LmFilter(0) {
        init(source.size(), source.pixTyp(), source.colorSpace());
        m_width = source.size().width;
        m_height = source.size().height;
        m_rowBytes = static_cast<int32_t>(lmRowBytes(source.pixTyp().bitsPerPixel(), m_width));
        // At least one row goes into a tile: rows of 3000 bytes give 21 rows a tile, rows of
        // 100000 bytes give 1. The upper limit is kept at 1 or more because std::clamp needs its
        // limits in order, even for an image without rows.
        const auto rowsPerTile = static_cast<int32_t>(
            std::clamp<int64_t>(kTileBytes / std::max(m_rowBytes, 1), 1, std::max(m_height, 1)));
        m_grid.reset(lmNewPlaneGrid(nullptr, m_width, m_height, source.pixTyp().bitsPerPixel(),
                                    LmTileGrid::kLayoutTiles, m_width, rowsPerTile));
        m_output = newOutputBuffer();
        if (!m_grid || !m_output || !drain(source)) markIncomplete();
    }

    ~LmUpwardRows() override { delete m_output; }

protected:
    LmBuffer const* produceRow() override {
        const int32_t row = m_height - 1 - m_nextRow;
        // The modulus starts over after the top row: with 10 rows the order is 9, 8 and so on to
        // 0, then 9 again.
        m_nextRow = (m_nextRow + 1) % std::max(m_height, 1);
        uint8_t* target = m_output->rowForWriting();
        LmTile* tile = tileOf(row);
        const uint8_t* pixels = tile ? tile->lockForRead() : nullptr;
        if (pixels) {
            std::memcpy(target, pixels + rowOffset(*tile, row), static_cast<size_t>(m_rowBytes));
            tile->unlock();
        } else {
            std::memset(target, 0, static_cast<size_t>(m_rowBytes));
        }
        return m_output;
    }

    void processRestore() override { m_nextRow = 0; }

private:
    LmTile* tileOf(int32_t row) const { return m_grid->tile(0, row / m_grid->tileHeight()); }

    size_t rowOffset(const LmTile& tile, int32_t row) const {
        return static_cast<size_t>(row - tile.y0()) * tile.header().tileRowBytes;
    }

    bool drain(Lmf& source) {
        for (int32_t row = 0; row < m_height; ++row) {
            // A null row is not copied but keeps its place, so later rows still land at their own
            // index.
            const auto* data = static_cast<const uint8_t*>(source.getNextRow());
            LmTile* tile = m_grid->privateTile(0, row / m_grid->tileHeight(), true);
            uint8_t* pixels = tile ? tile->lockForWrite(false) : nullptr;
            if (!pixels) return false;
            // The smaller of the two sizes keeps the copy inside both the source row and the tile
            // row.
            const size_t bytes = std::min<size_t>(static_cast<size_t>(m_rowBytes),
                                                  static_cast<size_t>(source.bytesPerRow()));
            if (data) std::memcpy(pixels + rowOffset(*tile, row), data, bytes);
            tile->unlock();
        }
        return true;
    }

    std::unique_ptr<LmTileGrid> m_grid;
    LmBuffer* m_output = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_rowBytes = 0;
    int32_t m_nextRow = 0;
};

}  // namespace

Lmf* lmNewUpwardRows(Lmf* filter) {
    std::unique_ptr<Lmf> source(filter);
    if (!source) return nullptr;
    auto* upward = new LmUpwardRows(*source);
    if (!upward->isComplete()) {
        delete upward;
        return nullptr;
    }
    return upward;
}
