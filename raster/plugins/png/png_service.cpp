// Portable network graphics, through libpng. Pages are read row by row from the top, decoding
// again from the start when an earlier row is asked for; interlaced pages are decoded whole.

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

#include "raster/plugins/support/file_service_exports.h"
#include "raster/plugins/support/plugin_analyzer.h"

namespace {

using lmplugin::PageInfo;

constexpr size_t kSignatureBytes = 8;
constexpr int kPaletteEntries = 256;

const char* const kExtensions[] = {".png", nullptr};
const char* const kCompressions[] = {"DEFLATE", nullptr};

const lmplugin::FormatFacts kFacts{
    .formatName = "PNG",
    .description = "Portable network graphics",
    .extensions = kExtensions,
    .compressions = kCompressions,
};

// libpng's source of bytes. A short read does not return to libpng: png_error ends in keepError,
// which jumps to the latest setjmp. Lengths beyond int32_t are refused because the file interface
// counts in that type.
void readFromAccess(png_structp png, png_bytep data, size_t length) {
    auto* file = static_cast<LmFileAccess*>(png_get_io_ptr(png));
    if (length > INT32_MAX ||
        file->read(data, static_cast<int32_t>(length)) != static_cast<int32_t>(length)) {
        png_error(png, "file cut short");
    }
}

// The writing counterpart of readFromAccess: anything less than a full write ends the libpng call
// by a jump.
void writeToAccess(png_structp png, png_bytep data, size_t length) {
    auto* file = static_cast<LmFileAccess*>(png_get_io_ptr(png));
    if (length > INT32_MAX ||
        file->write(data, static_cast<int32_t>(length)) != static_cast<int32_t>(length)) {
        png_error(png, "file refused");
    }
}

// Does nothing, but has to be given: without a flush function libpng falls back on its own, which
// treats the I/O pointer as a C FILE.
void flushAccess(png_structp) {}

/// Keeps libpng's message, then leaves through the jump buffer.
void keepError(png_structp png, png_const_charp message) {
    // The string is the one passed as error pointer when the struct was made, the channel's
    // m_error. It is assigned before the jump because libpng expects this function never to
    // return.
    auto* kept = static_cast<std::string*>(png_get_error_ptr(png));
    if (kept) *kept = message ? message : "PNG error";
    png_longjmp(png, 1);
}

// Decoding goes on after a warning. Passing this function also keeps libpng from printing the
// warning itself.
void ignoreWarning(png_structp, png_const_charp) {}

/// One decoding pass over the file. Every libpng call sits in a function that holds no object
/// with a destructor, so that a jump out of libpng leaves nothing behind.
class PngDecoder {
public:
    // Both references are kept, so the file and the error string must outlive the decoder.
    PngDecoder(LmFileAccess& file, std::string& error) : m_file(file), m_error(error) {}
    // libpng accepts null pointers here, so this also serves when start stopped half way.
    ~PngDecoder() { png_destroy_read_struct(&m_png, &m_info, nullptr); }

    /// Reads the header and sets up the transformations; fills the page.
    bool start(PageInfo& page, bool& interlaced) {
        // The channel makes a new decoder on the same file to go back to the top, so the position
        // is wherever the last pass left it.
        m_file.seek(0, kLmSeekStart);
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &m_error, keepError, ignoreWarning);
        if (!m_png) return false;
        m_info = png_create_info_struct(m_png);
        if (!m_info) return false;
        // From here on an error in libpng comes back to this line with a nonzero value. Every
        // method that calls the decoder sets its own jump point, since one set in a function that
        // has returned must not be jumped to.
        if (setjmp(png_jmpbuf(m_png))) return false;
        png_set_read_fn(m_png, &m_file, readFromAccess);
        // Makes png_read_info fail on larger sides, before any row memory is planned.
        png_set_user_limits(m_png, lmplugin::kMostSide, lmplugin::kMostSide);
        png_read_info(m_png, m_info);
        // Asks for the transformations as well as filling the page, so it has to stand after
        // png_read_info, which supplies the facts, and before png_read_update_info, which fixes
        // the row layout.
        describe(page);
        interlaced = png_get_interlace_type(m_png, m_info) != PNG_INTERLACE_NONE;
        // png_read_image needs this turned on before the update below. The number of passes it
        // returns is not needed, as that call runs them itself.
        if (interlaced) png_set_interlace_handling(m_png);
        png_read_update_info(m_png, m_info);
        return true;
    }

