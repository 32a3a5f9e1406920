#pragma once

// One page of an image file, built from the tags that the file service's channel answers: its
// layout, pixel type and colour space in the library's terms, the codec that decodes its strips or
// tiles, and the conversion of its stored pixels. It delivers the page row by row from the top as
// a filter, or strip by strip and tile by tile to the tiled images made from it.
//
// Made by a reading file descriptor; counted by the descriptor and the images made from the page,
// and deleted with the last of them, together with the channel and the file access it owns.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "raster/image/codec_handle.h"
#include "raster/image/color_space.h"
#include "raster/image/pixel_types.h"
#include "raster/image/row_converter.h"

class LmFileAccess;
class LmFileAnalyzer;
class LmFileChannel;
class LmPolygonSet;
class Lmf;

class LmPageSource {
public:
    /// How the page's rows are stored.
    enum Layout : int32_t { kOneStrip = 1, kStrips = 2, kTiles = 3 };

    /// Takes over the file access and the channel; the analyzer belongs to the module list.
    LmPageSource(LmFileAccess* file, LmFileAnalyzer* service, LmFileChannel* channel);
    LmPageSource(const LmPageSource&) = delete;
    LmPageSource& operator=(const LmPageSource&) = delete;
    /// Ends and deletes the channel, deletes the file access.
    virtual ~LmPageSource();

    int32_t& useCount() { return m_useCount; }
    /// Drops one use; the last deletes the page source.
    void release();

    /// Reads the tags of the current page, choosing the resolution level of `width` when the
    /// channel has one (-1: the current level). False, with a report, when the page cannot be
    /// read.
    bool setUp(int32_t width);

    virtual int32_t valid() const { return 1; }
    virtual int32_t beginPageHook();
    /// A strip or tile as the tiled images keep it, into `buffer` of `capacity` bytes.
    virtual bool readStrip(int32_t number, uint8_t* buffer, int64_t capacity);
    /// The same; where it fails, `soundRows` is the number of the strip's first rows that were
    /// read whole (none of a strip that is decoded whole or not at all).
    bool readStripRows(int32_t number, uint8_t* buffer, int64_t capacity, int32_t& soundRows);
    virtual int32_t channelReset();
    /// Per inch.
    virtual double xResolution() const;
    virtual double yResolution() const;
    virtual LmSize size() const { return {m_width, m_height}; }
    /// 1 to 8: where the stored rows start and which way they run in the upright picture.
    /// 1 rows from the top, each from the left; 7 from the top, each from the right; 5 from the
    /// bottom, each from the left; 3 from the bottom, each from the right. The stored rows are
    /// columns with 8: from the left, each from the top; 4 from the right, each from the top; 6
    /// from the right, each from the bottom; 2 from the left, each from the bottom.
    virtual int32_t orientation() const { return m_orientation; }
    virtual const LmPixTyp& pixelType() const { return m_pixelType; }
    virtual const CsSpace& colorSpace() const { return m_colorSpace; }
    virtual LmCodecHandle* encoder() const { return m_encoder.get(); }
    virtual LmCodecHandle* decoder() const { return m_decoder.get(); }
    /// A new filter over the page, owned by the caller; null without memory.
    virtual Lmf* makeFilter();
    virtual Layout layout() const;
    /// Tile width and rows per strip.
    virtual LmSize tileSize() const { return {m_tileWidth, m_rowsPerStrip}; }
    virtual LmSize tileCounts() const { return {m_tilesAcross, m_tilesDown}; }
    virtual int32_t tileIndex(int32_t x, int32_t y) const { return x + y * m_tilesAcross; }
    virtual bool decodesThroughCodec() const { return m_throughCodec; }
    /// The bytes a strip or tile takes as the page keeps it; 0 when the file does not say.
    virtual int64_t storedBytes(int32_t index);
    virtual int32_t tileWidth() const { return m_tileWidth; }
    /// The pixels of tile `index`, trimmed at the edges by the edge-tile mode; (-1, -1) for an
    /// unknown mode.
    virtual LmSize tileSizeOf(int32_t index) const;
    /// The tile after (x, y) row by row, or (-1, -1) after the last.
    virtual LmSize nextTile(int32_t x, int32_t y) const;
    /// The rings inside which the page holds data, in pixels. A page described by the channel's
    /// tags has none: no tag or code of the channel carries them.
    virtual const LmPolygonSet& validDataOutlines() const;

