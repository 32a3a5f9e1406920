// JPEG files of the JFIF kind, through libjpeg: gray and colour. Pages are read row by row from
// the top, decoding again from the start when an earlier row is asked for.

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>

#include "raster/plugins/support/file_service_exports.h"
#include "raster/plugins/support/plugin_analyzer.h"

namespace {

using lmplugin::PageInfo;

// Connects libjpeg to the library's file access through custom source, destination and error
// managers, and offers pages as rows of 8-bit gray or RGB samples. Reading goes through a decoder
// object that moves only forward; the read channel replaces it to go back. Writing starts the
// compressor at row 0, feeds it one row at a time and completes the file in end. A libjpeg error
// leaves through a long jump, so each method that calls into the codec's work first sets its own
// jump target.
constexpr size_t kInputBytes = 16384;
constexpr int kQuality = 90;
constexpr uint8_t kMarkerStart = 0xFF;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kDensityDotsPerInch = 1;
constexpr uint8_t kDensityDotsPerCentimetre = 2;

const char* const kExtensions[] = {".jpg", ".jpeg", ".jfif", ".jpe", nullptr};
const char* const kCompressions[] = {"JPEG", nullptr};

const lmplugin::FormatFacts kFacts{
    .formatName = "JFIF",
    .description = "JPEG files in the JPEG file interchange format",
    .extensions = kExtensions,
    .compressions = kCompressions,
};

/// libjpeg's error manager, which keeps the message and jumps back to the caller.
struct JumpingErrors {
    // The manager has to stay the first member: libjpeg holds a pointer to it, and jumpOnError
    // casts that pointer back to the whole struct.
    jpeg_error_mgr manager;
    jmp_buf jump;
    std::string* message;
};

void jumpOnError(j_common_ptr codec) {
    auto* errors = reinterpret_cast<JumpingErrors*>(codec->err);
    char text[JMSG_LENGTH_MAX] = {};
    (*codec->err->format_message)(codec, text);
    // The text is copied out before the jump, since nothing after longjmp runs here. The string
    // belongs to the channel and outlives the codec's call.
    if (errors->message) *errors->message = text;
    // libjpeg requires that its error handler doesn't return. The jump lands in the setjmp of the
    // method now running, which then reports failure.
    longjmp(errors->jump, 1);
}

// Replaces libjpeg's handler for warnings and trace messages, so they are neither printed nor
// treated as errors.
void ignoreMessage(j_common_ptr, int) {}

/// The source manager over a file access.
struct AccessSource {
    // First member for the same reason as in the error struct: fillInput and skipInput cast the
    // codec's source pointer back to this type.
    jpeg_source_mgr manager;
    LmFileAccess* file;
    JOCTET buffer[kInputBytes];
};

void initSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr codec) {
    auto* source = reinterpret_cast<AccessSource*>(codec->src);
    const int32_t read = source->file->read(source->buffer, static_cast<int32_t>(kInputBytes));
    // A failed read is handled like the end of the file. A truncated image therefore ends with the
    // marker instead of making libjpeg wait for more data.
    if (read <= 0) {
        // The end of the file: an end marker, as the recommendation lets a decoder do.
        source->buffer[0] = kMarkerStart;
        source->buffer[1] = JPEG_EOI;
        source->manager.bytes_in_buffer = 2;
    } else {
        source->manager.bytes_in_buffer = static_cast<size_t>(read);
    }
    source->manager.next_input_byte = source->buffer;
    // TRUE says that data is available; FALSE would ask libjpeg to suspend, which the callers here
    // don't handle.
    return TRUE;
}

