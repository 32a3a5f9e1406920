/*
 * Filters that map pixels through tables, plus one that picks a single byte out of each pixel. The
 * factory functions at the end check their arguments, construct a filter from the anonymous
 * namespace and pass it to a finishing helper. Each constructor declares the output with init(),
 * connects the one input and creates one output buffer. After that, produceRow() pulls one input
 * row, maps it and returns that same buffer, so the next call overwrites the row before it. Byte
 * and colour tables are copied into the filter, while the grid and its curves stay the caller's.
 */
#include "raster/filters/lookup_table.h"

#include "raster/filters/conversion.h"
#include "raster/filters/factory.h"
#include "raster/filters/pixel_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// One entry for each value of a byte, so a pixel byte can index a table without a range check.
constexpr int32_t tableSize = 256;
constexpr int32_t bitsPerByte = 8;

// Takes the minimum before narrowing, so a huge length cannot turn negative in the cast: 70000
// gives 256, and 2 stays 2.
int32_t copiedLength(unsigned long length) {
    return static_cast<int32_t>(std::min<unsigned long>(length, tableSize));
}

/// The colour space of an 8-bit output made from a 1-bit input through a byte table.
CsSpace lut8BitSpace(CsSpace const& input, unsigned char const* table, int32_t length) {
    // Entries of 0 and 1 can still serve as indices into a two-entry palette, so such a table
    // keeps the input's space. A table starting 0, 255 holds levels instead, and the space must
    // change. The length tests keep a short table from being read past its end.
    const bool pastIndices = (length > 0 && table[0] > 1) || (length > 1 && table[1] > 1);
    if (!input.rep() || !input.rep()->isVisual() || !pastIndices) return input;
    CsSpace space = input;
    if (input.isPalette() && !input.rep()->baseSpace().isSame(input))
        space = input.rep()->baseSpace();
    // Tested after the palette has been replaced by its base space, so a palette over a gray base
    // keeps that base and one over a colour base ends up as csGray.
    if (!space.isGray()) space = csGray;
    return space;
}

/// A byte table over every byte of the row.
class Lut8Filter : public LmFilter {
public:
    Lut8Filter(Lmf* input, unsigned char const* table, int32_t length) : LmFilter(1) {
        // Must come before buildExpansion(), which reads the first two entries of this copy. The
        // array starts zeroed, so with a length of 1 a set bit maps to 0.
        std::memcpy(m_table.data(), table, static_cast<size_t>(length));
        const LmPixTyp type = input->pixTyp();
        m_fromBits = type.index() == LmPixTyp::Bitonal;
        const LmPixTyp outType = m_fromBits ? LmPixTyp(LmPixTyp::Byte) : type;
        const CsSpace space =
            m_fromBits ? lut8BitSpace(input->colorSpace(), table, length) : input->colorSpace();
        const LmSize size = input->size();
        const CsSpace inputSpace = input->colorSpace();
        init(size, outType, space);
        connectInput(0, input, type, inputSpace);
        m_output = newOutputBuffer();
        if (m_fromBits) buildExpansion();
    }
    ~Lut8Filter() override { delete m_output; }

protected:
    LmBuffer const* produceRow() override {
        uint8_t const* row = getNextInputRow(0)->rowForReading();
        uint8_t* out = m_output->rowForWriting();
        const int32_t width = size().width;
        if (m_fromBits) {
            // Each input byte holds eight pixels, copied as one ready-made block. A width of 20
            // takes two whole blocks and then 4 bytes from the block of the third input byte, so
            // nothing is written past the width.
            const int32_t wholeBytes = width / bitsPerByte;
            for (int32_t i = 0; i < wholeBytes; ++i)
                std::memcpy(out + i * bitsPerByte, m_expansion[row[i]].data(), bitsPerByte);
            const int32_t rest = width % bitsPerByte;
            if (rest > 0)
                std::memcpy(out + wholeBytes * bitsPerByte, m_expansion[row[wholeBytes]].data(),
                            static_cast<size_t>(rest));
        } else {
            // Input and output share a pixel type here, so the loop runs over bytes rather than
            // pixels, and a fourth byte in a wide pixel is mapped as well.
            const int32_t bytes = bytesPerRow();
            for (int32_t i = 0; i < bytes; ++i) out[i] = m_table[row[i]];
        }
        return m_output;
    }

private:
    // Precomputes the eight output bytes for each possible input byte, so that produceRow() need
    // not test single bits.
    void buildExpansion() {
        for (int32_t v = 0; v < tableSize; ++v) {
            for (int32_t j = 0; j < bitsPerByte; ++j) {
                // The highest bit is the leftmost pixel: for v = 0xA0, pixels 0 and 2 get
                // m_table[1] and the other six get m_table[0].
                const bool set = ((v >> (bitsPerByte - 1 - j)) & 1) != 0;
                m_expansion[static_cast<size_t>(v)][static_cast<size_t>(j)] = m_table[set ? 1 : 0];
            }
        }
    }

