#pragma once

// The two objects through which the raster library talks to a file service of a plug-in: the
// analyzer, one per service, which recognises its files and opens channels on them, and the
// channel, one per open file, which reads and writes the file's header, pages, rows and strips
// and answers TIFF-style tags.
//
// A module of a file service exports, under plain names:
//   const char* moduleIdentify(int32_t which)   0: "LM Image File Service"; 1: its kind
//   LmFileAnalyzer* newLmFileAnalyzer()          called once; the library owns the analyzer
// and a version record (BRISCA_MODULE_VERSION) whose product version is 5 or more. A codec
// module answers "LM Image Codec Service" and exports `newLmCodecInterface` (codec.h).

#include <cstdint>

#include "raster/image/codec.h"

class LmFileAccess;

/// Tag and query codes. Below 32768 a code that equals a TIFF tag carries that tag's meaning.
enum LmTagCode : int32_t {
    kLmTagReducedResolution = 254,  ///< set to 1: the page written is a reduced version
    kLmTagWidth = 256,              ///< set on a reading channel: selects the level of that width
    kLmTagHeight = 257,
    kLmTagBitsPerSample = 258,
    kLmTagCompression = 259,  ///< a channel's text; a writing service's array of names
    kLmTagPhotometric = 262,
    kLmTagOrientation = 274,
    kLmTagSamplesPerPixel = 277,
    kLmTagByteCounts = 279,  ///< the stored bytes of each strip or tile
    kLmTagXResolution = 282,
    kLmTagYResolution = 283,
    kLmTagPlanarConfiguration = 284,
    kLmTagResolutionUnit = 296,
    kLmTagColorMap = 320,
    kLmTagTileWidth = 322,
    kLmTagTileLength = 323,  ///< of a strip file: rows per strip
    kLmCodeColorMapBits = 16642,
    kLmCodeColorMapRedFirst = 16650,
    kLmCodeColorMapInterleaved = 16668,
    kLmCodeEdgeTiles = 16884,  ///< 1: the last tile column and row are trimmed to the image
    kLmCodeWholePageLayout = 16885,
    kLmCodeStoredRowBytes = 16888,
    kLmCodeMultiPage = 16890,
    kLmCodeStoresAlpha = 16893,
    kLmCodeReducedTileSize = 16894,
    kLmCodeUnknownCoding = 16902,
};

/// The values of photometric interpretation (262).
enum LmPhotometric : int32_t {
    kLmWhiteIsZero = 0,
    kLmBlackIsZero = 1,
    kLmPhotometricRgb = 2,
    kLmPhotometricPalette = 3,
};

/// Value 3 of the resolution unit (296).
inline constexpr int32_t kLmResolutionCentimetres = 3;
/// The orientation value (274) of a service that stores rows bottom-up.
inline constexpr int32_t kLmStoredBottomUp = 2;
/// The value of 16885 that asks for a whole page in the layout of a device-independent bitmap.
inline constexpr int32_t kLmWholePageAsBitmap = 2;
/// The strip number of a whole-page read.
inline constexpr int32_t kLmWholePage = -1;

/// The value of a tag or the answer to one. Which member carries it depends on the code: most
/// codes an integer; 282 and 283 a real number; 259 a text (channel) or a null-terminated array of
/// texts (service); 279 an array of counts; 320 a table of bytes. Arrays and texts belong to the
/// one who answered and stay valid until its next call.
struct LmTagValue {
    int32_t integer = 0;
    double real = 0;
    const char* text = nullptr;
    const char* const* texts = nullptr;
    const int64_t* counts = nullptr;
    const uint8_t* bytes = nullptr;
    int32_t length = 0;  ///< entries of `counts`, or bytes of `bytes`
};

/// One open file of a file service. Made by an analyzer; owned by the library's descriptor or
/// page source. An operation that a channel does not support answers 0.
class LmFileChannel {
public:
    virtual ~LmFileChannel() = default;

