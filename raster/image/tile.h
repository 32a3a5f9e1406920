#pragma once

// A tile: one rectangle of one image plane with a buffer of its own. Its pixels may be in memory
// as they are (raw), in memory compressed, in the image's source file, in the checkpoint file, or
// nowhere because the tile is one constant value. Every tile of the process is on the instance's
// ring, from which the freeing passes take memory back. Tiles are shared between images and copied
// when one of them writes (copy on write).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "raster/image/checkpoint_file.h"

class LmCodecHandle;
class LmTileSource;
struct LmInstance;

/// What the tiles of one grid share. Counted by the tiles; the last one frees it.
class LmTileGridHeader {
public:
    LmTileGridHeader(std::int32_t width, std::int32_t height, std::int32_t tileWidth,
                     std::int32_t tileHeight, std::int32_t bitsPerPixel);
    LmTileGridHeader(const LmTileGridHeader&) = delete;
    LmTileGridHeader& operator=(const LmTileGridHeader&) = delete;
    ~LmTileGridHeader();

    void addReference() { ++refCount; }
    /// Drops a reference; the last one deletes the header and lets go of the source.
    void dropReference();

    std::int32_t refCount = 0;
    std::int32_t width;
    std::int32_t height;
    std::int32_t tilesAcross;
    std::int32_t tilesDown;
    std::int32_t tileWidth;
    std::int32_t tileHeight;
    std::int32_t tileRowBytes;
    std::size_t tileBytes;  ///< every tile's raw buffer, also at the edges
    std::int32_t bitsPerPixel;
    /// The page that supplies the tiles on demand; null in memory.
    std::unique_ptr<LmTileSource> source;
    /// For 1-bit grids, the instance's default codec pair; otherwise null. Not owned.
    LmCodecHandle* decoder = nullptr;
    LmCodecHandle* encoder = nullptr;
    std::int32_t page = 0;
    std::int32_t subPage = 0;
};

class LmTile {
public:
    enum State : std::int32_t {
        kEmpty = 0,
        kConstant = 1,
        kRaw = 2,
        kCompressed = 3,
        kExternal = 4,
        kInFileRaw = 6,
        kInFileCompressed = 7,
        kInCheckpointRaw = 8,
        kInCheckpointCompressed = 9,
    };
    /// Modes of `checkpoint` and `pageOut`.
    enum Mode : std::int32_t {
        kEveryTile = 0,
        kOnceForAllHolders = 1,  ///< written when every holder has asked
        kUnsharedOnly = 2,
    };
    static constexpr std::int32_t kNotInFile = -1;

    /// An empty tile covering x0 … x1, y0 … y1 (inclusive), linked into the instance's ring.
    LmTile(LmTileGridHeader& header, std::int32_t x0, std::int32_t y0, std::int32_t x1,
           std::int32_t y1);
    /// A tile over a buffer handed in from outside: locked for its lifetime and never paged. With
    /// `callerOwned` the buffer is never freed; without it the buffer was charged by the library.
    LmTile(LmTileGridHeader& header, std::uint8_t* external, bool callerOwned);
    LmTile(const LmTile&) = delete;
    LmTile& operator=(const LmTile&) = delete;
    /// Only through `drop`.
    ~LmTile();

    /// A grid takes one more hold of the tile.
    void share() { ++m_shareCount; }
    /// A grid lets go; the last holder destroys the tile.
    void drop();
    /// The instance goes before the tile: the tile leaves its lists and is charged no more.
    void detachFromInstance();

