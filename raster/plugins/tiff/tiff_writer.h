#pragma once

// Writes TIFF pages through libtiff, in strips: strips that the raster library coded itself
// (uncompressed, PackBits, CCITT) go in as they are, rows of other compressions libtiff codes.

#include <cstdint>
#include <vector>

#include "raster/plugins/support/plugin_analyzer.h"
#include "raster/plugins/tiff/tiff_stream.h"

namespace lmtiff {

/// The compressions that the writer offers, the first its default.
inline constexpr const char* kTiffCompressionNames[] = {
    "UNCOMPRESSED",
    "MACPAINT PACKBITS",
    "CCITT G4 2D",
    "CCITT G3 1D EOL LEAD-EOL",
    "CCITT G3 1D BYTE-ALIGN",
    "LZW",
    "DEFLATE",
    "JPEG",
    nullptr,
};

class TiffWriteChannel final : public lmplugin::WriterChannel {
public:
    explicit TiffWriteChannel(LmFileAccess* file);

    int32_t begin(int32_t writing) override;
    void end() override;
    int32_t getTag(int32_t code, LmTagValue& answer) override;
    int32_t writeRow(int32_t row, const uint8_t* data, int32_t count) override;
    int32_t writeStrip(int32_t strip, const uint8_t* data, int32_t count) override;

protected:
    bool accepts(int32_t code, int32_t value) const override;

private:
    int32_t rowsPerStrip() const;
    /// The page's fields, once, before its first row or strip.
    bool writeFields();
    bool writeColourMap();

    TiffHandle m_tiff;
    bool m_fieldsWritten = false;
    std::vector<uint8_t> m_row;
};

}  // namespace lmtiff
