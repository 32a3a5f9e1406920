#pragma once

// The joint between tile grids and filters: the row source that delivers a rectangle of one plane
// of a tiled image as the lines of an image reader's walk, and the row writer that stores a row
// reader's rows into the tiles. Both work one tile row (or tile column) at a time, keep the tiles
// of that band locked, and unlock them as the walk leaves it.

#include <cstdint>
#include <memory>
#include <vector>

#include "raster/filters/orientation.h"
#include "raster/filters/read_context.h"
#include "raster/filters/row_reader.h"

class LmImageReader;
class LmTile;
class LmTileGrid;
class LmTiledRep;
class LmPolygonSet;

/// The pixels of one line of a walk that lie in one tile.
struct LmTileSpan {
    LmTile* tile = nullptr;
    /// The first pixel in walk order, in image coordinates.
    int32_t x = 0;
    int32_t y = 0;
    /// The step in the image from one pixel of the line to the next: one of x or y is ±1.
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t count = 0;
    /// The first pixel's place in the line.
    int32_t linePosition = 0;
};

/// The lines of a walk over a rectangle of a tile grid, and the tiles they cross.
class LmTileWalk {
public:
    LmTileWalk(LmTileGrid& grid, const LmRect& rectangle, const LmRect& clipped,
               const LmOrientation& walk);

    int32_t lineCount() const { return m_lineCount; }
    int32_t lineLength() const { return m_lineLength; }
    /// The spans of line `line`, and the band of tiles it crosses (tile row or tile column).
    void spansOf(int32_t line, std::vector<LmTileSpan>& spans, int32_t& band) const;
    /// The tiles of a band that lie in the clipped rectangle.
    void tilesOfBand(int32_t band, std::vector<LmTile*>& tiles) const;

private:
    LmTileGrid& m_grid;
    LmRect m_rectangle;
    LmRect m_clipped;
    LmOrientation m_walk;
    int32_t m_lineCount = 0;
    int32_t m_lineLength = 0;
};

/// The tiles of the band that a walk is in, locked for reading or writing.
class LmBandLocks {
public:
    ~LmBandLocks() { unlockAll(); }

    /// Locks the tiles of `band` when it differs from the band locked now. Writing locks a
    /// private copy of each shared tile, which `tiles` then names instead.
    void enter(int32_t band, std::vector<LmTile*> tiles, bool forWriting, LmTileGrid* grid);
    void unlockAll();
    /// The memory of a locked tile, or null when it could not be had.
    uint8_t* pixelsOf(const LmTile* tile) const;

private:
    int32_t m_band = -1;
    std::vector<LmTile*> m_tiles;
    std::vector<uint8_t*> m_pixels;
};

class LmTileRowSource final : public LmRowSource {
public:
    LmTileRowSource(LmImageReader& reader, int32_t plane, LmTileGrid& grid, int32_t band);
    ~LmTileRowSource() override;

    void start(LmReadOrder order) override;
    void rewind() override;
    void finish() override;
    LmBuffer const* nextRow() override;
    int32_t rowsRemaining() const override { return m_walk.lineCount() - m_line; }
    int32_t state() const override { return m_state; }

    bool isValid() const { return m_buffer != nullptr; }
    /// Rows are views into the tile: one tile holds every output row as stored.
    bool isDirect() const { return m_direct; }

private:
    void copySpan(const LmTileSpan& span, uint8_t* line);
    bool directRow(int32_t line);

    LmTileGrid& m_grid;
    LmTileWalk m_walk;
    int32_t m_band;
    int32_t m_bits;
    int32_t m_outputBits;
    bool m_direct = false;
    int32_t m_line = 0;
    int32_t m_state = StateCreated;
    std::unique_ptr<LmBuffer> m_buffer;
    /// A row of zeros, for direct rows whose tile cannot be had.
    std::vector<uint8_t> m_zeros;
    LmBandLocks m_locks;
    std::vector<LmTileSpan> m_spans;
};

class LmTileRowWriter final : public LmRowWriter {
public:
    /// The write modes.
    enum Mode : int32_t { kPlainCopy = 1, kKeyedCopy = 3, kBandWrite = 4, kThreeBandWrite = 6 };

    LmTileRowWriter(LmTiledRep& representation, LmTileGrid& grid, int32_t mode, bool columnMajor,
                    int32_t keyOrBand);
    ~LmTileRowWriter() override;

    void writeRow() override;
    void finish() override;
    int32_t rowsRemaining() const override;
    int32_t state() const override { return m_state; }

private:
    void begin();
    void storeSpan(const LmTileSpan& span, const uint8_t* line, int32_t lineBitOffset);
    /// The even-odd inside of the valid-data outlines at a pixel.
    bool insideOutlines(int32_t x, int32_t y) const;
    void buildOutlineSpans();

    LmTiledRep& m_representation;
    LmTileGrid& m_grid;
    int32_t m_mode;
    bool m_columnMajor;
    int32_t m_keyOrBand;
    int32_t m_bits;
    std::unique_ptr<LmTileWalk> m_walk;
    int32_t m_line = 0;
    int32_t m_state = 2;
    LmBandLocks m_locks;
    std::vector<LmTileSpan> m_spans;
    /// Per row of the rectangle from its first row: the inside intervals [x0, x1) of the
    /// outlines; empty without outlines.
    std::vector<std::vector<int32_t>> m_insideByRow;
    int32_t m_outlineFirstRow = 0;
    bool m_hasOutlines = false;
};
