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
#include "raster/image/polygon_spans.h"
#include "raster/image/span_copier.h"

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
    const LmOrientation& walk() const { return m_walk; }
    /// Each line is an image row walked from left to right.
    bool isRowMajorForward() const { return m_walk.rowMajor && m_walk.secondDirection > 0; }
    /// The spans of line `line`, and the band of tiles it crosses (tile row or tile column).
    /// Every line inside the clipped rectangle has spans of the same lengths and line positions.
    void spansOf(int32_t line, std::vector<LmTileSpan>& spans, int32_t& band) const;
    /// The spans of a line inside the clipped rectangle; none when the clip is empty.
    void spansOfAnyLine(std::vector<LmTileSpan>& spans) const;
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

    /// Locks the tiles of `band` when it differs from the band locked now, and answers whether
    /// it did. Writing locks a private copy of each shared tile in place of the shared one.
    bool enter(int32_t band, const std::vector<LmTile*>& tiles, bool forWriting, LmTileGrid* grid);
    void unlockAll();
    /// The band's tile `index`, in the order it was given, as locked (a private copy for writing),
    /// and its memory; both null when it could not be had.
    LmTile* tileAt(size_t index) const { return index < m_tiles.size() ? m_tiles[index] : nullptr; }
    uint8_t* pixelsAt(size_t index) const {
        return index < m_pixels.size() ? m_pixels[index] : nullptr;
    }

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
    void chooseCopiers(int32_t stride);
    std::unique_ptr<LmSpanCopier> makeCopier(int32_t count, int32_t stride) const;
    /// Locks the band of the current spans; a new band makes the copiers forget their sources.
    void enterBand(int32_t band);
    void copySpan(size_t index, const LmTileSpan& span, uint8_t* line);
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
    std::vector<LmTile*> m_bandTiles;
    /// The copiers of the first, the middle and the last tile of a line.
    std::unique_ptr<LmSpanCopier> m_firstCopier;
    std::unique_ptr<LmSpanCopier> m_middleCopier;
    std::unique_ptr<LmSpanCopier> m_lastCopier;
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
    void chooseCopiers();
    /// The copier of the write mode for `count` pixels, without the outlines.
    std::unique_ptr<LmSpanCopier> makeModeCopier(int32_t count) const;
    void storeSpan(size_t index, const LmTileSpan& span, const uint8_t* line,
                   int32_t lineBitOffset);
    /// A column, or a row walked right to left, one pixel at a time.
    void storePixels(const LmTileSpan& span, const LmTile& tile, uint8_t* pixels,
                     const uint8_t* line, int32_t lineBitOffset);

    LmTiledRep& m_representation;
    LmTileGrid& m_grid;
    int32_t m_mode;
    bool m_columnMajor;
    int32_t m_keyOrBand;
    int32_t m_bits;
    /// The bits of a pixel of the incoming rows.
    int32_t m_lineBits;
    std::unique_ptr<LmTileWalk> m_walk;
    int32_t m_line = 0;
    int32_t m_state = 2;
    LmBandLocks m_locks;
    std::vector<LmTileSpan> m_spans;
    std::vector<LmTile*> m_bandTiles;
    /// The spans inside the valid-data outlines and the write's clipping polygon, or none.
    std::unique_ptr<LmPolygonSpans> m_outlineSpans;
    /// The copiers of the first, the middle and the last tile of a row, and of one pixel.
    std::unique_ptr<LmSpanCopier> m_firstCopier;
    std::unique_ptr<LmSpanCopier> m_middleCopier;
    std::unique_ptr<LmSpanCopier> m_lastCopier;
    std::unique_ptr<LmSpanCopier> m_pixelCopier;
};
