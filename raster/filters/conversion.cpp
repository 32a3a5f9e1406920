/*
 * Converts rows between bitonal, palette, gray and RGB images, packed, one byte a pixel,
 * interleaved or planar. newLmfConvert() and lmConvertFilter() first try the cheap answers (the
 * input itself, a new colour space label, a lookup table) and otherwise build an
 * LmConversionFilter. That filter derives a conversion kind from the two colour spaces and makes
 * one stage per output plane. A stage is pulled through nextRow() and fetches its input through
 * the filter's sourceRow(), which keeps the current source rows so that stages moving in step
 * share one pass over the source.
 */
#include "raster/filters/conversion.h"

#include "raster/filters/error_diffusion.h"
#include "raster/filters/lookup_table.h"
#include "raster/filters/pixel_math.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace {

constexpr int32_t bitsPerByte = 8;
constexpr int32_t tableSize = 256;

// A bitonal image can also hold one byte a pixel, so the stages test the bit depth here and not
// the colour space.
bool isPacked(LmPixTyp const& type) {
    return type.bitsPerPixel() == 1;
}

/// The stage of one output plane: its own output row (when it makes one), and a count of the
/// rows it delivered since creation or rewind.
class ConversionStage : public LmRowSource {
public:
    ConversionStage(LmConversionFilter* conversion, int32_t plane)
        : LmRowSource(conversion, plane, conversion->source()), m_conversion(conversion) {}
    ~ConversionStage() override { delete m_output; }

    /// Makes the stage's output row of `bytes` bytes; false when memory runs out.
    bool makeOutput(int32_t bytes) {
        // Stages that only hand on source rows are made without this call; their m_output stays
        // null, so they must not use output().
        m_output = newLmBuffer(bytes, nullptr);
        return m_output != nullptr;
    }
    // Runs after makeOutput(), so an override may already write to output(). On false makeStage()
    // deletes the stage, so whatever an override has allocated by then must be freed by its
    // destructor.
    virtual bool setUp() { return true; }

    LmBuffer const* nextRow() override {
        // convert() reads the source at m_step, so the count goes up only afterwards; raised
        // first, it would skip the first source row.
        LmBuffer const* row = convert();
        ++m_step;
        return row;
    }
    int32_t rowsRemaining() const override { return m_conversion->size().height - m_step; }
    // Once the count is back at 0, the next convert() asks for step 0, and sourceRow() restarts
    // the source if that has already moved on. State that a subclass carries from row to row has
    // to be reset in onRewind().
    void rewind() override {
        m_step = 0;
        onRewind();
        LmRowSource::rewind();
    }

protected:
    // Delivers the row of the current step: either the stage's own output row, which the next call
    // may overwrite, or a row that belongs to the source.
    virtual LmBuffer const* convert() = 0;
    virtual void onRewind() {}

    LmReadContext* source() const { return m_conversion->source(); }
    int32_t width() const { return m_conversion->size().width; }
    bool sourceIsPlanar() const { return source()->planeCount() > 1; }
    int32_t sourceBands() const { return source()->pixTyp().bandCount(); }
    // Null when the source has no row for this plane. Asking again for the same step pulls nothing
    // more from the source, so a stage may fetch several planes, or one plane twice, within one
    // convert().
    uint8_t const* sourceRow(int32_t plane) const {
        LmBuffer const* row = m_conversion->sourceRow(plane, m_step);
        return row != nullptr ? row->rowForReading() : nullptr;
    }
    LmBuffer const* sourceBuffer(int32_t plane) const {
        return m_conversion->sourceRow(plane, m_step);
    }
    uint8_t* output() { return m_output->rowForWriting(); }
    LmBuffer* outputBuffer() { return m_output; }

    int32_t step() const { return m_step; }

    // Shared by the stages of one filter and not deleted here.
    LmConversionFilter* m_conversion;

private:
    LmBuffer* m_output = nullptr;
    int32_t m_step = 0;
};

/// Reads the pixels of a bitonal source: packed bits, or (for an 8-bit source in a two-entry
/// space) one byte a pixel, non-zero being a set bit.
class BitonalReader {
public:
    explicit BitonalReader(LmPixTyp const& sourceType) : m_packed(isPacked(sourceType)) {}

    /// Expands a row into one byte a pixel, `setValue` for set bits and `clearValue` for clear
    /// ones; a packed row goes through a table of eight output bytes per source byte.
    void expand(uint8_t const* row, int32_t width, uint8_t setValue, uint8_t clearValue,
                uint8_t* out) const {
        if (!m_packed) {
            for (int32_t x = 0; x < width; ++x) out[x] = row[x] != 0 ? setValue : clearValue;
            return;
        }
        buildTable(setValue, clearValue);
        // Width 19 gives two whole bytes and a rest of 3: two table entries supply 16 pixels and
        // the third supplies three more. Nothing is written past `width`, and row[wholeBytes] is
        // read only when it still holds pixels.
        const int32_t wholeBytes = width / bitsPerByte;
        for (int32_t i = 0; i < wholeBytes; ++i)
            std::memcpy(out + i * bitsPerByte, m_table[row[i]].data(), bitsPerByte);
        const int32_t rest = width % bitsPerByte;
        if (rest > 0)
            std::memcpy(out + wholeBytes * bitsPerByte, m_table[row[wholeBytes]].data(),
                        static_cast<size_t>(rest));
    }
    bool bit(uint8_t const* row, int32_t x) const {
        return m_packed ? lm::bitAt(row, x) : row[x] != 0;
    }
    bool isPackedSource() const { return m_packed; }

private:
    void buildTable(uint8_t setValue, uint8_t clearValue) const {
        // The table depends on the two values alone. BitExpandStage passes the same pair for every
        // row, so the table is built on its first packed row and then reused.
        if (m_built && m_setValue == setValue && m_clearValue == clearValue) return;
        for (int32_t v = 0; v < tableSize; ++v) {
            for (int32_t j = 0; j < bitsPerByte; ++j) {
                // The top bit is the leftmost pixel: v = 0xA0 (binary 10100000) gives set, clear,
                // set and then five clear values.
                const bool set = ((v >> (bitsPerByte - 1 - j)) & 1) != 0;
                m_table[static_cast<size_t>(v)][static_cast<size_t>(j)] =
                    set ? setValue : clearValue;
            }
        }
        m_built = true;
        m_setValue = setValue;
        m_clearValue = clearValue;
    }