    // Decodes the next row in file order. `row` must have room for a full stored row; the channel
    // checks that beforehand.
    bool readRow(uint8_t* row) {
        if (setjmp(png_jmpbuf(m_png))) return false;
        png_read_row(m_png, row, nullptr);
        return true;
    }

    // Needs one pointer for every row of the page. The vector belongs to the caller, so a jump
    // passes over no destructor.
    bool readWhole(std::vector<uint8_t*>& rows) {
        if (setjmp(png_jmpbuf(m_png))) return false;
        png_read_image(m_png, rows.data());
        return true;
    }

private:
    // Chooses among three page forms. Palette and gray files keep their form only without
    // transparency; with it, and for all other colour types, the page becomes 8-bit RGB or RGBA.
    void describe(PageInfo& page) {
        const png_uint_32 width = png_get_image_width(m_png, m_info);
        const png_uint_32 height = png_get_image_height(m_png, m_info);
        const int depth = png_get_bit_depth(m_png, m_info);
        const int type = png_get_color_type(m_png, m_info);
        const bool transparent = png_get_valid(m_png, m_info, PNG_INFO_tRNS) != 0;
        page.width = static_cast<int32_t>(width);
        page.height = static_cast<int32_t>(height);
        // Samples of 16 bits lose their low byte, which is why describeGray reports 8 for a depth
        // of 16.
        if (depth == 16) png_set_strip_16(m_png);
        if (type == PNG_COLOR_TYPE_PALETTE && !transparent) {
            describePalette(page, depth);
        } else if (type == PNG_COLOR_TYPE_GRAY && !transparent) {
            describeGray(page, depth);
        } else {
            describeColour(page, type, transparent);
        }
        double xResolution = 0;
        const png_uint_32 xPixelsPerMetre = png_get_x_pixels_per_meter(m_png, m_info);
        const png_uint_32 yPixelsPerMetre = png_get_y_pixels_per_meter(m_png, m_info);
        if (xPixelsPerMetre > 0 && yPixelsPerMetre > 0) {
            constexpr double kCentimetresPerMetre = 100;
            // PNG counts pixels per metre: 2835 becomes 28.35 per centimetre. libpng gives 0 when
            // the file has no resolution or names no unit, and the page then has none.
            xResolution = xPixelsPerMetre / kCentimetresPerMetre;
            page.hasResolution = true;
            page.resolutionUnit = kLmResolutionCentimetres;
            page.xResolution = xResolution;
            page.yResolution = yPixelsPerMetre / kCentimetresPerMetre;
        }
    }

    void describePalette(PageInfo& page, int depth) {
        png_colorp colours = nullptr;
        int count = 0;
        png_get_PLTE(m_png, m_info, &colours, &count);
        if (depth != 1 && depth != 4 && depth != 8) {
            // Palette indexes of 2 bits are spread to one byte each with their values unchanged, 0
            // to 3, so they still point at the right entries of what is now a 256-entry map.
            png_set_packing(m_png);
            depth = 8;
        }
        page.bitsPerSample = depth;
        page.samples = 1;
        page.photometric = kLmPhotometricPalette;
        const int entries = 1 << depth;
        // Sized by depth, not by the file's count, so each possible index has an entry; those the
        // file leaves out are black.
        page.colourMap.assign(static_cast<size_t>(entries) * 3, 0);
        for (int entry = 0; entry < count && entry < entries && entry < kPaletteEntries; ++entry) {
            page.colourMap[entry * 3] = colours[entry].red;
            page.colourMap[entry * 3 + 1] = colours[entry].green;
            page.colourMap[entry * 3 + 2] = colours[entry].blue;
        }
    }

    void describeGray(PageInfo& page, int depth) {
        if (depth == 2) {
            // Unlike the packing of palette indexes, this rescales the values: 0, 1, 2, 3 become
            // 0, 85, 170, 255, so that white stays white at 8 bits. Depths 1 and 4 are kept as
            // they are.
            png_set_expand_gray_1_2_4_to_8(m_png);
            depth = 8;
        }
        page.bitsPerSample = depth == 16 ? 8 : depth;
        page.samples = 1;
        page.photometric = kLmBlackIsZero;
    }

    // Asks libpng to bring whatever is left to 8-bit colour. Gray is widened first and then
    // repeated into three samples.
    void describeColour(PageInfo& page, int type, bool transparent) {
        if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(m_png);
        if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) {
            png_set_expand_gray_1_2_4_to_8(m_png);
            png_set_gray_to_rgb(m_png);
        }
        if (transparent) png_set_tRNS_to_alpha(m_png);
        // Alpha comes either from a transparency chunk or from the colour type itself; the fourth
        // sample must be counted in both cases, or rows would be longer than storedRowBytes says.
        const bool alpha = transparent || (type & PNG_COLOR_MASK_ALPHA) != 0;
        page.bitsPerSample = 8;
        page.samples = alpha ? 4 : 3;
        page.photometric = kLmPhotometricRgb;
    }

    LmFileAccess& m_file;
    std::string& m_error;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