    /// Raises the lock count and brings the raw pixels into memory. Null when there is no memory.
    std::uint8_t* lockForRead();
    /// As `lockForRead`, or with `discard` without reading the old pixels; the tile then differs
    /// from every copy outside its raw buffer.
    std::uint8_t* lockForWrite(bool discard);
    void unlock();
    void setConstant(std::uint32_t value);
    /// Drops every copy of the data: the tile becomes empty.
    void discard();
    void checkpoint(Mode mode);
    /// Gives up memory by the page-out rule.
    void pageOut(Mode mode, bool force);
    bool isInMemory() const { return m_raw != nullptr; }
    /// The last read of the tile's pixels failed: its raw buffer holds zeros in place of the rows
    /// that could not be read. Stays set until the pixels are read again whole or written.
    bool readFailed() const { return m_failedFirstRow <= m_failedLastRow; }
    /// Whether a row from `firstRow` to `lastRow` (of the grid, as the tile's own y0 and y1 are)
    /// is one that could not be read.
    bool readFailedWithin(std::int32_t firstRow, std::int32_t lastRow) const;
    /// A copy made from a reading that could not read all of the tile's pixels.
    void markReadFailed() { markReadFailedRows(m_y0, m_y1); }
    /// The same for the rows from `firstRow` to `lastRow` of the grid, which join those already
    /// known.
    void markReadFailedRows(std::int32_t firstRow, std::int32_t lastRow);
    State state() const;
    /// The tile's part of `LmLibrary::memoryStatistic`.
    std::uint64_t statistic(std::int32_t code) const;
    /// A private copy for a grid that is about to write a shared tile: the same header, rectangle
    /// and fill value, and the contents when `withContents`. This tile's share count drops by one.
    /// Null when there is no memory.
    LmTile* copyForWriting(bool withContents);

    /// For tiles made from a file: the tile's number in the source page and, when it is stored
    /// compressed there, its size.
    void setFileTile(std::int32_t index, std::size_t compressedSize);

    LmTileGridHeader& header() const { return *m_header; }
    std::int32_t shareCount() const { return m_shareCount; }
    std::int32_t lockCount() const { return m_lockCount; }
    bool isExternal() const { return m_external; }
    bool isConstant() const { return m_constant; }
    std::uint32_t fillValue() const { return m_fillValue; }
    std::int32_t x0() const { return m_x0; }
    std::int32_t y0() const { return m_y0; }
    std::int32_t x1() const { return m_x1; }
    std::int32_t y1() const { return m_y1; }
    std::int32_t rows() const { return m_y1 - m_y0 + 1; }
    /// The raw buffer when it is in memory.
    std::uint8_t* raw() const { return m_raw; }

    // The instance's lists.
    LmTile* ringPrevious = nullptr;
    LmTile* ringNext = nullptr;
    LmTile* freeablePrevious = nullptr;
    LmTile* freeableNext = nullptr;
    bool isFreeableLinked = false;

    /// Brings the tile into or out of the freeing order by whether a forced page-out could free
    /// some of its memory now.
    void updateFreeable();

private:
    LmTile(LmTileGridHeader& header, const LmTile& original);
    bool hasCopyOutside() const;
    bool copyOutsideIsCompressed() const;
    bool allocateRaw();
    void releaseRaw();
    void releaseCompressed();
    bool setCompressed(const std::uint8_t* data, std::size_t bytes);
    void expandConstant();
    bool fillRaw(State from, std::int32_t& soundRows);
    bool readFromSource(std::uint8_t* into, std::size_t bytes, std::int32_t& soundRows);
    /// Zeros the rows from `soundRows` on, which could not be read, and keeps their failure.
    void keepFailureAfter(std::int32_t soundRows);
    void clearReadFailure();
    bool decompress(LmCodecHandle* decoder);
    void compress();
    bool writeToCheckpoint(const std::uint8_t* data, std::size_t bytes);
    void releaseReservation();
    void forgetOutsideCopies();
    bool countAccess(Mode mode);
    void pageOutRawOnly();
    bool canGiveUpMemory() const;
    LmCodecHandle* decoderFor(bool fromFile) const;

    LmInstance* m_instance;
    std::int32_t m_shareCount = 1;
    bool m_external = false;
    bool m_callerOwned = false;
    bool m_constant = false;
    bool m_busy = false;
    bool m_incompressible = false;
    LmTileGridHeader* m_header;
    std::int32_t m_x0;
    std::int32_t m_y0;
    std::int32_t m_x1;
    std::int32_t m_y1;
    std::uint32_t m_fillValue = 0;
    std::uint8_t* m_raw = nullptr;
    std::uint8_t* m_compressed = nullptr;
    std::size_t m_compressedSize = 0;
    /// The compressed copy in memory came from the source file, so it decodes with the source's
    /// codec.
    bool m_compressedFromFile = false;
    std::int32_t m_fileTileIndex = kNotInFile;
    LmCheckpointBlocks m_reservation;
    bool m_inCheckpoint = false;
    std::int32_t m_lockCount = 0;
    std::int32_t m_accessCount = 0;
    /// The grid's rows of the tile that could not be read; first above last when none.
    std::int32_t m_failedFirstRow = 0;
    std::int32_t m_failedLastRow = -1;
};