    bool m_packed;
    // expand() is const yet may fill the table, so one reader must not be used by two threads at
    // once without a lock.
    mutable bool m_built = false;
    mutable uint8_t m_setValue = 0;
    mutable uint8_t m_clearValue = 0;
    mutable std::array<std::array<uint8_t, bitsPerByte>, tableSize> m_table{};
};

/// Kind 1: complements the bits (a bitonal index 1 is white, a set bit black).
class BitonalToBitonalStage : public ConversionStage {
public:
    BitonalToBitonalStage(LmConversionFilter* conversion, int32_t plane)
        : ConversionStage(conversion, plane), m_reader(conversion->source()->pixTyp()) {}

protected:
    LmBuffer const* convert() override {
        uint8_t const* row = sourceRow(0);
        uint8_t* out = output();
        // With both sides packed, whole bytes are inverted: width 10 takes (10 + 7) / 8 = 2 bytes,
        // and the six unused bits of the second byte are inverted along with the rest.
        if (m_reader.isPackedSource() && isPacked(m_conversion->pixTyp())) {
            const int32_t bytes = (width() + bitsPerByte - 1) / bitsPerByte;
            for (int32_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(~row[i]);
            return outputBuffer();
        }
        // At least one side has a byte a pixel here, so the pixels go one by one. In a byte source
        // any non-zero value counts as set: 7 comes out as 0, and 0 comes out as 1.
        const bool packedOut = isPacked(m_conversion->pixTyp());
        for (int32_t x = 0; x < width(); ++x) {
            const bool complemented = !m_reader.bit(row, x);
            if (packedOut)
                lm::setBit(out, x, complemented);
            else
                out[x] = complemented ? 1 : 0;
        }
        return outputBuffer();
    }

private:
    BitonalReader m_reader;
};

/// Kinds 2 and 3, and the planes of kind 4 in planar output: one byte a pixel.
class BitExpandStage : public ConversionStage {
public:
    BitExpandStage(LmConversionFilter* conversion, int32_t plane, uint8_t setValue,
                   uint8_t clearValue)
        : ConversionStage(conversion, plane),
          m_reader(conversion->source()->pixTyp()),
          m_setValue(setValue),
          m_clearValue(clearValue) {}

protected:
    LmBuffer const* convert() override {
        m_reader.expand(sourceRow(0), width(), m_setValue, m_clearValue, output());
        return outputBuffer();
    }

private:
    BitonalReader m_reader;
    // makeStage() gives the pair its meaning: lm::black and lm::white for gray values, 1 and 0 for
    // indices.
    uint8_t m_setValue;
    uint8_t m_clearValue;
};

/// Kind 4 interleaved: each bit becomes (gray, gray, gray, 255).
class BitonalToRgbStage : public ConversionStage {
public:
    BitonalToRgbStage(LmConversionFilter* conversion, int32_t plane)
        : ConversionStage(conversion, plane), m_reader(conversion->source()->pixTyp()) {}

protected:
    LmBuffer const* convert() override {
        uint8_t const* row = sourceRow(0);
        uint8_t* out = output();
        for (int32_t x = 0; x < width(); ++x) {
            // The same pairing that makeStage() gives BitExpandStage for planar RGB, so both
            // layouts show a set bit as black; change the two together.
            const uint8_t gray = m_reader.bit(row, x) ? lm::black : lm::white;
            uint8_t* pixel = out + x * lm::bytesPerWidePixel;
            pixel[lm::redByte] = gray;
            pixel[lm::greenByte] = gray;
            pixel[lm::blueByte] = gray;
            pixel[lm::alphaByte] = lm::opaque;
        }
        return outputBuffer();
    }

private:
    BitonalReader m_reader;
};

/// A plane of one value: the alpha plane of planar RGB made from a source without one.
class ConstantPlaneStage : public ConversionStage {
public:
    ConstantPlaneStage(LmConversionFilter* conversion, int32_t plane, uint8_t value)
        : ConversionStage(conversion, plane), m_value(value) {}
    bool setUp() override {
        // Filled once, padding included; convert() then returns this same row at each step without
        // writing to it again.
        std::memset(output(), m_value, static_cast<size_t>(outputBuffer()->bytesPerRow()));
        return true;
    }

protected:
    LmBuffer const* convert() override {
        // The source is still pulled once a step, so that every plane stays on the same row.
        sourceBuffer(0);
        return outputBuffer();
    }

private:
    uint8_t m_value;
};

/// Hands on one plane of the source unchanged: no copy is made.
class PassPlaneStage : public ConversionStage {
public:
    PassPlaneStage(LmConversionFilter* conversion, int32_t plane, int32_t sourcePlane)
        : ConversionStage(conversion, plane), m_sourcePlane(sourcePlane) {}

protected:
    // The returned buffer is the source's own, so its contents last only until the source is
    // pulled for its next row.
    LmBuffer const* convert() override { return sourceBuffer(m_sourcePlane); }

private:
    int32_t m_sourcePlane;
};

/// Makes the gray of every pixel of a gray, palette or RGB source, keeping a reserved gray for
/// transparent pixels when a key is given.
class GrayReader {
public:
    GrayReader(LmReadContext* source, LmPixel const& key) : m_source(source) {
        // A key of type Invalid means that there is no key; transparent pixels then get their
        // ordinary gray.
        m_hasKey = key.type.index() != LmPixTyp::Invalid;
        m_key = static_cast<uint8_t>(key.value[0]);
        buildPaletteTable();
    }