    std::array<uint8_t, tableSize> m_table{};
    std::array<std::array<uint8_t, bitsPerByte>, tableSize> m_expansion{};
    bool m_fromBits = false;
    LmBuffer* m_output = nullptr;
};

/// The colour space of a 32-bit output made from an 8-bit or 1-bit input.
CsSpace lut32Space(CsSpace const& input, bool fromBits) {
    // For 8-bit input, a palette that is not gray passes on its base space; anything else, gray
    // included, becomes csRgb. The input's own space is not kept, because the output holds whole
    // colours instead of indices or levels.
    if (!fromBits) {
        if (input.isPalette() && !input.isGray()) return input.rep()->baseSpace();
        return csRgb;
    }
    CsSpace space = input;
    if (input.isPalette()) space = input.rep()->baseSpace();
    // Checked after the palette step, so a 1-bit palette over a gray base also becomes csRgb.
    // Other visual spaces are kept.
    if (space.kind() == kCsNonVisual || space.isGray()) space = csRgb;
    return space;
}

/// A colour table: indices and bits to whole colours, or each band through its component.
class Lut32Filter : public LmFilter {
public:
    Lut32Filter(Lmf* input, CsRgb8 const* table, int32_t length) : LmFilter(1) {
        std::copy(table, table + length, m_table.begin());
        const LmPixTyp type = input->pixTyp();
        // Any type other than Bitonal and Byte falls into Bands, which reads and writes pixels of
        // lm::bytesPerWidePixel bytes and keeps the input's type and colour space.
        m_mode = type.index() == LmPixTyp::Bitonal ? Mode::Bits
                 : type.index() == LmPixTyp::Byte  ? Mode::Bytes
                                                   : Mode::Bands;
        const LmPixTyp outType = m_mode == Mode::Bands ? type : LmPixTyp(LmPixTyp::Rgba);
        const CsSpace space = m_mode == Mode::Bands
                                  ? input->colorSpace()
                                  : lut32Space(input->colorSpace(), m_mode == Mode::Bits);
        const LmSize size = input->size();
        const CsSpace inputSpace = input->colorSpace();
        init(size, outType, space);
        connectInput(0, input, type, inputSpace);
        m_output = newOutputBuffer();
    }
    ~Lut32Filter() override { delete m_output; }

protected:
    LmBuffer const* produceRow() override {
        uint8_t const* row = getNextInputRow(0)->rowForReading();
        auto* out = m_output->rowForWriting();
        const int32_t width = size().width;
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* pixel = out + x * lm::bytesPerWidePixel;
            CsRgb8 colour;
            if (m_mode == Mode::Bits) {
                colour = m_table[lm::bitAt(row, x) ? 1 : 0];
            } else if (m_mode == Mode::Bytes) {
                colour = m_table[row[x]];
            } else {
                uint8_t const* from = row + x * lm::bytesPerWidePixel;
                // Each byte selects its own table entry, and one component is taken from it. A
                // pixel of 10, 20, 30, 40 yields the red of entry 10, the green of entry 20, the
                // blue of entry 30 and the alpha of entry 40.
                colour = CsRgb8(m_table[from[0]].red(), m_table[from[1]].green(),
                                m_table[from[2]].blue(), m_table[from[3]].alpha());
            }
            for (int32_t b = 0; b < lm::bytesPerWidePixel; ++b) pixel[b] = colour.channel(b);
        }
        return m_output;
    }

private:
    enum class Mode { Bits, Bytes, Bands };

    std::array<CsRgb8, tableSize> m_table{};
    Mode m_mode = Mode::Bytes;
    LmBuffer* m_output = nullptr;
};

