#pragma once

// Reads TIFF pages through libtiff. Strips and tiles that the raster library's own codecs decode
// (PackBits, CCITT one-dimensional and group 4, uncompressed tiles) are handed over as stored;
// every other compression is decoded here and delivered row by row.

#include <cstdint>
#include <vector>

#include "raster/plugins/support/plugin_analyzer.h"
#include "raster/plugins/tiff/tiff_stream.h"

namespace lmtiff {

class TiffReadChannel final : public lmplugin::PageChannel {
public:
    using PageChannel::PageChannel;

    int32_t begin(int32_t writing) override;
    void end() override;
    int32_t selectPage(int32_t page) override;
    int32_t getTag(int32_t code, LmTagValue& answer) override;
    int32_t readStrip(int32_t strip, uint8_t* buffer, int32_t capacity) override;
    int32_t readRow(int32_t row, uint8_t* buffer, int32_t capacity) override;

private:
    bool describePage();
    void describeResolution();
    void describeOrientation();
    bool readColourMap();
    bool readByteCounts();
    bool describeLayout();
    /// Decodes the strip or tile row that holds a band of rows into the cache.
    bool decodeBand(int32_t band);
    bool decodeStrip(int32_t strip);
    bool decodeTileRow(int32_t tileRow);

    TiffHandle m_tiff;
    int32_t m_pageCount = 0;
    uint16_t m_compression = COMPRESSION_NONE;
    bool m_tiled = false;
    /// Strips or tiles go to the library as stored.
    bool m_rawStrips = false;
    int32_t m_tileWidth = 0;
    int32_t m_rowsPerStrip = 0;
    std::vector<int64_t> m_byteCounts;
    std::vector<uint8_t> m_cache;
    int32_t m_cachedBand = -1;
};

}  // namespace lmtiff