    /// The grays of step `step`'s rows into `out` (or the source row itself for a gray source).
    uint8_t const* grays(LmConversionFilter* conversion, int32_t step, int32_t width,
                         uint8_t* out) const {
        const CsKind kind = m_source->colorSpace().kind();
        if (kind == kCsGray) return rowOf(conversion, 0, step);
        if (kind == kCsPalette || kind == kCsBitonal) {
            uint8_t const* row = rowOf(conversion, 0, step);
            // The table was filled in the constructor from the palette as it was then, which
            // leaves one lookup a pixel here. A later change of the source's palette would not
            // reach it.
            for (int32_t x = 0; x < width; ++x) out[x] = m_paletteGray[row[x]];
            return out;
        }
        if (m_source->planeCount() > 1)
            planarRgbGrays(conversion, step, width, out);
        else
            interleavedRgbGrays(rowOf(conversion, 0, step), width, out);
        return out;
    }

private:
    static uint8_t const* rowOf(LmConversionFilter* conversion, int32_t plane, int32_t step) {
        LmBuffer const* row = conversion->sourceRow(plane, step);
        return row->rowForReading();
    }

    void interleavedRgbGrays(uint8_t const* row, int32_t width, uint8_t* out) const {
        // A three-band source has no alpha to test, so the key has no effect on it and the fourth
        // byte of its pixels is not read.
        const bool keyed = m_hasKey && m_source->pixTyp().bandCount() == 4;
        for (int32_t x = 0; x < width; ++x) {
            uint8_t const* pixel = row + x * lm::bytesPerWidePixel;
            const uint8_t gray =
                lm::grayFixed(pixel[lm::redByte], pixel[lm::greenByte], pixel[lm::blueByte]);
            out[x] = keyed ? lm::keyedGray(gray, pixel[lm::alphaByte], m_key) : gray;
        }
    }

    void planarRgbGrays(LmConversionFilter* conversion, int32_t step, int32_t width,
                        uint8_t* out) const {
        uint8_t const* red = rowOf(conversion, 0, step);
        uint8_t const* green = rowOf(conversion, 1, step);
        uint8_t const* blue = rowOf(conversion, 2, step);
        // Alpha is fetched only when there is a key and a fourth plane; otherwise `alpha` stays
        // null and the loop does not touch it.
        const bool keyed = m_hasKey && m_source->planeCount() > 3;
        uint8_t const* alpha = keyed ? rowOf(conversion, 3, step) : nullptr;
        for (int32_t x = 0; x < width; ++x) {
            // Planar sources go through lm::grayFloat, interleaved pixels and palette entries
            // through lm::grayFixed. Exchanging one for the other may change the output bytes.
            const uint8_t gray = lm::grayFloat(red[x], green[x], blue[x]);
            out[x] = keyed ? lm::keyedGray(gray, alpha[x], m_key) : gray;
        }
    }