/// The three-dimensional colour look-up.
class AbcToXyzFilter : public LmFilter {
public:
    AbcToXyzFilter(Lmf* input, float* grid, long const* dims, float* curves[3],
                   Lmf::Quality quality)
        : LmFilter(1), m_grid(grid), m_nearest(quality == Lmf::QualityNearest) {
        for (int32_t axis = 0; axis < 3; ++axis) {
            // The narrowing loses nothing, since newLmfABCtoXYZ() has already refused dimensions
            // above INT32_MAX.
            m_dims[axis] = static_cast<int32_t>(dims[axis]);
            m_curves[axis] = curves[axis];
        }
        const LmSize size = input->size();
        init(size, LmPixTyp(LmPixTyp::Rgb), csRgb);
        connectInput(0, input, LmPixTyp(LmPixTyp::Rgb), csRgb);
        m_output = newOutputBuffer();
    }
    ~AbcToXyzFilter() override { delete m_output; }

protected:
    LmBuffer const* produceRow() override {
        uint8_t const* row = getNextInputRow(0)->rowForReading();
        uint8_t* out = m_output->rowForWriting();
        const int32_t width = size().width;
        for (int32_t x = 0; x < width; ++x) {
            uint8_t const* from = row + x * lm::bytesPerWidePixel;
            uint8_t* to = out + x * lm::bytesPerWidePixel;
            // The curves turn the three colour bytes into grid coordinates, which may be
            // fractional. Any byte value can occur, so each curve needs all 256 entries.
            const double a = m_curves[0][from[lm::redByte]];
            const double b = m_curves[1][from[lm::greenByte]];
            const double c = m_curves[2][from[lm::blueByte]];
            if (m_nearest)
                nearest(a, b, c, to);
            else
                trilinear(a, b, c, to);
        }
        return m_output;
    }

private:
    /// The grid point at (i, j, k), clamped to the grid.
    float const* point(int32_t i, int32_t j, int32_t k) const {
        // Clamping lets trilinear() ask for the neighbour beyond the last grid point: it gets the
        // last point again, and the blend along that axis leaves the value unchanged.
        i = std::clamp(i, 0, m_dims[0] - 1);
        j = std::clamp(j, 0, m_dims[1] - 1);
        k = std::clamp(k, 0, m_dims[2] - 1);
        // The first axis varies fastest. With dimensions of 33 each, point (1, 2, 3) is 1 + 33 *
        // (2 + 33 * 3) = 3334, and its triple starts at float 10002. The 64-bit arithmetic keeps
        // the product of large dimensions from overflowing.
        const int64_t index =
            i + static_cast<int64_t>(m_dims[0]) * (j + static_cast<int64_t>(m_dims[1]) * k);
        return m_grid + 3 * index;
    }

    static uint8_t toByte(double value) {
        return static_cast<uint8_t>(lm::clampByte(lm::truncate(value)));
    }

    void nearest(double a, double b, double c, uint8_t* to) const {
        // Adding a half before truncation rounds to the closest grid point, so 2.4 selects 2 and
        // 2.6 selects 3.
        float const* p = point(lm::truncate(a + 0.5), lm::truncate(b + 0.5), lm::truncate(c + 0.5));
        to[lm::redByte] = toByte(p[0]);
        to[lm::greenByte] = toByte(p[1]);
        to[lm::blueByte] = toByte(p[2]);
    }

    void trilinear(double a, double b, double c, uint8_t* to) const {
        const int32_t ia = lm::truncate(a);
        const int32_t ib = lm::truncate(b);
        const int32_t ic = lm::truncate(c);
        // The fraction is the weight of the upper neighbour on this axis; at 0 the lower point
        // counts alone.
        const double fa = a - ia;
        const double fb = b - ib;
        const double fc = c - ic;
        for (int32_t component = 0; component < 3; ++component) {
            auto at = [&](int32_t da, int32_t db, int32_t dc) {
                return static_cast<double>(point(ia + da, ib + db, ic + dc)[component]);
            };
            // Eight corners of the cell shrink to four along the first axis, to two along the
            // second and to one along the third. With a = 2.25 and corner values 100 and 120, the
            // first step gives 100 + 20 * 0.25 = 105. Conversion to a byte waits until the end, so
            // the steps in between lose no fractions.
            const double c00 = at(0, 0, 0) + (at(1, 0, 0) - at(0, 0, 0)) * fa;
            const double c10 = at(0, 1, 0) + (at(1, 1, 0) - at(0, 1, 0)) * fa;
            const double c01 = at(0, 0, 1) + (at(1, 0, 1) - at(0, 0, 1)) * fa;
            const double c11 = at(0, 1, 1) + (at(1, 1, 1) - at(0, 1, 1)) * fa;
            const double c0 = c00 + (c10 - c00) * fb;
            const double c1 = c01 + (c11 - c01) * fb;
            to[component] = toByte(c0 + (c1 - c0) * fc);
        }
    }