void skipInput(j_decompress_ptr codec, long count) {
    auto* source = reinterpret_cast<AccessSource*>(codec->src);
    // A skip may reach past the buffer. With 5,000 bytes buffered and 20,000 to skip, 15,000
    // remain after the first round; a full refill of 16,384 then leaves 1,384 unread. Past the end
    // of the file each refill supplies the two marker bytes, so the loop still finishes.
    while (count > static_cast<long>(source->manager.bytes_in_buffer)) {
        count -= static_cast<long>(source->manager.bytes_in_buffer);
        fillInput(codec);
    }
    source->manager.next_input_byte += count;
    source->manager.bytes_in_buffer -= static_cast<size_t>(count);
}

void termSource(j_decompress_ptr) {}

/// One decoding pass. libjpeg calls sit in functions that hold no object with a destructor.
class JpegDecoder {
public:
    JpegDecoder(LmFileAccess& file, std::string& error) {
        m_errors.message = &error;
        m_source.file = &file;
        // Every pass begins at the first byte, wherever probing or an earlier pass left the file.
        file.seek(0, kLmSeekStart);
    }

    ~JpegDecoder() {
        // Needed only once the codec was created; a pass that failed before that has nothing to
        // release.
        if (m_made) jpeg_destroy_decompress(&m_codec);
    }

    bool start(PageInfo& page) {
        // The error manager has to be in place before the codec is created, because creation
        // itself can report an error. The handlers are replaced after jpeg_std_error, which fills
        // in the defaults.
        m_codec.err = jpeg_std_error(&m_errors.manager);
        m_errors.manager.error_exit = jumpOnError;
        m_errors.manager.emit_message = ignoreMessage;
        if (setjmp(m_errors.jump)) return false;
        jpeg_create_decompress(&m_codec);
        m_made = true;
        // Set after creation, which clears the codec's struct. The buffer starts with zero bytes
        // available, so libjpeg's first read calls fillInput.
        m_source.manager = {nullptr,   0, initSource, fillInput, skipInput, jpeg_resync_to_restart,
                            termSource};
        m_codec.src = &m_source.manager;
        jpeg_read_header(&m_codec, TRUE);
        const bool gray = m_codec.jpeg_color_space == JCS_GRAYSCALE;
        // Colour needs three components, which libjpeg converts to RGB. Other counts, such as
        // four, are refused without a libjpeg message, so begin falls back on its own text.
        if (!gray && m_codec.num_components != 3) return false;
        m_codec.out_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
        page.width = static_cast<int32_t>(m_codec.image_width);
        page.height = static_cast<int32_t>(m_codec.image_height);
        page.bitsPerSample = 8;
        page.samples = gray ? 1 : 3;
        page.photometric = gray ? kLmBlackIsZero : kLmPhotometricRgb;
        describeDensity(page);
        // Checked before decompression starts, as that is where libjpeg allocates its working
        // memory for the image size.
        if (page.width > lmplugin::kMostSide || page.height > lmplugin::kMostSide) return false;
        jpeg_start_decompress(&m_codec);
        return true;
    }

    bool readRow(uint8_t* row) {
        // The target set in start is no longer valid once start has returned, so each row needs a
        // new one.
        if (setjmp(m_errors.jump)) return false;
        JSAMPROW rows[1] = {row};
        return jpeg_read_scanlines(&m_codec, rows, 1) == 1;
    }

private:
    void describeDensity(PageInfo& page) const {
        if (m_codec.X_density == 0 || m_codec.Y_density == 0) return;
        // With another unit the two densities give only the shape of a pixel, not a size, so no
        // resolution is reported.
        if (m_codec.density_unit != kDensityDotsPerInch &&
            m_codec.density_unit != kDensityDotsPerCentimetre) {
            return;
        }
        page.hasResolution = true;
        page.xResolution = m_codec.X_density;
        page.yResolution = m_codec.Y_density;
        page.resolutionUnit =
            m_codec.density_unit == kDensityDotsPerCentimetre ? kLmResolutionCentimetres : 2;
    }

    // The codec keeps raw pointers to the error and source structs beside it, so this object must
    // stay at one address. The channel holds it through a unique_ptr for its whole life.
    jpeg_decompress_struct m_codec{};
    JumpingErrors m_errors{};
    AccessSource m_source{};
    bool m_made = false;
};