    void buildPaletteTable() {
        // Starts as the identity, so an index outside the palette's entries gives its own value as
        // gray, and a source without a palette keeps the table that way.
        for (int32_t i = 0; i < tableSize; ++i)
            m_paletteGray[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        CsSpace const& space = m_source->colorSpace();
        if (!space.isPalette()) return;
        // Clamped to the 256 slots: a first index of 250 with 20 entries fills only 250 to 255.
        // The i given to paletteColor() is the pixel value itself, not an offset from the first
        // entry.
        const int32_t first = std::clamp(space.firstIndex(), 0, tableSize);
        const int32_t end = std::clamp(space.firstIndex() + space.entryCount(), 0, tableSize);
        for (int32_t i = first; i < end; ++i) {
            const CsRgb8 colour = space.paletteColor(i);
            const uint8_t gray = lm::grayFixed(colour.red(), colour.green(), colour.blue());
            m_paletteGray[static_cast<size_t>(i)] =
                m_hasKey ? lm::keyedGray(gray, colour.alpha(), m_key) : gray;
        }
    }

    LmReadContext* m_source;
    bool m_hasKey;
    uint8_t m_key;
    std::array<uint8_t, tableSize> m_paletteGray{};
};

/// Kinds 10 and 14 (and 6): the gray of each pixel.
class GrayStage : public ConversionStage {
public:
    GrayStage(LmConversionFilter* conversion, int32_t plane)
        : ConversionStage(conversion, plane), m_reader(conversion->source(), conversion->key()) {}

protected:
    LmBuffer const* convert() override {
        uint8_t const* grays = m_reader.grays(m_conversion, step(), width(), output());
        // For palette and RGB sources the reader has written into output() already and the
        // pointers match. Only a gray source returns its own row, which must be copied because
        // this stage delivers its own buffer.
        if (grays != output()) std::memcpy(output(), grays, static_cast<size_t>(width()));
        return outputBuffer();
    }

private:
    GrayReader m_reader;
};

/// Kinds 5, 9 and 13: the grays diffused to 1 bit. An 8-bit target in a two-entry space gets one
/// byte a pixel, 1 for a set bit and 0 for a clear one, as 8-bit sources in such a space are read;
/// packed bits would fill only the first eighth of its row.
class BitDiffusionStage : public ConversionStage {
public:
    BitDiffusionStage(LmConversionFilter* conversion, int32_t plane)
        : ConversionStage(conversion, plane),
          m_reader(conversion->source(), lmPixelNull),
          m_bytesOut(!isPacked(conversion->pixTyp())) {}
    // m_grays receives the grays of sources that need converting, and m_bits, one bit a pixel,
    // exists only for a target with one byte a pixel. If a later step fails, the destructor frees
    // what was made before it.
    bool setUp() override {
        m_grays = newLmBuffer(width(), nullptr);
        if (m_grays == nullptr || !m_diffuser.setUp(width())) return false;
        if (!m_bytesOut) return true;
        m_bits = newLmBuffer(static_cast<int32_t>(lmRowBytes(1, width())), nullptr);
        return m_bits != nullptr;
    }
    ~BitDiffusionStage() override {
        delete m_grays;
        delete m_bits;
    }

protected:
    LmBuffer const* convert() override {
        uint8_t const* grays =
            m_reader.grays(m_conversion, step(), width(), m_grays->rowForWriting());
        // A packed target has the layout the diffuser writes, so the bits go straight into the
        // output row.
        if (!m_bytesOut) {
            m_diffuser.diffuseRow(grays, output());
            return outputBuffer();
        }
        // The diffuser produces packed bits, so for a byte target they pass through m_bits and are
        // then spread out, one byte of 0 or 1 for each bit.
        uint8_t* bits = m_bits->rowForWriting();
        m_diffuser.diffuseRow(grays, bits);
        uint8_t* out = output();
        for (int32_t x = 0; x < width(); ++x) out[x] = lm::bitAt(bits, x) ? 1 : 0;
        return outputBuffer();
    }
    // Error diffusion carries state from row to row, so the diffuser has to start over together
    // with the stage; otherwise a second pass could differ from the first.
    void onRewind() override { m_diffuser.rewind(); }

private:
    // Built with lmPixelNull and not with the filter's key, so a key passed to the conversion
    // plays no part in 1-bit output.
    GrayReader m_reader;
    bool m_bytesOut;
    LmBuffer* m_grays = nullptr;
    LmBuffer* m_bits = nullptr;
    LmBitDiffuser m_diffuser;
};

/// Kinds 7, 11 and 15: the channels diffused into the target's colour cube.
class CubeDiffusionStage : public ConversionStage {
public:
    CubeDiffusionStage(LmConversionFilter* conversion, int32_t plane)
        : ConversionStage(conversion, plane) {}
    ~CubeDiffusionStage() override {
        for (LmBuffer* channel : m_channels) delete channel;
    }
    bool setUp() override {
        const CsKind kind = source()->colorSpace().kind();
        // A gray source has one value a pixel to diffuse, other sources up to three. The diffuser
        // settles the actual number, and channelCount() then rules the loops; it must not exceed
        // the three slots of m_channels.
        const int32_t maxChannels = kind == kCsGray ? 1 : 3;
        if (!m_diffuser.setUp(m_conversion->colorSpace(), width(), maxChannels)) return false;
        for (int32_t c = 0; c < m_diffuser.channelCount(); ++c) {
            m_channels[c] = newLmBuffer(width(), nullptr);
            if (m_channels[c] == nullptr) return false;
        }
        return true;
    }

protected:
    LmBuffer const* convert() override {
        uint8_t const* values[3] = {};
        fillChannels(values);
        m_diffuser.diffuseRow(values, output());
        return outputBuffer();
    }
    void onRewind() override { m_diffuser.rewind(); }

private:
    // Leaves one row pointer per channel in `values`. Gray and planar sources already have each
    // channel in a row of its own, so those rows are used directly. Palette and interleaved
    // sources are first split into m_channels, and the last loop points `values` at the result.
    void fillChannels(uint8_t const** values) {
        const int32_t channels = m_diffuser.channelCount();
        CsSpace const& space = source()->colorSpace();
        if (space.kind() == kCsGray) {
            values[0] = sourceRow(0);
            return;
        }
        if (space.isPalette()) {
            uint8_t const* row = sourceRow(0);
            for (int32_t x = 0; x < width(); ++x) {
                const CsRgb8 colour = space.paletteColor(row[x]);
                for (int32_t c = 0; c < channels; ++c)
                    m_channels[c]->rowForWriting()[x] = colour.channel(c);
            }
        } else if (sourceIsPlanar()) {
            for (int32_t c = 0; c < channels; ++c) values[c] = sourceRow(c);
            return;
        } else {
            uint8_t const* row = sourceRow(0);
            for (int32_t x = 0; x < width(); ++x) {
                // Channel c is byte c of the pixel, so with three channels pixel 2 supplies bytes
                // 8, 9 and 10.
                for (int32_t c = 0; c < channels; ++c)
                    m_channels[c]->rowForWriting()[x] = row[x * lm::bytesPerWidePixel + c];
            }
        }
        for (int32_t c = 0; c < channels; ++c) values[c] = m_channels[c]->rowForReading();
    }