    float const* m_grid;
    int32_t m_dims[3] = {};
    float const* m_curves[3] = {};
    bool m_nearest;
    LmBuffer* m_output = nullptr;
};

/// Byte `band` of each 4-byte pixel as an 8-bit gray row.
class BandFilter : public LmFilter {
public:
    BandFilter(Lmf* input, int32_t band) : LmFilter(1), m_band(band) {
        const LmSize size = input->size();
        const LmPixTyp type = input->pixTyp();
        const CsSpace inputSpace = input->colorSpace();
        init(size, LmPixTyp(LmPixTyp::Byte), csGray);
        connectInput(0, input, type, inputSpace);
        m_output = newOutputBuffer();
    }
    ~BandFilter() override { delete m_output; }

protected:
    LmBuffer const* produceRow() override {
        // Starting m_band bytes in makes the loop below hit the same byte of each pixel.
        uint8_t const* row = getNextInputRow(0)->rowForReading() + m_band;
        uint8_t* out = m_output->rowForWriting();
        const int32_t width = size().width;
        for (int32_t x = 0; x < width; ++x) out[x] = row[x * lm::bytesPerWidePixel];
        return m_output;
    }

private:
    int32_t m_band;
    LmBuffer* m_output = nullptr;
};

}  // namespace

Lmf* newLmfLut8(Lmf* input, unsigned char const* table, unsigned long length) {
    if (input == nullptr || table == nullptr) return nullptr;
    // The conversions build on this and leave their source with the caller when they fail.
    return lmFinishFilterKeepingInputs(new (std::nothrow)
                                           Lut8Filter(input, table, copiedLength(length)));
}

Lmf* newLmfLut32(Lmf* input, CsRgb8 const* table, unsigned long length) {
    if (input == nullptr || table == nullptr) return nullptr;
    return lmFinishFilter(new (std::nothrow) Lut32Filter(input, table, copiedLength(length)));
}

Lmf* newLmfABCtoXYZ(Lmf* input, float* grid, long* dims, float* curveA, float* curveB,
                    float* curveC, Lmf::Quality quality) {
    if (input == nullptr || grid == nullptr || dims == nullptr || curveA == nullptr ||
        curveB == nullptr || curveC == nullptr)
        return nullptr;
    for (int32_t axis = 0; axis < 3; ++axis) {
        // A dimension of 0 would give point() an upper clamp bound below its lower one, which
        // std::clamp does not allow. The upper test matters where long is 64 bits wide.
        if (dims[axis] < 1 || dims[axis] > INT32_MAX) return nullptr;
    }
    float* curves[3] = {curveA, curveB, curveC};
    return lmFinishFilter(new (std::nothrow) AbcToXyzFilter(input, grid, dims, curves, quality));
}

Lmf* lmExtractBand(Lmf* input, int32_t band, int32_t mode) {
    constexpr int32_t modeBand = 1;
    constexpr int32_t modeRgb = 3;
    if (input == nullptr) return nullptr;
    if (mode == modeBand) {
        // Returns the input itself whatever the band number, so the result may be the same object
        // as the argument and must not be deleted twice.
        if (input->pixTyp().bandCount() == 1) return input;
        // BandFilter does no checks of its own: the band must lie inside a pixel, and the pixels
        // must be 32 bits wide for its stride to fit.
        if (band < 0 || band >= lm::bytesPerWidePixel || input->pixTyp().bitsPerPixel() != 32)
            return nullptr;
        // The matte of a composite is read through this, and stays the caller's on failure.
        return lmFinishFilterKeepingInputs(new (std::nothrow) BandFilter(input, band));
    }
    if (mode == modeRgb && band == 0)
        return newLmfConvert(input, csRgb, LmPixTyp(LmPixTyp::Rgb), lmPixelNull);
    // Reached for an unknown mode, or for mode 3 with a band other than 0; the input has not been
    // touched.
    return nullptr;
}
