// Tagged image files, through libtiff.

#include "raster/plugins/support/file_service_exports.h"
#include "raster/plugins/support/plugin_analyzer.h"
#include "raster/plugins/tiff/tiff_reader.h"
#include "raster/plugins/tiff/tiff_writer.h"

namespace {

// The null entry ends the list, as no count goes with it.
const char* const kExtensions[] = {".tif", ".tiff", nullptr};

const lmplugin::FormatFacts kFacts{
    .formatName = "TIFF",
    .description =
        "Tagged image files: strips and tiles, uncompressed, PackBits, CCITT group 3 "
        "and 4, LZW, deflate and JPEG",
    .extensions = kExtensions,
    .compressions = lmtiff::kTiffCompressionNames,
};

class TiffAnalyzer final : public lmplugin::PluginAnalyzer {
public:
    TiffAnalyzer() : PluginAnalyzer(kFacts) {}

    // Judges the file by its first four bytes alone and leaves the name out of account. The read
    // starts where the file stands, and a file with fewer than four bytes scores 0.
    int32_t probe(LmFileAccess* file, const char*) override {
        uint8_t start[4] = {};
        if (file->read(start, sizeof start) != sizeof start) return 0;
        // Classic TIFF has the version 42, BigTIFF 43.
        const auto isVersion = [](uint8_t value) { return value == 42 || value == 43; };
        // The byte order also decides which half of the 16-bit version comes first: classic files
        // start 49 49 2A 00 or 4D 4D 00 2A. The other half must be zero, so 49 49 00 2A scores 0.
        const bool little =
            start[0] == 'I' && start[1] == 'I' && isVersion(start[2]) && start[3] == 0;
        const bool big = start[0] == 'M' && start[1] == 'M' && start[2] == 0 && isVersion(start[3]);
        constexpr int32_t kCertain = 2;
        return little || big ? kCertain : 0;
    }

    LmFileChannel* newReadChannel(LmFileAccess* file) override {
        return new lmtiff::TiffReadChannel(file);
    }
    LmFileChannel* newWriteChannel(LmFileAccess* file) override {
        return new lmtiff::TiffWriteChannel(file);
    }
};

}  // namespace

LM_FILE_SERVICE(TiffAnalyzer, "TIFF file service")
