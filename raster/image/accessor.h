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

    /// The address of the 32-bit word `word` of row y, after locking the tile that holds it; null
    /// when the tile cannot be had.
    std::uint8_t* rowAddress(std::int32_t word, std::int32_t y);

    // One pixel. Coordinates are not checked.
    std::uint32_t pixel(std::int32_t x, std::int32_t y);
    void setPixel(std::int32_t x, std::int32_t y, std::uint32_t value);

    LmImgRep& image() const { return m_image; }
    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }
    std::int32_t bitsPerPixel() const { return m_bitsPerPixel; }
    bool isForWriting() const { return m_forWriting; }

    /// Lets go of `tile` where this accessor holds it locked, so that another can replace it.
    void forgetTile(const LmTile* tile);

private:
    /// A locked tile with the rows and columns it covers.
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

    bool covers(const CachedTile& entry, std::int32_t word, std::int32_t y) const;
    CachedTile* entryFor(std::int32_t word, std::int32_t y);
    CachedTile* lockEntry(std::int32_t column, std::int32_t row);
    void unlockEntry(CachedTile& entry);
    /// Locks a tile as this accessor locks: for writing after copy on write, or for reading.
    std::uint8_t* lockTile(std::int32_t column, std::int32_t row, LmTile*& locked);
    bool lockBand(std::int32_t y);
    void releaseBand();
    /// Calls move(tile row data, first pixel within the tile, first pixel within the span,
    /// pixels) for each tile that the span crosses.
    template <class Move>
    void walkSpan(std::int32_t x, std::int32_t y, std::int32_t n, Move move);
    /// Copies a span between the tiles and `span`, into the tiles when `intoTiles`.
    void moveSpan(std::int32_t x, std::int32_t y, std::int32_t n, std::uint8_t* span,
                  bool intoTiles);

    LmImgRep& m_image;
    std::int32_t m_slot;
    bool m_forWriting;
    LmTileGrid* m_grid;
    std::int32_t m_width;
    std::int32_t m_height;
    std::int32_t m_bitsPerPixel;
    /// Pixels per 32-bit word are 1 << shift.
    std::int32_t m_shift;
    std::int32_t m_lastWord;
    std::int32_t m_lastRow;
    std::int32_t m_tileWidth;
    std::int32_t m_tileHeight;
    std::int32_t m_tileRowBytes;
    /// Most recently used first.
    std::vector<CachedTile> m_cache;
    std::int32_t m_maxCachedTiles = kDefaultCachedTiles;
    /// The tiles of one tile row, locked together for spans.
    std::vector<CachedTile> m_band;
    std::int32_t m_bandTileRow = -1;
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
    /// The pixel at (x, y), or what the edge modes give for it; true when it lay outside.
    bool sample(std::int32_t x, std::int32_t y, std::uint32_t& value);
    /// Pixel j of row i of a block buffer.
    void storeInBlock(std::uint8_t* block, std::int32_t i, std::int32_t j,
                      std::uint32_t value) const;
    std::uint32_t loadFromBlock(const std::uint8_t* block, std::int32_t i, std::int32_t j) const;
    /// Row i of `block` into image row y, where it lies inside.
    void writeBlockRow(std::int32_t x, std::int32_t y, const std::uint8_t* block, std::int32_t i);

    LmSize m_blockSize;
    bool m_padded;
    LmEdgeMode m_xMode = kLmEdgeNone;
    LmEdgeMode m_yMode = kLmEdgeNone;
    std::uint32_t m_xFill = 0;
    std::uint32_t m_yFill = 0;
    std::size_t m_blockRowBytes;
    std::size_t m_blockBytes;
    /// Bits from one block row to the next in a block buffer.
    std::int64_t m_rowBits;
    std::int32_t m_padBytes;
};