// Serves rows from one running decoder, with m_nextRow as its position. Interlaced pages are the
// exception: they are decoded in begin and copied from m_whole.
class PngReadChannel final : public lmplugin::PageChannel {
public:
    using PageChannel::PageChannel;

    int32_t begin(int32_t) override {
        // The message can be empty when libpng's structs could not be made, as no error handler
        // need have run.
        if (!restart()) return fail(m_error.empty() ? "not a PNG file" : m_error.c_str());
        m_page.compression = "DEFLATE";
        // Has to come before decodeWhole, which allocates the page at the size the header claims.
        if (!lmplugin::isPlausible(m_page, m_file->size(), lmplugin::kMostExpansion)) {
            return fail("PNG size damaged");
        }
        return m_interlaced ? decodeWhole() : 1;
    }

    int32_t readRow(int32_t row, uint8_t* buffer, int32_t capacity) override {
        const int64_t bytes = lmplugin::storedRowBytes(m_page);
        if (row < 0 || row >= m_page.height || bytes > capacity) return 0;
        if (m_interlaced) {
            std::memcpy(buffer, m_whole.data() + row * bytes, static_cast<size_t>(bytes));
            return 1;
        }
        // The decoder only goes forwards. After row 10 m_nextRow is 11, so asking for row 3, or
        // for 10 again, starts over from the top. Reading downwards costs one pass in all; reading
        // upwards costs a new pass for each row.
        if (row < m_nextRow && !restart()) return 0;
        while (m_nextRow <= row) {
            // Rows on the way are decoded into the caller's buffer too, each overwriting the last,
            // so the wanted one is what remains.
            if (!m_decoder->readRow(buffer)) return fail(m_error.c_str());
            ++m_nextRow;
        }
        return 1;
    }

private:
    // Begins a new pass: a fresh decoder seeks to the start and reads the header again, and
    // m_nextRow goes back to 0 with it.
    bool restart() {
        m_decoder = std::make_unique<PngDecoder>(*m_file, m_error);
        m_nextRow = 0;
        PageInfo page;
        if (!m_decoder->start(page, m_interlaced)) return false;
        // Copied field by field, and only after success, so that the compression name set in begin
        // outlasts a restart.
        m_page.width = page.width;
        m_page.height = page.height;
        m_page.bitsPerSample = page.bitsPerSample;
        m_page.samples = page.samples;
        m_page.photometric = page.photometric;
        m_page.colourMap = page.colourMap;
        m_page.hasResolution = page.hasResolution;
        m_page.resolutionUnit = page.resolutionUnit;
        m_page.xResolution = page.xResolution;
        m_page.yResolution = page.yResolution;
        return true;
    }

    // In an interlaced file later passes fill in pixels of earlier rows, so no row can be handed
    // out until the last pass is done. The row pointers lead into m_whole, which must not be
    // resized while libpng uses them.
    int32_t decodeWhole() {
        const int64_t bytes = lmplugin::storedRowBytes(m_page);
        m_whole.assign(static_cast<size_t>(bytes * m_page.height), 0);
        std::vector<uint8_t*> rows;
        for (int32_t row = 0; row < m_page.height; ++row)
            rows.push_back(m_whole.data() + row * bytes);
        return m_decoder->readWhole(rows) ? 1 : fail(m_error.c_str());
    }

    std::unique_ptr<PngDecoder> m_decoder;
    bool m_interlaced = false;
    int32_t m_nextRow = 0;
    std::vector<uint8_t> m_whole;
};

// begin makes the libpng structs, row 0 sends out the header, and end closes the file. The tags
// must be in place before row 0, as the header is built from them.
class PngWriteChannel final : public lmplugin::WriterChannel {
public:
    explicit PngWriteChannel(LmFileAccess* file) : WriterChannel(file, kCompressions) {}
    ~PngWriteChannel() override { png_destroy_write_struct(&m_png, &m_info); }