class JpegReadChannel final : public lmplugin::PageChannel {
public:
    using PageChannel::PageChannel;

    int32_t begin(int32_t) override {
        // An empty message means that the file was refused by a check in start, not by libjpeg.
        if (!restart()) return fail(m_error.empty() ? "not a JPEG file" : m_error.c_str());
        m_page.compression = "JPEG";
        if (!lmplugin::isPlausible(m_page, m_file->size(), lmplugin::kMostExpansion)) {
            return fail("JPEG size damaged");
        }
        return 1;
    }

    int32_t readRow(int32_t row, uint8_t* buffer, int32_t capacity) override {
        if (row < 0 || row >= m_page.height || lmplugin::storedRowBytes(m_page) > capacity) {
            return 0;
        }
        // After row 9 the next row is 10. Asking for row 4 starts a new pass and decodes rows 0 to
        // 4, and asking for row 9 again also starts over. Reading in ascending order needs a
        // single pass.
        if (row < m_nextRow && !restart()) return 0;
        while (m_nextRow <= row) {
            // Skipped rows are decoded into the same buffer and overwritten, so it ends up holding
            // the requested row. The capacity check above covers them all, as rows have equal
            // length.
            if (!m_decoder->readRow(buffer)) return fail(m_error.c_str());
            ++m_nextRow;
        }
        return 1;
    }

private:
    bool restart() {
        m_decoder = std::make_unique<JpegDecoder>(*m_file, m_error);
        m_nextRow = 0;
        PageInfo page;
        if (!m_decoder->start(page)) return false;
        // The new description comes from the file alone, so the compression name that begin added
        // has to be carried over. On the first pass it isn't set yet.
        page.compression = m_page.compression;
        m_page = page;
        return true;
    }

    std::unique_ptr<JpegDecoder> m_decoder;
    int32_t m_nextRow = 0;
};

/// The destination manager over a file access.
struct AccessDestination {
    jpeg_destination_mgr manager;
    LmFileAccess* file;
    JOCTET buffer[kInputBytes];
    // Remembers a failed write until writeRow looks at it, because emptyOutput doesn't report it
    // to libjpeg.
    bool failed;
};

void initDestination(j_compress_ptr codec) {
    auto* destination = reinterpret_cast<AccessDestination*>(codec->dest);
    destination->manager.next_output_byte = destination->buffer;
    destination->manager.free_in_buffer = kInputBytes;
}

boolean emptyOutput(j_compress_ptr codec) {
    auto* destination = reinterpret_cast<AccessDestination*>(codec->dest);
    // libjpeg calls this when the buffer is full, and expects all of it to be written whatever the
    // pointer and free count say at that moment.
    if (destination->file->write(destination->buffer, static_cast<int32_t>(kInputBytes)) !=
        static_cast<int32_t>(kInputBytes)) {
        destination->failed = true;
    }
    initDestination(codec);
    return TRUE;
}

void termDestination(j_compress_ptr codec) {
    auto* destination = reinterpret_cast<AccessDestination*>(codec->dest);
    // Only the filled part is left to write: with 16,000 bytes free, 384 go out.
    const auto used = static_cast<int32_t>(kInputBytes - destination->manager.free_in_buffer);
    if (destination->file->write(destination->buffer, used) != used) destination->failed = true;
}

class JpegWriteChannel final : public lmplugin::WriterChannel {
public:
    explicit JpegWriteChannel(LmFileAccess* file) : WriterChannel(file, kCompressions) {
        m_errors.message = &m_error;
        m_destination.file = file;
    }

    ~JpegWriteChannel() override {
        if (m_made) jpeg_destroy_compress(&m_codec);
    }

    int32_t begin(int32_t) override { return 1; }

