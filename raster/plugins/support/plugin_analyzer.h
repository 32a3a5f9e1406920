#pragma once

// What the file services of our plug-ins share: the texts of a format, the service-wide answers,
// and the tags of a page as a reading channel answers them and a writing channel records them.

#include <cstdint>
#include <string>
#include <vector>

#include "raster/image/file_access.h"
#include "raster/image/file_service.h"

namespace lmplugin {

/// The facts of a format that its service answers.
struct FormatFacts {
    const char* formatName = nullptr;
    const char* description = nullptr;
    /// Null-terminated, with the dot.
    const char* const* extensions = nullptr;
    /// The compressions that the writer can store, null-terminated; the first is the default.
    const char* const* compressions = nullptr;
    /// The file keeps its rows bottom row first.
    bool storesBottomUp = false;
};

class PluginAnalyzer : public LmFileAnalyzer {
public:
    explicit PluginAnalyzer(const FormatFacts& facts) : m_facts(facts) {}

    const char* formatName() const override { return m_facts.formatName; }
    const char* vendor() const override { return "Brisca"; }
    const char* description() const override { return m_facts.description; }
    const char* const* extensions() const override { return m_facts.extensions; }
    const char* notice() const override;
    /// The compression names, bottom-up storage, and the layout of the colour maps it takes:
    /// interleaved bytes in the order red, green, blue.
    int32_t query(int32_t code, LmTagValue& answer) override;

protected:
    const FormatFacts& facts() const { return m_facts; }

private:
    FormatFacts m_facts;
};

/// The tags of one page.
struct PageInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerSample = 8;
    int32_t samples = 1;
    int32_t photometric = kLmBlackIsZero;
    /// Interleaved red, green, blue bytes, one triple an entry; empty without a palette.
    std::vector<uint8_t> colourMap;
    /// Empty: the channel answers no compression.
    std::string compression;
    bool hasResolution = false;
    double xResolution = 0;
    double yResolution = 0;
    int32_t resolutionUnit = 2;
    /// The library's orientation value, answered when set.
    bool hasOrientation = false;
    int32_t orientation = 0;
};

/// The most pixels a side of a page may have, and the most bytes a page may decode to for each
/// byte of its file: more is damage, and reading it would take without end.
inline constexpr int32_t kMostSide = 1 << 20;
inline constexpr int64_t kMostExpansion = 1100;

/// The bytes of one decoded row of the page: samples × bits × width, in whole bytes.
int64_t storedRowBytes(const PageInfo& page);
/// True when the page's sizes are sane for a file of `fileSize` bytes whose pixels may expand
/// by `expansion` at most.
bool isPlausible(const PageInfo& page, int64_t fileSize, int64_t expansion);

/// A reading channel that answers the tags of its page.
class PageChannel : public LmFileChannel {
public:
    explicit PageChannel(LmFileAccess* file) : m_file(file) {}

    int32_t getTag(int32_t code, LmTagValue& answer) override;
    const char* lastError() const override { return m_error.empty() ? nullptr : m_error.c_str(); }

protected:
    /// Records the message and answers false.
    bool fail(const char* message);

    LmFileAccess* m_file;
    PageInfo m_page;
    std::string m_error;
};

/// A reading channel that reads its whole file and decodes its whole page at the start, for
/// formats whose pages are small and coded from the first byte to the last.
class WholePageChannel : public PageChannel {
public:
    using PageChannel::PageChannel;

    /// Row `row` of the decoded page.
    int32_t readRow(int32_t row, uint8_t* buffer, int32_t capacity) override;

protected:
    /// The file into m_bytes; false when it cannot be read or holds fewer than `leastBytes`.
    bool readFile(size_t leastBytes);

    std::vector<uint8_t> m_bytes;
    /// The page: rows of storedRowBytes, the top row first.
    std::vector<uint8_t> m_decoded;
};

/// A writing channel that records the tags the library sets; its rows come through writeRow.
class WriterChannel : public LmFileChannel {
public:
    WriterChannel(LmFileAccess* file, const char* const* compressions)
        : m_file(file), m_compressions(compressions) {}

    int32_t setTag(int32_t code, const LmTagValue& value) override;
    int32_t getTag(int32_t code, LmTagValue& answer) override;
    /// Bytes of the uncompressed copy codec: cut into rows and handed to writeRow.
    int32_t writeStrip(int32_t strip, const uint8_t* data, int32_t count) override;
    const char* lastError() const override { return m_error.empty() ? nullptr : m_error.c_str(); }

protected:
    /// A format that can hold the page's samples, bits and photometric answers true.
    virtual bool accepts(int32_t code, int32_t value) const;
    const char* compressionName() const;
    bool fail(const char* message);
    bool put(const void* bytes, size_t count);

    LmFileAccess* m_file;
    const char* const* m_compressions;
    PageInfo m_page;
    int32_t m_compressionIndex = 0;
    std::string m_error;

private:
    std::vector<uint8_t> m_pendingRow;
    int32_t m_nextRow = 0;
};

/// Reads exactly `count` bytes at `offset`.
bool readBytes(LmFileAccess& file, int64_t offset, void* buffer, size_t count);
/// The whole file, or nothing when it is larger than `mostBytes`.
bool readWholeFile(LmFileAccess& file, int64_t mostBytes, std::vector<uint8_t>& bytes);

}  // namespace lmplugin
