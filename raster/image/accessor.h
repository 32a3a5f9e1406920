#pragma once

// Random access to the pixels of a tiled image without copying it. An accessor keeps a few tiles
// locked and a table of row offsets, so that a pixel is a table look-up and an indexed load away.
// Block accessors add fixed-size blocks of pixels with defined behaviour beyond the image's edges.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/image/pixel_types.h"

class LmImgRep;
class LmTile;
class LmTileGrid;
class LmTiledRep;
class Lmf;

/// What a block gets beyond an image edge, per axis.
enum LmEdgeMode : std::int32_t {
    kLmEdgeNone = 0,    ///< the fill value
    kLmEdgeClamp = 1,   ///< the nearest edge pixel
    kLmEdgeMirror = 2,  ///< mirrored at the edge pixel
    kLmEdgeWrap = 3,    ///< from the other side
};

/// The coordinate that `mode` takes `i` to, for an axis whose last index is `last`; it may still
/// lie outside, and then takes the fill value.
std::int32_t lmMapEdge(LmEdgeMode mode, std::int32_t i, std::int32_t last);

class LmAccessor {
public:
    static constexpr std::int32_t kDefaultCachedTiles = 4;

    /// Takes `slot` of the image's accessor slots. `forWriting` locks tiles for writing.
    LmAccessor(LmImgRep& image, std::int32_t slot, bool forWriting);
    LmAccessor(const LmAccessor&) = delete;
    LmAccessor& operator=(const LmAccessor&) = delete;
    /// Releases every lock and clears its slot.
    virtual ~LmAccessor();

    /// Unlocks every tile; the accessor stays usable.
    void release();
    void setMaxCachedTiles(std::int32_t count);

    /// n pixels of row y from x: bytes for 8- and 32-bit pixels, bits from the destination's first
    /// bit for 1-bit pixels. Coordinates are not checked.
    void readSpan(std::int32_t x, std::int32_t y, std::int32_t n, void* destination);
    /// 1-bit pixels set (non-zero) or cleared, 8-bit the low byte, 32-bit the whole value.
    void fillSpan(std::int32_t x, std::int32_t y, std::int32_t n, std::uint32_t value);
    void writeSpan(std::int32_t x, std::int32_t y, std::int32_t n, const void* source);

    virtual void setEdges(LmEdgeMode xMode, LmEdgeMode yMode, std::uint32_t xFill,
                          std::uint32_t yFill);
    virtual std::size_t blockBytes() const { return 0; }
    /// Non-zero when any pixel of the block lay outside the image.
    virtual std::int32_t readBlock(std::int32_t x, std::int32_t y, void* buffer);
    virtual void fillBlock(std::int32_t x, std::int32_t y, std::uint32_t value);
    virtual void writeBlockFrom(std::int32_t x, std::int32_t y, Lmf* source);
    virtual void writeBlock(std::int32_t x, std::int32_t y, const void* data);
    /// A filter that reads the block at the position held in the two variables; owned by the
    /// caller. Null for a plain accessor.
    virtual Lmf* newBlockFilter(const std::int32_t* x, const std::int32_t* y);
    virtual void writeRow(std::int32_t x, std::int32_t y, const void* data);

    /// The address of the 32-bit word `word` of row y, after locking the right tile. For 8-bit
    /// pixels, byte x of the row is at the row's address + x.
    std::uint8_t* rowAddress(std::int32_t word, std::int32_t y);

    // One pixel. Coordinates are not checked.
    std::uint32_t pixel(std::int32_t x, std::int32_t y);
    void setPixel(std::int32_t x, std::int32_t y, std::uint32_t value);

    LmImgRep& image() const { return m_image; }
    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }
    std::int32_t bitsPerPixel() const { return m_bitsPerPixel; }
    bool isForWriting() const { return m_forWriting; }

protected:
    /// The 32-bit-wide reading of a pixel, for block operations.
    std::uint32_t pixelInside(std::int32_t x, std::int32_t y) { return pixel(x, y); }