    int32_t begin(int32_t) override {
        m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &m_error, keepError, ignoreWarning);
        if (m_png) m_info = png_create_info_struct(m_png);
        return m_png && m_info ? 1 : fail("PNG writer not made");
    }

    int32_t writeRow(int32_t row, const uint8_t* data, int32_t count) override {
        if (!m_png || count < lmplugin::storedRowBytes(m_page)) return 0;
        if (row == 0 && !writeHeader()) return 0;
        // The copy is a member and is made before the jump point is set, so a jump out of
        // png_write_row skips no destructor.
        m_row.assign(data, data + count);
        if (setjmp(png_jmpbuf(m_png))) return 0;
        png_write_row(m_png, m_row.data());
        // Serves end as the count of rows, which holds when rows come in order from 0.
        m_rowsWritten = row + 1;
        return 1;
    }

    // Closes the file once, and only if the header went out.
    void end() override {
        if (!m_png || !m_headerWritten || m_ended) return;
        m_ended = true;
        // There is no result to return, so an error here shows only in the message keepError
        // stores.
        if (setjmp(png_jmpbuf(m_png))) return;
        // A page with too few rows gets no closing chunk.
        if (m_rowsWritten == m_page.height) png_write_end(m_png, m_info);
    }

protected:
    // Looks at one value at a time. Pairs that PNG does not allow, such as 4 bits with three
    // samples, are refused by png_set_IHDR, which makes the first writeRow return 0.
    bool accepts(int32_t code, int32_t value) const override {
        switch (code) {
            case kLmTagBitsPerSample:
                return value == 1 || value == 4 || value == 8;
            case kLmTagSamplesPerPixel:
                return value == 1 || value == 3 || value == 4;
            default:
                return value >= kLmWhiteIsZero && value <= kLmPhotometricPalette;
        }
    }

private:
    int colourType() const {
        // The photometric value is asked first, so a palette page is written as one whatever its
        // sample count.
        if (m_page.photometric == kLmPhotometricPalette) return PNG_COLOR_TYPE_PALETTE;
        if (m_page.samples == 4) return PNG_COLOR_TYPE_RGB_ALPHA;
        if (m_page.samples == 3) return PNG_COLOR_TYPE_RGB;
        return PNG_COLOR_TYPE_GRAY;
    }

    bool writeHeader() {
        if (setjmp(png_jmpbuf(m_png))) return false;
        png_set_write_fn(m_png, m_file, writeToAccess, flushAccess);
        png_set_IHDR(m_png, m_info, static_cast<png_uint_32>(m_page.width),
                     static_cast<png_uint_32>(m_page.height), m_page.bitsPerSample, colourType(),
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (colourType() == PNG_COLOR_TYPE_PALETTE) {
            const int entries = 1 << m_page.bitsPerSample;
            png_color colours[kPaletteEntries] = {};
            for (int entry = 0; entry < entries; ++entry) {
                // A map shorter than the depth calls for is used as far as whole entries go; the
                // rest stay black from the initialiser.
                if (m_page.colourMap.size() < static_cast<size_t>(entry + 1) * 3) break;
                colours[entry] = {m_page.colourMap[entry * 3], m_page.colourMap[entry * 3 + 1],
                                  m_page.colourMap[entry * 3 + 2]};
            }
            png_set_PLTE(m_png, m_info, colours, entries);
        }
        png_write_info(m_png, m_info);
        // PNG gray has black at zero: rows that keep white there are turned over.
        if (m_page.photometric == kLmWhiteIsZero) png_set_invert_mono(m_png);
        // Reached only when no libpng call above jumped out, so after a failed header end leaves
        // the file alone.
        m_headerWritten = true;
        return true;
    }

    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    bool m_headerWritten = false;
    bool m_ended = false;
    int32_t m_rowsWritten = 0;
    std::vector<uint8_t> m_row;
};

class PngAnalyzer final : public lmplugin::PluginAnalyzer {
public:
    PngAnalyzer() : PluginAnalyzer(kFacts) {}

    // A match of all eight signature bytes is strong evidence, hence the higher answer.
    // png_sig_cmp returns 0 when they agree.
    int32_t probe(LmFileAccess* file, const char*) override {
        uint8_t signature[kSignatureBytes] = {};
        if (file->read(signature, kSignatureBytes) != static_cast<int32_t>(kSignatureBytes)) {
            return 0;
        }
        constexpr int32_t kCertain = 2;
        return png_sig_cmp(signature, 0, kSignatureBytes) == 0 ? kCertain : 0;
    }

    LmFileChannel* newReadChannel(LmFileAccess* file) override { return new PngReadChannel(file); }
    LmFileChannel* newWriteChannel(LmFileAccess* file) override {
        return new PngWriteChannel(file);
    }
};

}  // namespace

LM_FILE_SERVICE(PngAnalyzer, "PNG file service")