    /// Reads (0) or writes (1) the file's header; non-zero on success.
    virtual int32_t begin(int32_t writing) = 0;
    /// Finishes the file; a writer's last call. A reader's channel gets it before deletion.
    virtual void end() {}
    /// Before a whole page is read in one piece.
    virtual int32_t beginPageHook() { return 0; }
    /// At the end of every page set-up, after a whole-page read, and when a page's filter goes.
    virtual int32_t resetHook() { return 0; }
    /// A new codec of the channel's own compression, owned by the caller; or null.
    virtual LmCodec* encoder() { return nullptr; }
    virtual LmCodec* decoder() { return nullptr; }
    /// Makes page `page` current; non-zero on success.
    virtual int32_t selectPage(int32_t page) {
        (void)page;
        return 0;
    }
    /// One uncompressed row in the stored sample layout, into a buffer of `capacity` bytes.
    virtual int32_t readRow(int32_t row, uint8_t* buffer, int32_t capacity) {
        (void)row, (void)buffer, (void)capacity;
        return 0;
    }
    /// One strip or tile as stored, into a buffer of `capacity` bytes; kLmWholePage the page.
    virtual int32_t readStrip(int32_t strip, uint8_t* buffer, int32_t capacity) {
        (void)strip, (void)buffer, (void)capacity;
        return 0;
    }
    virtual int32_t getTag(int32_t code, LmTagValue& answer) {
        (void)code, (void)answer;
        return 0;
    }
    /// Stores one uncompressed row of `count` bytes.
    virtual int32_t writeRow(int32_t row, const uint8_t* data, int32_t count) {
        (void)row, (void)data, (void)count;
        return 0;
    }
    /// Stores compressed bytes of a strip or tile; a strip may come in several calls.
    virtual int32_t writeStrip(int32_t strip, const uint8_t* data, int32_t count) {
        (void)strip, (void)data, (void)count;
        return 0;
    }
    virtual int32_t setTag(int32_t code, const LmTagValue& value) {
        (void)code, (void)value;
        return 0;
    }
    virtual int32_t extension(int32_t value) {
        (void)value;
        return 0;
    }
    /// The channel's own text for its last failure, or null.
    virtual const char* lastError() const { return nullptr; }
};

/// The object of a file service: owned by the library's module list.
class LmFileAnalyzer {
public:
    virtual ~LmFileAnalyzer() = default;

    /// With `file` at offset 0: 0 not this service's file, 1 it can handle it, 2 certainly its own.
    virtual int32_t probe(LmFileAccess* file, const char* formatName) = 0;
    /// Owned by the caller; null when the service cannot.
    virtual LmFileChannel* newReadChannel(LmFileAccess* file) {
        (void)file;
        return nullptr;
    }
    virtual LmFileChannel* newWriteChannel(LmFileAccess* file) {
        (void)file;
        return nullptr;
    }
    /// The name by which callers choose the format.
    virtual const char* formatName() const = 0;
    virtual const char* vendor() const { return nullptr; }
    virtual const char* description() const { return nullptr; }
    /// Null-terminated, with the dot.
    virtual const char* const* extensions() const;
    /// The body of the generic about box; no box without it.
    virtual const char* notice() const { return nullptr; }
    virtual int32_t query(int32_t code, LmTagValue& answer) {
        (void)code, (void)answer;
        return 0;
    }
    virtual int32_t firstExtension(int32_t first, int32_t second) {
        (void)first, (void)second;
        return 0;
    }
    virtual int32_t secondExtension(int32_t first, int32_t second) {
        (void)first, (void)second;
        return 0;
    }
    virtual int32_t oneValueExtension(int32_t value) {
        (void)value;
        return 0;
    }
    /// Non-zero when the service showed an about box of its own.
    virtual int32_t about(void* owner) {
        (void)owner;
        return 0;
    }
};

inline const char* const* LmFileAnalyzer::extensions() const {
    static const char* const kNone[] = {nullptr};
    return kNone;
}

/// The texts of the protocol.
inline constexpr char kLmFileService[] = "LM Image File Service";
inline constexpr char kLmCodecService[] = "LM Image Codec Service";
inline constexpr char kLmFileReader[] = "LM Image File Reader";
inline constexpr char kLmFileWriter[] = "LM Image File Writer";
inline constexpr char kLmFileReaderWriter[] = "LM Image File Reader/Writer";
inline constexpr char kLmDecoderKind[] = "LM Image Decoder";
inline constexpr char kLmEncoderKind[] = "LM Image Encoder";
inline constexpr char kLmCodecKind[] = "LM Image Codec";

/// The exports of a module.
using LmModuleIdentify = const char* (*)(int32_t which);
using LmNewFileAnalyzer = LmFileAnalyzer* (*)();
inline constexpr char kLmModuleIdentifySymbol[] = "moduleIdentify";
inline constexpr char kLmNewFileAnalyzerSymbol[] = "newLmFileAnalyzer";
inline constexpr char kLmNewCodecInterfaceSymbol[] = "newLmCodecInterface";