    LmCubeDiffuser m_diffuser;
    LmBuffer* m_channels[3] = {};
};

/// Kind 8 interleaved: (gray, gray, gray, 255).
class GrayToRgbStage : public ConversionStage {
public:
    using ConversionStage::ConversionStage;

protected:
    LmBuffer const* convert() override {
        uint8_t const* row = sourceRow(0);
        uint8_t* out = output();
        for (int32_t x = 0; x < width(); ++x) {
            uint8_t* pixel = out + x * lm::bytesPerWidePixel;
            pixel[lm::redByte] = row[x];
            pixel[lm::greenByte] = row[x];
            pixel[lm::blueByte] = row[x];
            pixel[lm::alphaByte] = lm::opaque;
        }
        return outputBuffer();
    }
};

/// Kind 12: the palette colour of each index, interleaved, or one of its bytes a plane.
class PaletteToRgbStage : public ConversionStage {
public:
    PaletteToRgbStage(LmConversionFilter* conversion, int32_t plane, int32_t byte)
        : ConversionStage(conversion, plane), m_byte(byte) {}
    bool setUp() override {
        CsSpace const& space = source()->colorSpace();
        // A four-band target keeps the palette's own alpha; for three bands the alpha byte is set
        // to opaque.
        const bool keepAlpha = m_conversion->pixTyp().bandCount() == 4;
        // One colour for each of the 256 byte values, so convert() can index with any pixel value
        // without a range check.
        for (int32_t i = 0; i < tableSize; ++i) {
            CsRgb8 colour = space.paletteColor(i);
            if (!keepAlpha)
                colour = CsRgb8(colour.red(), colour.green(), colour.blue(), lm::opaque);
            m_colours[static_cast<size_t>(i)] = colour.word;
        }
        return true;
    }

protected:
    LmBuffer const* convert() override {
        uint8_t const* row = sourceRow(0);
        uint8_t* out = output();
        // A byte number of -1 selects interleaved output; 0 to 3 names the one colour byte that
        // this plane delivers.
        if (m_byte < 0) {
            for (int32_t x = 0; x < width(); ++x) {
                const CsRgb8 colour(m_colours[row[x]]);
                uint8_t* pixel = out + x * lm::bytesPerWidePixel;
                for (int32_t b = 0; b < lm::bytesPerWidePixel; ++b) pixel[b] = colour.channel(b);
            }
        } else {
            for (int32_t x = 0; x < width(); ++x)
                out[x] = CsRgb8(m_colours[row[x]]).channel(m_byte);
        }
        return outputBuffer();
    }

private:
    int32_t m_byte;
    std::array<uint32_t, tableSize> m_colours{};
};

/// Kind 16, interleaved to interleaved with at least as many target bands: red, green and blue
/// copied, alpha 255.
class RgbOpaqueStage : public ConversionStage {
public:
    using ConversionStage::ConversionStage;

protected:
    LmBuffer const* convert() override {
        uint8_t const* row = sourceRow(0);
        uint8_t* out = output();
        for (int32_t x = 0; x < width(); ++x) {
            uint8_t const* from = row + x * lm::bytesPerWidePixel;
            uint8_t* to = out + x * lm::bytesPerWidePixel;
            // Alpha is not copied even when the source has four bands: (10, 20, 30, 128) becomes
            // (10, 20, 30, 255).
            to[lm::redByte] = from[lm::redByte];
            to[lm::greenByte] = from[lm::greenByte];
            to[lm::blueByte] = from[lm::blueByte];
            to[lm::alphaByte] = lm::opaque;
        }
        return outputBuffer();
    }
};

/// Kind 16, interleaved to planar: byte `byte` of every source pixel.
class RgbSplitStage : public ConversionStage {
public:
    RgbSplitStage(LmConversionFilter* conversion, int32_t plane, int32_t byte)
        : ConversionStage(conversion, plane), m_byte(byte) {}

protected:
    LmBuffer const* convert() override {
        // Starts at the plane's own byte and then moves on by whole pixels: plane 2 reads bytes 2,
        // 6, 10 and so on.
        uint8_t const* row = sourceRow(0) + m_byte;
        uint8_t* out = output();
        for (int32_t x = 0; x < width(); ++x) out[x] = row[x * lm::bytesPerWidePixel];
        return outputBuffer();
    }

private:
    int32_t m_byte;
};

/// Kind 16, planar to interleaved: each pixel from planes 0, 1, 2 and, when both sides have four
/// bands, plane 3; otherwise alpha 255.
class RgbMergeStage : public ConversionStage {
public:
    using ConversionStage::ConversionStage;

protected:
    LmBuffer const* convert() override {
        uint8_t const* red = sourceRow(0);
        uint8_t const* green = sourceRow(1);
        uint8_t const* blue = sourceRow(2);
        // Plane 3 is asked for only when both types have four bands and the source really has a
        // fourth plane; the band count alone does not show that the source is planar with alpha.
        const bool withAlpha = m_conversion->pixTyp().bandCount() == 4 && sourceBands() == 4 &&
                               source()->planeCount() > 3;
        uint8_t const* alpha = withAlpha ? sourceRow(3) : nullptr;
        uint8_t* out = output();
        for (int32_t x = 0; x < width(); ++x) {
            uint8_t* pixel = out + x * lm::bytesPerWidePixel;
            pixel[lm::redByte] = red[x];
            pixel[lm::greenByte] = green[x];
            pixel[lm::blueByte] = blue[x];
            pixel[lm::alphaByte] = withAlpha ? alpha[x] : lm::opaque;
        }
        return outputBuffer();
    }
};

}  // namespace

// Rows stand for the source and columns for the target, both in the order of the enum from
// kCsNonVisual to kCsRgb, so a change in that order must be made here too. For example, a gray
// source and an RGB target give LmConvertGrayToRgb. A non-visual source has no conversion at all,
// and a non-visual target has one only from bitonal.
LmConversionKind lmConversionKind(CsKind source, CsKind target) {
    static constexpr LmConversionKind table[5][5] = {
        {LmConvertNone, LmConvertNone, LmConvertNone, LmConvertNone, LmConvertNone},
        {LmConvertBitonalToIndex, LmConvertBitonalToBitonal, LmConvertBitonalToIndex,
         LmConvertBitonalToGray, LmConvertBitonalToRgb},
        {LmConvertNone, LmConvertPaletteToBitonal, LmConvertPaletteToPalette,
         LmConvertPaletteToGray, LmConvertPaletteToRgb},
        {LmConvertNone, LmConvertGrayToBitonal, LmConvertGrayToPalette, LmConvertGrayToGray,
         LmConvertGrayToRgb},
        {LmConvertNone, LmConvertRgbToBitonal, LmConvertRgbToPalette, LmConvertRgbToGray,
         LmConvertRgbToRgb},
    };
    // Comes before the lookup because a kind outside the five would index beyond the 5 x 5 table.
    if (source < kCsNonVisual || source > kCsRgb || target < kCsNonVisual || target > kCsRgb)
        return LmConvertNone;
    return table[source][target];
}

LmConversionFilter::LmConversionFilter(LmReadContext* source, LmPixTyp const& pixTyp,
                                       CsSpace const& colorSpace, bool planar, LmPixel const& key)
    : LmReadContext(1),
      m_key(key),
      m_kind(lmConversionKind(source->colorSpace().kind(), colorSpace.kind())) {
    // The input and the layout must be set before buildStages(), which reads the plane count, the
    // pixel type and the row size. Building the stages is a separate call so that its failure can
    // be returned, which a constructor could not do without an exception.
    setInput(0, source);
    initLayout(source->size(), pixTyp, colorSpace, planar);
}

// To be called once, before the first row is pulled. On false the planes before the failing one
// already have their stages, so the filter is incomplete and has to be discarded.
bool LmConversionFilter::buildStages() {
    if (m_kind == LmConvertNone) return false;
    for (int32_t plane = 0; plane < planeCount(); ++plane) {
        LmRowSource* stage = makeStage(plane);
        if (stage == nullptr) return false;
        setBuffer(plane, stage);
    }
    return true;
}

// Chooses by kind first and then by the layout of the two sides. `passes` is set exactly where a
// PassPlaneStage is made, because that stage returns source rows and needs no output row; for any
// other stage it must stay false.
LmRowSource* LmConversionFilter::makeStage(int32_t plane) {
    const bool planarOut = planeCount() > 1;
    const bool planarIn = source()->planeCount() > 1;
    const int32_t targetBands = pixTyp().bandCount();
    const int32_t sourceBands = source()->pixTyp().bandCount();
    ConversionStage* stage = nullptr;
    bool passes = false;
    switch (m_kind) {
        case LmConvertBitonalToBitonal:
            stage = new (std::nothrow) BitonalToBitonalStage(this, plane);
            break;
        case LmConvertBitonalToGray:
            stage = new (std::nothrow) BitExpandStage(this, plane, lm::black, lm::white);
            break;
        case LmConvertBitonalToIndex:
            stage = new (std::nothrow) BitExpandStage(this, plane, 1, 0);
            break;
        case LmConvertBitonalToRgb:
            if (!planarOut)
                stage = new (std::nothrow) BitonalToRgbStage(this, plane);
            else if (plane < 3)
                // Each of the three gray planes expands the bits itself: the same row as handing
                // plane 0's on, at the cost of two more table walks.
                stage = new (std::nothrow) BitExpandStage(this, plane, lm::black, lm::white);
            else
                stage = new (std::nothrow) ConstantPlaneStage(this, plane, lm::opaque);
            break;
        case LmConvertGrayToBitonal:
        case LmConvertPaletteToBitonal:
        case LmConvertRgbToBitonal:
            stage = new (std::nothrow) BitDiffusionStage(this, plane);
            break;
        case LmConvertGrayToPalette:
        case LmConvertPaletteToPalette:
        case LmConvertRgbToPalette:
            stage = new (std::nothrow) CubeDiffusionStage(this, plane);
            break;
        case LmConvertGrayToGray:
            // Two gray spaces hold the same values: the row is handed on.
            stage = new (std::nothrow) PassPlaneStage(this, plane, 0);
            passes = true;
            break;
        case LmConvertPaletteToGray:
        case LmConvertRgbToGray:
            stage = new (std::nothrow) GrayStage(this, plane);
            break;
        case LmConvertGrayToRgb:
            if (!planarOut)
                stage = new (std::nothrow) GrayToRgbStage(this, plane);
            else if (plane < 3)
                stage = new (std::nothrow) PassPlaneStage(this, plane, 0);
            else
                stage = new (std::nothrow) ConstantPlaneStage(this, plane, lm::opaque);
            passes = planarOut && plane < 3;
            break;
        case LmConvertPaletteToRgb: {
            // With a four-band target plane 3 carries the palette's alpha; with three bands a
            // fourth plane would be constant opaque.
            const bool alphaPlane = plane == 3 && targetBands == 4;
            if (!planarOut)
                stage = new (std::nothrow) PaletteToRgbStage(this, plane, -1);
            else if (plane < 3 || alphaPlane)
                stage = new (std::nothrow) PaletteToRgbStage(this, plane, plane);
            else
                stage = new (std::nothrow) ConstantPlaneStage(this, plane, lm::opaque);
            break;
        }
        case LmConvertRgbToRgb:
            if (!planarIn && !planarOut) {
                // From four bands to three the row is handed on as it is: a three-band pixel also
                // takes four bytes, so nothing has to move, and the old alpha byte simply stays in
                // the row.
                if (targetBands < sourceBands) {
                    stage = new (std::nothrow) PassPlaneStage(this, plane, 0);
                    passes = true;
                } else {
                    stage = new (std::nothrow) RgbOpaqueStage(this, plane);
                }
            } else if (!planarIn) {
                // Three source bands and four planes out: planes 0 to 2 come from the pixels and
                // plane 3 is 255. With four source bands plane 3 takes the source's alpha byte
                // instead.
                if (plane >= sourceBands)
                    stage = new (std::nothrow) ConstantPlaneStage(this, plane, lm::opaque);
                else
                    stage = new (std::nothrow) RgbSplitStage(this, plane, plane);
            } else if (!planarOut) {
                stage = new (std::nothrow) RgbMergeStage(this, plane);
            } else if (plane < source()->planeCount() &&
                       (planeCount() < source()->planeCount() || plane < 3)) {
                // Planar to planar: from four planes to three, planes 0 to 2 are handed on. From
                // three to four, or from four to four, planes 0 to 2 are handed on as well and
                // plane 3 becomes constant 255, matching what RgbOpaqueStage does for interleaved
                // pixels.
                stage = new (std::nothrow) PassPlaneStage(this, plane, plane);
                passes = true;
            } else {
                stage = new (std::nothrow) ConstantPlaneStage(this, plane, lm::opaque);
            }
            break;
        case LmConvertNone:
            break;
    }
    if (stage == nullptr) return nullptr;
    // The output row must exist before setUp(), since ConstantPlaneStage fills it there. A stage
    // that passes rows on skips the allocation and goes straight to setUp().
    const bool ready = (passes || stage->makeOutput(bytesPerPlaneRow())) && stage->setUp();
    if (!ready) {
        delete stage;
        return nullptr;
    }
    return stage;
}

// Returns the source row of `plane` at `step`, pulling the source only as far as needed. When
// three planes are read row by row, plane 0 asks for step 5 and pulls it, and planes 1 and 2 find
// step 5 cached. When 100 rows are read plane by plane, plane 1 asks for step 0 while step 99 is
// cached, so the source runs again from the start.
LmBuffer const* LmConversionFilter::sourceRow(int32_t plane, int32_t step) {
    LmReadContext* from = source();
    if (step < m_cachedStep) {
        // Read plane by plane: the source starts again for the next plane.
        from->restore();
        m_cachedStep = -1;
    }
    while (m_cachedStep < step) {
        // All planes advance together, even if just one was asked for, so that the cached rows
        // belong to the same step. Only pointers are kept: pulling the next step replaces them,
        // and a plane without a row source is cached as null.
        for (int32_t p = 0; p < from->planeCount(); ++p) {
            from->markRead();
            m_cachedRows[p] =
                from->rowSource(p) != nullptr ? from->rowSource(p)->nextRow() : nullptr;
        }
        ++m_cachedStep;
    }
    if (plane < 0 || plane >= maxPlanes) return nullptr;
    return m_cachedRows[plane];
}

void LmConversionFilter::rewindOwnRows() {
    LmReadContext::rewindOwnRows();
    // Marks the cache as empty, so the next request pulls a row again instead of returning one
    // from before the rewind. The old pointers need no clearing, because a pull replaces them
    // before they are returned.
    m_cachedStep = -1;
}

LmReadContext* lmNewConversionFilter(LmReadContext* source, LmPixTyp const& pixTyp,
                                     CsSpace const& colorSpace, bool planar, LmPixel const& key) {
    if (source == nullptr) return nullptr;
    auto* conversion =
        new (std::nothrow) LmConversionFilter(source, pixTyp, colorSpace, planar, key);
    if (conversion == nullptr) return nullptr;
    // Without stages the filter is of no use, for instance when the kind is LmConvertNone or
    // memory ran out. The source is detached before the delete, so that a caller who gets null
    // still has it.
    if (!conversion->buildStages()) {
        conversion->releaseInput(0);
        delete conversion;
        return nullptr;
    }
    return conversion;
}

namespace {

/// The colour space that a conversion to `kind` targets, from the source's own; empty when the
/// request is refused (palette output of a source that is no palette).
bool targetSpace(CsSpace const& sourceSpace, int32_t kind, CsSpace& target) {
    // Starting from the source's own space keeps that space whenever its kind already fits the
    // request; the standard space replaces it only on a change of kind. On refusal `target` still
    // holds the source's space, so the caller must go by the return value.
    target = sourceSpace;
    const CsKind sourceKind = sourceSpace.kind();
    switch (kind) {
        case kCsNonVisual:
            if (!sourceSpace.isSame(csNone)) target = csNone;
            return true;
        case kCsBitonal:
            if (sourceKind != kCsBitonal && !sourceSpace.isSame(csBitonal)) target = csBitonal;
            return true;
        case kCsPalette:
            // A palette request does not choose a palette: the source's own space stays, and
            // newLmfConvert() puts the wanted one on the result.
            return sourceKind == kCsPalette || sourceKind == kCsBitonal;
        case kCsGray:
            if (sourceKind != kCsGray && !sourceSpace.isSame(csGray)) target = csGray;
            return true;
        case kCsRgb:
            if (sourceKind != kCsRgb && !sourceSpace.isSame(csRgb)) target = csRgb;
            return true;
        // Any other kind value leaves the colour space as it is, so only the pixel type or the
        // layout can change.
        default:
            return true;
    }
}

}  // namespace

LmReadContext* lmConvertFilter(LmReadContext* source, LmPixTyp const& pixTyp, int32_t kind,
                               bool planarRequest, LmPixel const& key) {
    if (source == nullptr) return nullptr;
    // A single band has no planes to separate, so a planar request is dropped for it; otherwise it
    // would count as a change of layout below.
    const bool planar = planarRequest && pixTyp.bandCount() > 1;
    CsSpace target;
    if (!targetSpace(source->colorSpace(), kind, target)) return nullptr;
    if (lmPixTypIsCompatible(pixTyp, target) == 0) return nullptr;
    const bool planarChange = planar != (source->planeCount() > 1);
    const bool sameType = pixTyp == source->pixTyp();
    // Nothing to change, so the source itself is the result. Callers must therefore allow for
    // getting back the pointer they passed in.
    if (sameType && target.isSame(source->colorSpace()) && !planarChange) return source;
    // Non-visual data has no colours to compute, so with equal type and layout a new label is
    // enough, and it is set on the caller's own object. A non-visual source that also needs
    // another type or layout falls through to lmNewConversionFilter(), which answers null because
    // the kind table has no entry for it.
    const bool relabelOnly = kind == kCsNonVisual || source->colorSpace().kind() == kCsNonVisual;
    if (relabelOnly && sameType && !planarChange) {
        source->setColorSpace(target);
        return source;
    }
    // Packed bits to bytes within bitonal spaces: the table of 0 and 1 keeps the bit values as
    // they are, whereas BitonalToBitonalStage would complement them. This test must therefore stay
    // ahead of the general conversion.
    const bool bitsToBytes = source->pixTyp().index() == LmPixTyp::Bitonal &&
                             source->colorSpace().kind() == kCsBitonal &&
                             pixTyp.index() == LmPixTyp::Byte && target.kind() == kCsBitonal;
    if (bitsToBytes) {
        static const unsigned char bitValues[2] = {0, 1};
        Lmf* lookUp = newLmfLut8(source, bitValues, 2);
        return lookUp != nullptr ? lookUp->castToReadContext() : nullptr;
    }
    return lmNewConversionFilter(source, pixTyp, target, planar, key);
}

Lmf* newLmfConvert(Lmf* input, CsSpace const& colorSpace, LmPixTyp const& pixTyp,
                   LmPixel const& pixel) {
    if (input == nullptr) return nullptr;
    // An Invalid type leaves the choice to the colour space.
    const LmPixTyp target =
        pixTyp.index() == LmPixTyp::Invalid ? lmPixTypFromCsSpace(colorSpace, 0) : pixTyp;
    CsSpace const& inputSpace = input->colorSpace();
    if (colorSpace.isPalette() && target.index() == LmPixTyp::Byte) {
        const int32_t first = colorSpace.firstIndex();
        // The last index in use: a first index of 16 with 10 entries gives 25. The two-valued
        // inputs below are mapped to these two ends of the palette.
        const int32_t last = first + colorSpace.entryCount() - 1;
        if (input->pixTyp().index() == LmPixTyp::Bitonal) {
            // The two bit values become the first and the last palette index, 0 and 255 for a full
            // palette starting at 0. The lookup filter is not told about the palette, so its
            // colour space is set afterwards.
            const unsigned char ends[2] = {static_cast<unsigned char>(first),
                                           static_cast<unsigned char>(last)};
            Lmf* lookUp = newLmfLut8(input, ends, 2);
            if (lookUp != nullptr) lookUp->setColorSpace(colorSpace);
            return lookUp;
        }
        if (inputSpace.kind() == kCsNonVisual) {
            // Index bytes without a colour meaning simply take on the wanted palette; the pixels
            // are not touched.
            input->setColorSpace(colorSpace);
            return input;
        }
        if (inputSpace.isSame(colorSpace)) return input;
        if (inputSpace.entryCount() == 2) {
            unsigned char table[tableSize];
            // Indices up to the input's first entry go to `first`, all higher ones to `last`. With
            // an input palette starting at 0 and a target of 16 to 25, index 0 becomes 16 and
            // index 1 becomes 25. All 256 slots are filled, so stray byte values are mapped as
            // well.
            for (int32_t i = 0; i < tableSize; ++i)
                table[i] = static_cast<unsigned char>(i <= inputSpace.firstIndex() ? first : last);
            Lmf* lookUp = newLmfLut8(input, table, tableSize);
            if (lookUp != nullptr) lookUp->setColorSpace(colorSpace);
            return lookUp;
        }
    }
    LmReadContext* context = input->castToReadContext();
    // The input's planar or interleaved layout is kept. Only the kind of the colour space is
    // passed on, not the space itself.
    LmReadContext* converted =
        lmConvertFilter(context, target, colorSpace.kind(), context->planeCount() > 1, pixel);
    if (converted == nullptr) return nullptr;
    // Since lmConvertFilter() works out a palette target from the source's own space, the palette
    // asked for is attached here. When nothing was converted, this relabels the input itself.
    if (colorSpace.isPalette()) converted->setColorSpace(colorSpace);
    // A filter handed in stays the object the caller sees when nothing was converted.
    return converted == context ? input : converted;
}
