#pragma once

#include <cstdint>
#include <optional>

#include "database/runtime/buffered_file.h"
#include "database/runtime/preview_bitmap.h"

/// Finds the bitmap in a bitmap file, or in the preview section of a drawing of release 13 or 14.
/// A placeable metafile opens too, but has none. No failure is reported.
class KxPreviewFile {
public:
    enum Option { kReduceToEightBits = 0x1, kExpandRuns = 0x2 };

    void setFlags(int options) { m_options = options; }

    /// The name must have no extension, or one of a bitmap, a metafile or a drawing.
    bool open(const char* fileName);
    bool isOpen() const { return m_file != nullptr; }
    void close();

    bool isDrawing() const { return m_isDrawing; }
    bool hasBitmap() const { return m_bitmap.size > 0; }
    bool hasMetafile() const { return m_metafile.size > 0; }

    /// The bitmap of the open file, converted as the options say.
    std::optional<KxPreviewBitmap> readOpenDib();

    /// Opens, reads and closes.
    std::optional<KxPreviewBitmap> readDib(const char* fileName);

    /// The bitmap without its run-length coding; with kReduceToEightBits, a byte for each pixel.
    std::optional<KxPreviewBitmap> expandRle(const KxPreviewBitmap& bitmap) const;

    /// An uncoded bitmap of 1, 4 or 24 bits as one of 8.
    static std::optional<KxPreviewBitmap> toEightBit(const KxPreviewBitmap& bitmap);

private:
    struct Area {
        int64_t start = 0;
        int64_t size = 0;
    };

    /// Empty unless all of the area lies in the file.
    platform::Bytes readArea(const Area& area);
    bool findBitmapFile();
    bool findMetafile();
    bool findDrawingPreview();
    bool readPreviewEntries(const platform::Bytes& section);

    int m_options = kReduceToEightBits | kExpandRuns;
    KxAfFilePtr m_file;
    bool m_isDrawing = false;
    Area m_bitmap;
    Area m_metafile;
    int64_t m_rowsOffset = 0;  ///< In the file; 0 when the rows follow the colour table.
    platform::Bytes m_headerData;
};
