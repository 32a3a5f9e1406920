#pragma once

// The raster library's handle on one image file: opened for reading, created for writing, or
// without a file a handle on a named format, through which a caller asks the format's service for
// its name, extensions and about box.
//
// A reading descriptor reads the header through the file service's channel and exposes the
// current page through a page source, from which filters and tiled images are made. A writing
// descriptor takes the image format from a filter or image, chooses the compression by name and
// writes a filter's rows through a codec or row by row.
//
// Descriptors are made by the five constructors below and held by pointer; callers count their
// uses through useCount() and delete at zero. A descriptor whose open failed still answers what
// needs only its service; every failure is reported through the library's error path.

#include <cstdint>
#include <memory>

#include "raster/image/color_space.h"
#include "raster/image/file_access.h"
#include "raster/image/file_service.h"
#include "raster/image/pixel_types.h"

class LmCodecHandle;
class LmFileChannel;
class LmImg;
class LmPageSource;
class Lmf;

class LmFileDesc {
public:
    /// Reading (mode other than kLmModeWrite) or writing, over a file access that it takes (or
    /// none), with the format chosen by `formatName` or by the file.
    LmFileDesc(LmFileAccess* file, const char* formatName, int32_t mode);
    /// A writing descriptor that copies the format of `from`.
    LmFileDesc(LmFileAccess* file, const LmFileDesc& from, int32_t mode);
    LmFileDesc(const LmFileDesc&) = delete;
    LmFileDesc& operator=(const LmFileDesc&) = delete;
    virtual ~LmFileDesc();

    virtual int32_t& useCount() { return m_useCount; }
    /// Non-zero when a channel exists.
    virtual int32_t isOpen() const { return m_channel != nullptr ? 1 : 0; }
    virtual LmSize size() const { return {m_width, m_height}; }
    /// The stored reduced-resolution version's size (reading), or the tile size the service
    /// offers for reduced output (writing).
    virtual LmSize reducedSize();
    virtual const LmPixTyp& pixelType() const { return m_pixelType; }
    virtual const CsSpace& colorSpace() const { return m_colorSpace; }

    virtual int32_t setFormat(Lmf& filter);
    virtual int32_t setFormat(const LmImg& image);
    virtual int32_t setPixelType(const LmPixTyp& pixelType);
    virtual int32_t setColorSpace(const CsSpace& space);
    virtual int32_t setSize(const LmSize& size);

    virtual const char* path() const;
    virtual const char* formatName() const;
    virtual int32_t isWriter() const { return m_writer ? 1 : 0; }
    /// The channel's name of its compression, or "UNKNOWN".
    virtual const char* compressionName() const;
    virtual int32_t setCompression(const char* name);
    virtual int32_t setPage(int32_t page);
    virtual int32_t multiPageState() const { return m_multiPage; }
    virtual int32_t pageCount();
    /// A filter over the current page at about the requested size ((0, 0) the page as it is,
    /// (-1, -1) a thumbnail), owned by the caller; null for a writer or a closed file.
    virtual Lmf* makeFilter(const LmSize& requested);
    /// Writes the filter's rows, deleting the filter, and closes the file. 1 when the file is whole
    /// in its path's place; on failure an old file there stays as it was.
    virtual int32_t write(Lmf* filter, int32_t reduced);

    virtual const char* description() const;
    virtual const char* const* extensions() const;
    virtual const char* vendor() const;
    virtual const char* notice() const;
    virtual int32_t getTag(int32_t code, LmTagValue& answer) const;
    virtual int32_t setTag(int32_t code, const LmTagValue& value);
    virtual int32_t query(int32_t code, LmTagValue& answer) const;
    virtual int32_t secondExtension(int32_t first, int32_t second);
    virtual int32_t firstExtension(int32_t first, int32_t second);
    virtual int32_t oneValueExtension(int32_t value);
    virtual int32_t about(void* owner);
    /// The page source of a reading descriptor; null for a writer.
    virtual LmPageSource* pageReader() const { return m_pageSource; }

    LmFileAnalyzer* service() const { return m_service; }

private:
    /// How the rows are cut: strips of rowsPerTile rows, in `columns` tiles of tileWidth.
    struct WriteLayout {
        int32_t rowsPerTile;
        int32_t tileWidth;
        int32_t columns;
    };

    void openForReading(const char* formatName);
    void openForWriting(const char* formatName, const LmFileDesc* from);
    void takePageFormat();
    /// The bands written for the pixel type, by what the service stores.
    int32_t samplesToWrite();
    int32_t writePalette(int32_t bitsPerPixel);
    WriteLayout chooseLayout(const LmSize& size);
    /// A prepared clone of the encoder of the channel's compression, or null to write rows.
    std::unique_ptr<LmCodecHandle> chooseEncoder(const WriteLayout& layout, int32_t bitsPerPixel,
                                                 const CsSpace& space);
    /// Steps 1 to 11 of a write; the filter may be replaced by one that reads it upwards.
    int32_t writeSteps(std::unique_ptr<Lmf>& filter, int32_t reduced);
    int32_t writeRows(Lmf& filter, int32_t bitsPerPixel);
    /// Closes the file of a write; false unless the write and the close were whole.
    bool closeWritten(bool isWhole);
    int32_t setTagNumber(int32_t code, int32_t value);
    Lmf* scaledTo(Lmf* filter, int32_t width) const;

    int32_t m_useCount = 1;
    int32_t m_width = 0;
    int32_t m_height = 0;
    LmSize m_reducedSize{-2, -2};
    int32_t m_multiPage = 0;
    LmPixTyp m_pixelType;
    CsSpace m_colorSpace;
    LmFileAccess* m_file = nullptr;
    LmFileAnalyzer* m_service = nullptr;
    LmFileChannel* m_channel = nullptr;
    LmPageSource* m_pageSource = nullptr;
    bool m_writer = false;
};

/// An empty writing descriptor: no service, reduced size (0, 0).
LmFileDesc* lmFileDescConstructor1();
/// A file by path (or none) with the format by name (or by the file).
LmFileDesc* lmFileDescConstructor2(const char* path, const char* formatName, int32_t mode);
/// An open system file of the kind that the default back-end uses.
LmFileDesc* lmFileDescConstructor3(const LmSystemFile& file, const char* formatName, int32_t mode);
/// As 2, with the format of `from`; a writer (mode 1) also copies its image format.
LmFileDesc* lmFileDescConstructor4(const char* path, const LmFileDesc& from, int32_t mode);
/// As 3, with the format of `from`.
LmFileDesc* lmFileDescConstructor5(const LmSystemFile& file, const LmFileDesc& from, int32_t mode);