private:
    struct CachedTile {
        LmTile* tile = nullptr;
        std::int32_t column = 0;
        std::int32_t row = 0;
        std::int32_t firstRow = 0;
        std::int32_t lastRow = 0;
        std::int32_t firstWord = 0;
        std::int32_t lastWord = 0;
        std::uint8_t* data = nullptr;
    };
    struct BandTile {
        LmTile* tile = nullptr;
        std::uint8_t* data = nullptr;
    };

    bool isCurrent(std::int32_t word, std::int32_t y) const;
    std::uint8_t* lockedRow(std::int32_t word, std::int32_t y);
    CachedTile* lockTile(std::int32_t column, std::int32_t row);
    void unlockEntry(CachedTile& entry);
    LmTile* tileForWriting(std::int32_t column, std::int32_t row);
    bool lockBand(std::int32_t y);
    void releaseBand();
    template <class Move>
    void walkSpan(std::int32_t x, std::int32_t y, std::int32_t n, Move move);

    LmImgRep& m_image;
    std::int32_t m_slot;
    bool m_forWriting;
    LmTileGrid* m_grid;
    std::int32_t m_width;
    std::int32_t m_height;
    std::int32_t m_bitsPerPixel;
    std::int32_t m_shift;
    std::int32_t m_lastWord;
    std::int32_t m_lastRow;
    std::int32_t m_tileWidth;
    std::int32_t m_tileHeight;
    std::int32_t m_tileRowBytes;
    bool m_singleTile;
    /// Entry y: the offset of row y's first word within the current tile's data, valid for the
    /// current row and word ranges.
    std::vector<CachedTile*> m_rowTile;
    CachedTile* m_current = nullptr;
    std::vector<CachedTile> m_cache;  ///< most recently used first
    std::int32_t m_maxCachedTiles = kDefaultCachedTiles;
    std::vector<BandTile> m_band;
    std::int32_t m_bandFirstRow = -1;
    std::int32_t m_bandLastRow = -2;
};

/// An accessor that also reads and writes blocks of `blockWidth` × `blockHeight` pixels.
class LmBlockAccessor : public LmAccessor {
public:
    LmBlockAccessor(LmImgRep& image, std::int32_t slot, bool forWriting, const LmSize& blockSize,
                    bool padded);

    void setEdges(LmEdgeMode xMode, LmEdgeMode yMode, std::uint32_t xFill,
                  std::uint32_t yFill) override;
    std::size_t blockBytes() const override { return m_blockBytes; }
    std::int32_t readBlock(std::int32_t x, std::int32_t y, void* buffer) override;
    void fillBlock(std::int32_t x, std::int32_t y, std::uint32_t value) override;
    void writeBlockFrom(std::int32_t x, std::int32_t y, Lmf* source) override;
    void writeBlock(std::int32_t x, std::int32_t y, const void* data) override;
    Lmf* newBlockFilter(const std::int32_t* x, const std::int32_t* y) override;
    void writeRow(std::int32_t x, std::int32_t y, const void* data) override;

    const LmSize& blockSize() const { return m_blockSize; }
    bool isPadded() const { return m_padded; }
    /// Bytes of one block row in the buffer, pad bytes included.
    std::size_t blockRowBytes() const { return m_blockRowBytes; }
    std::int32_t padBytes() const { return m_padBytes; }

private:
    bool sample(std::int32_t x, std::int32_t y, std::uint32_t& value);
    void storeInBlock(std::uint8_t* row, std::int32_t column, std::uint32_t value) const;
    std::uint32_t loadFromBlock(const std::uint8_t* row, std::int32_t column) const;

    LmSize m_blockSize;
    bool m_padded;
    LmEdgeMode m_xMode = kLmEdgeNone;
    LmEdgeMode m_yMode = kLmEdgeNone;
    std::uint32_t m_xFill = 0;
    std::uint32_t m_yFill = 0;
    std::size_t m_blockRowBytes;
    std::size_t m_blockBytes;
    std::int32_t m_padBytes;
};