    int32_t writeRow(int32_t row, const uint8_t* data, int32_t count) override {
        if (count < lmplugin::storedRowBytes(m_page)) return 0;
        // Row 0 starts the compressor, so the page's size and samples have to be final by then,
        // and rows have to come in order from the top.
        if (row == 0 && !startCompressing()) return 0;
        // libjpeg takes rows through a non-const pointer, so it gets a copy. Copying before setjmp
        // keeps the vector's allocation out of the stretch that a jump can cut short.
        m_row.assign(data, data + count);
        if (setjmp(m_errors.jump)) return 0;
        JSAMPROW rows[1] = {m_row.data()};
        return jpeg_write_scanlines(&m_codec, rows, 1) == 1 && !m_destination.failed ? 1 : 0;
    }

    void end() override {
        if (!m_started || m_ended) return;
        m_ended = true;
        if (setjmp(m_errors.jump)) return;
        // Finishing with rows missing is an error in libjpeg, so an incomplete page is left as it
        // is and the destructor releases the codec. Finishing also flushes the last bytes through
        // termDestination.
        if (m_codec.next_scanline == m_codec.image_height) jpeg_finish_compress(&m_codec);
    }

protected:
    bool accepts(int32_t code, int32_t value) const override {
        switch (code) {
            case kLmTagBitsPerSample:
                return value == 8;
            case kLmTagSamplesPerPixel:
                return value == 1 || value == 3;
            default:
                return value == kLmBlackIsZero || value == kLmPhotometricRgb;
        }
    }

private:
    bool startCompressing() {
        m_codec.err = jpeg_std_error(&m_errors.manager);
        m_errors.manager.error_exit = jumpOnError;
        m_errors.manager.emit_message = ignoreMessage;
        if (setjmp(m_errors.jump)) return false;
        jpeg_create_compress(&m_codec);
        m_made = true;
        m_destination.manager = {nullptr, 0, initDestination, emptyOutput, termDestination};
        m_codec.dest = &m_destination.manager;
        m_codec.image_width = static_cast<JDIMENSION>(m_page.width);
        m_codec.image_height = static_cast<JDIMENSION>(m_page.height);
        const bool gray = m_page.samples == 1;
        m_codec.input_components = gray ? 1 : 3;
        m_codec.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
        // The defaults depend on the input colour space, so they come after it, and they would
        // overwrite the quality if they came later. TRUE keeps the quantisation tables within the
        // baseline range.
        jpeg_set_defaults(&m_codec);
        jpeg_set_quality(&m_codec, kQuality, TRUE);
        jpeg_start_compress(&m_codec, TRUE);
        m_started = true;
        return true;
    }

    // As in the decoder, the codec points into the structs below it, so the channel must not be
    // moved while compressing.
    jpeg_compress_struct m_codec{};
    JumpingErrors m_errors{};
    AccessDestination m_destination{};
    bool m_made = false;
    bool m_started = false;
    bool m_ended = false;
    std::vector<uint8_t> m_row;
};

class JpegAnalyzer final : public lmplugin::PluginAnalyzer {
public:
    JpegAnalyzer() : PluginAnalyzer(kFacts) {}

    int32_t probe(LmFileAccess* file, const char*) override {
        uint8_t start[3] = {};
        if (file->read(start, sizeof start) != sizeof start) return 0;
        constexpr int32_t kCertain = 2;
        // Tests the start-of-image marker and the first byte of the marker after it, so other JPEG
        // kinds than JFIF match too.
        return start[0] == kMarkerStart && start[1] == kStartOfImage && start[2] == kMarkerStart
                   ? kCertain
                   : 0;
    }

    LmFileChannel* newReadChannel(LmFileAccess* file) override { return new JpegReadChannel(file); }
    LmFileChannel* newWriteChannel(LmFileAccess* file) override {
        return new JpegWriteChannel(file);
    }
};

}  // namespace

LM_FILE_SERVICE(JpegAnalyzer, "JFIF file service")