    /// The bytes of one row in the library's layout.
    int32_t rowBytes() const { return m_rowBytes; }
    int32_t tileRowBytes() const { return m_tileRowBytes; }
    int32_t libraryBitsPerPixel() const { return m_libraryBits; }
    const char* compressionName() const { return m_compression.c_str(); }
    bool isBottomUp() const { return m_bottomUp; }
    LmFileChannel* channel() const { return m_channel; }
    LmFileAccess* fileAccess() const { return m_file; }

    /// The next row from the top into `row` (rowBytes() bytes), for the page's filter.
    void readNextRow(uint8_t* row);
    /// Starts the page again from its first row.
    void restartRows();
    /// Called as the page's filter goes.
    void filterDeleted();
    /// The rows, from the top, that the page's filter gave as zeros because they could not be
    /// read; first above last when every row read whole.
    int32_t firstFailedRow() const { return m_firstFailedRow; }
    int32_t lastFailedRow() const { return m_lastFailedRow; }

private:
    /// The rows of a stored strip that can be read one by one from its start, into `buffer`; how
    /// many were read.
    int32_t storedRowsOfStrip(int32_t number, uint8_t* buffer, size_t capacity);
    /// The rows of the strip just read, which failed, that could still be had whole.
    int32_t soundRowsOfFailedStrip();
    int32_t rowInStrip() const { return m_rowsPerStrip - m_rowsLeftInStrip; }
    void noteFailedRow(int32_t row);

    struct ColumnReader;
    struct PageTags;

    bool readTags(PageTags& tags);
    bool chooseColours(const PageTags& tags);
    bool buildPalette(int32_t entries);
    bool chooseCodec();
    void makeCodecHandles();
    bool needsColumnReaders() const;
    void makeColumnReaders();
    bool readNextStrips();
    void copyColumns(uint8_t* row);
    /// Reports a failed read with the channel's own text when it has one.
    void reportReadError() const;
    int32_t imageRowToStored(int32_t row) const;
    /// The compression's name in the codec registry: none when the channel named none, so that a
    /// channel's own codec registered for such a page is found again.
    const char* codecName() const {
        return m_compression.empty() ? nullptr : m_compression.c_str();
    }

    int32_t m_useCount = 0;
    int32_t m_flags = 0;
    LmFileAccess* m_file;
    LmFileAnalyzer* m_service;
    LmFileChannel* m_channel;
    int32_t m_paletteEntries = 0;
    int32_t m_rowBytes = 0;
    std::string m_compression;
    LmRowConverter m_converter;
    std::vector<ColumnReader> m_columns;
    std::unique_ptr<LmCodecHandle> m_encoder;
    std::unique_ptr<LmCodecHandle> m_decoder;
    CsSpace m_colorSpace;
    LmPixTyp m_pixelType;
    int32_t m_orientation = 1;
    int32_t m_edgeTileMode = 1;
    double m_xResolution = 0;
    double m_yResolution = 0;
    bool m_centimetres = false;
    int32_t m_rowsPerStrip = 0;
    int32_t m_tileWidth = 0;
    int32_t m_tilesDown = 0;
    int32_t m_tilesAcross = 0;
    bool m_hasByteCounts = false;
    int32_t m_tileRowBytes = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_stripCounter = 0;
    int32_t m_rowsLeftInStrip = 0;
    int32_t m_rowsRead = 0;
    bool m_throughCodec = false;
    bool m_storedRowsUsable = false;
    bool m_bottomUp = false;
    int32_t m_libraryBits = 1;
    int32_t m_samples = 1;
    int32_t m_bitsPerSample = 1;
    int32_t m_photometric = 1;
    bool m_invert = false;
    bool m_stripFailed = false;
    /// The first rows of the current strip that were read whole, though the strip failed.
    int32_t m_soundRowsInStrip = 0;
    int32_t m_firstFailedRow = 0;
    int32_t m_lastFailedRow = -1;
};
