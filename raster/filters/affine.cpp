/*
 * Resamples an image through an affine transform, delivering the output one row at a time. The
 * entry point at the end checks its input and picks one of two routes. Turned or skewed transforms
 * go to a filter that maps output pixels back through the inverse matrix, either picking the
 * nearest pixel or blending four neighbours; axis-aligned ones become a cropped, flipped or turned
 * reader feeding a separate engine. The general filters share a base that keeps the source
 * position and column span of the current row and moves both forward after each row. Rows
 * therefore come strictly in order, and a restore starts again at row 0.
 */
#include "raster/filters/affine.h"

#include "raster/filters/factory.h"
#include "raster/filters/orthogonal_engine.h"
#include "raster/filters/pixel_math.h"
#include "raster/filters/read_context.h"
#include "raster/image/accessor.h"
#include "raster/image/tile_grid.h"

#include "raster/image/image.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Just under a half, so that a pixel's outer edge still rounds to that pixel: for a width of 10
// the right edge is 9.4999999999, and adding 0.5 and flooring gives 9, not 10.
constexpr double halfPixel = 0.4999999999;
// A step at or below this counts as zero, which keeps it from being used as a divisor.
constexpr double tiny = 1e-10;
// The reciprocal of 1.1, so this and nearUnitHigh bracket a scale of one by the same ratio on both
// sides.
constexpr double bilinearReach = 0.9090909090909091;
constexpr double nearUnitHigh = 1.1;
constexpr double coarseFootprint = 8;
constexpr int64_t fractionOne = int64_t{1} << 31;
constexpr int32_t wordBits = 32;
constexpr int32_t levelCount = 65;
constexpr int32_t largestSide = 1 << 26;
/// Tiles an accessor keeps locked: enough for a band of tiles across a turned image.
constexpr int32_t cachedTiles = 1024;

// Rounds halves upwards (2.5 gives 3, -0.5 gives 0) and saturates at the int32_t limits, because
// casting an out-of-range double is undefined. The negated test also catches NaN, which comes out
// as the lowest value.
int32_t roundToColumn(double v) {
    const double rounded = std::floor(v + 0.5);
    const double low = std::numeric_limits<int32_t>::min();
    const double high = std::numeric_limits<int32_t>::max();
    if (!(rounded >= low)) return std::numeric_limits<int32_t>::min();
    if (rounded > high) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

bool isFinite(Lm2DTransform const& m) {
    for (unsigned long r = 0; r < 3; ++r) {
        for (unsigned long c = 0; c < 3; ++c) {
            if (!std::isfinite(m(r, c))) return false;
        }
    }
    return true;
}

/// What both general filters share: the transform, its inverse, and the span of each row.
class GeneralResampler : public LmFilter {
public:
    GeneralResampler(LmImg const& image, Lm2DTransform const& transform,
                     Lm2DTransform const& inverse, LmSize const& size, int32_t quality,
                     LmPixel const& background)
        : LmFilter(0),
          m_image(&image),
          m_transform(transform),
          m_inverse(inverse),
          m_size(size),
          m_quality(quality),
          m_background(background) {
        LmImgRep* rep = image.rep();
        m_lastColumn = rep->size().width - 1;
        m_lastRow = rep->size().height - 1;
        m_accessor = rep->readAccessor();
        if (m_accessor != nullptr) m_accessor->setMaxCachedTiles(cachedTiles);
        // Must come last: the bounds are worked out from the inverse, the output size and the last
        // column and row set above.
        resetRows();
    }
    ~GeneralResampler() override {
        if (m_accessor != nullptr) m_accessor->release();
        delete m_output;
    }

    unsigned isValid() const override { return m_valid ? 1 : 0; }

protected:
    // Derived constructors call this once they know their output type. init has to run before
    // bytesPerRow is asked for, since the row length depends on the size and type given there.
    void finishSetUp(LmPixTyp const& type, CsSpace const& space) {
        init(m_size, type, space);
        m_output = newLmBuffer(bytesPerRow(), nullptr);
        // Without an output row or an accessor the filter is set up but delivers nothing.
        m_valid = m_valid && m_output != nullptr && m_accessor != nullptr;
    }

    // Undoes the accumulated row steps, so the next row produced is row 0 again.
    void processRestore() override { resetRows(); }

    /// Fills the row with the background outside its span and samples the span; then moves on.
    LmBuffer const* produceRow() override {
        uint8_t* out = m_output->rowForWriting();
        const int32_t width = m_size.width;
        const int32_t pixelBytes = pixTyp().bitsPerPixel() / 8;
        int32_t first = -1;
        int32_t last = -1;
        span(first, last);
        // span reports an empty row as -1 for both ends; the whole row is then background and
        // sample is not called.
        const bool empty = first < 0;
        fillBackground(out, 0, empty ? width : first, pixelBytes);
        if (!empty) {
            fillBackground(out, last + 1, width, pixelBytes);
            sample(out, first, last);
        }
        // Has to follow sample, which reads the start position of the current row.
        advance();
        // The filter keeps ownership of this one buffer and hands it out for each row, so the next
        // call overwrites its contents.
        return m_output;
    }

    // Writes columns first to last, both inclusive and already within the output row. The source
    // position at either end may lie outside the image, so implementations must clamp before
    // reading.
    virtual void sample(uint8_t* out, int32_t first, int32_t last) = 0;

    double startX() const { return m_x; }
    double startY() const { return m_y; }
    Lm2DTransform const& inverse() const { return m_inverse; }
    LmAccessor* accessor() const { return m_accessor; }
    int32_t lastColumn() const { return m_lastColumn; }
    int32_t lastRow() const { return m_lastRow; }
    int32_t quality() const { return m_quality; }
    void setQuality(int32_t quality) { m_quality = quality; }
    void invalidate() { m_valid = false; }
    LmImgRep* imageRep() const { return m_image->rep(); }

private:
    // Fills columns from up to but not including to. A pixel is either one byte, taken from the
    // first background value, or else four bytes.
    void fillBackground(uint8_t* out, int32_t from, int32_t to, int32_t pixelBytes) const {
        if (to <= from) return;
        if (pixelBytes == 1) {
            std::memset(out + from, static_cast<uint8_t>(m_background.value[0] & 0xFF),
                        static_cast<size_t>(to - from));
            return;
        }
        uint8_t pixel[4];
        for (int32_t b = 0; b < 4; ++b)
            pixel[b] = static_cast<uint8_t>(m_background.value[b] & 0xFF);
        for (int32_t x = from; x < to; ++x) std::memcpy(out + x * 4, pixel, 4);
    }

    // The translation column of the inverse is the source position of output pixel (0, 0), from
    // which the row positions and bounds start.
    void resetRows() {
        m_x = m_inverse(0, 2);
        m_y = m_inverse(1, 2);
        boundsFor(m_x, m_inverse(0, 0), m_lastColumn + 1, m_xa, m_xb);
        boundsFor(m_y, m_inverse(1, 0), m_lastRow + 1, m_ya, m_yb);
    }

    /// The output columns at which the source coordinate is -1 and `extent`.
    void boundsFor(double start, double step, int32_t extent, double& a, double& b) const {
        // Solves start + column * step for the two limits. With start 0, step 0.5 and extent 100,
        // a is -2 and b is 200.
        if (std::fabs(step) > tiny) {
            a = (-start - 1) / step;
            b = (extent - start) / step;
            return;
        }
        // The coordinate does not change along the row, so the row is wholly in or wholly out: 0
        // to width - 1 if it rounds into the image, otherwise -1 for both, which span turns into
        // an empty row.
        const int32_t at = roundToColumn(start);
        const bool inside = at >= 0 && at <= extent - 1;
        a = inside ? 0 : -1;
        b = inside ? m_size.width - 1 : -1;
    }

    void span(int32_t& first, int32_t& last) const {
        const int32_t width = m_size.width;
        // With a negative step the coordinate reaches the far limit first, so the ends trade
        // places. Start 10, step -1 and extent 8 give a = 11 and b = 2, hence columns 2 to 11.
        auto ordered = [](double a, double b, double step, int32_t& low, int32_t& high) {
            const int32_t ra = roundToColumn(a);
            const int32_t rb = roundToColumn(b);
            low = step < -tiny ? rb : ra;
            high = step < -tiny ? ra : rb;
        };
        int32_t lowX = 0;
        int32_t highX = 0;
        int32_t lowY = 0;
        int32_t highY = 0;
        ordered(m_xa, m_xb, m_inverse(0, 0), lowX, highX);
        ordered(m_ya, m_yb, m_inverse(1, 0), lowY, highY);
        // A column is sampled only where both source coordinates are in range, so the span is the
        // overlap of the two ranges and the output row.
        first = std::max({0, lowX, lowY});
        last = std::min({width - 1, highX, highY});
        if (last < first || first >= width || last < 0) {
            first = -1;
            last = -1;
        }
    }

    // One output row down adds the second column of the inverse to the source position. The
    // position is updated first because shiftBounds may recompute the bounds from the new start.
    void advance() {
        m_x += m_inverse(0, 1);
        m_y += m_inverse(1, 1);
        shiftBounds(m_x, m_inverse(0, 0), m_inverse(0, 1), m_lastColumn + 1, m_xa, m_xb);
        shiftBounds(m_y, m_inverse(1, 0), m_inverse(1, 1), m_lastRow + 1, m_ya, m_yb);
    }

    void shiftBounds(double start, double step, double rowStep, int32_t extent, double& a,
                     double& b) const {
        // The bounds have the form (limit - start) / step, so raising start by rowStep lowers both
        // by rowStep / step.
        if (std::fabs(step) > tiny) {
            a -= rowStep / step;
            b -= rowStep / step;
            return;
        }
        // With a constant coordinate there is nothing to shift, but the new row may have entered
        // or left the image, so the test is repeated.
        boundsFor(start, step, extent, a, b);
    }

    // Borrowed from the caller; the destructor does not delete it.
    LmImg const* m_image;
    LmAccessor* m_accessor = nullptr;
    LmBuffer* m_output = nullptr;
    bool m_valid = true;
    Lm2DTransform m_transform;
    Lm2DTransform m_inverse;
    LmSize m_size;
    int32_t m_quality;
    LmPixel m_background;
    int32_t m_lastColumn = 0;
    int32_t m_lastRow = 0;
    double m_x = 0;
    double m_y = 0;
    // Kept unrounded, since rounding here would add an error with each row; span rounds copies
    // instead.
    double m_xa = 0;
    double m_xb = 0;
    double m_ya = 0;
    double m_yb = 0;
};

/// Integer stepping of floor(v + 0.5) along a row: a whole step and a 31-bit fraction.
struct IndexStepper {
    int64_t index = 0;
    int64_t fraction = 0;
    int64_t wholeStep = 0;
    int64_t fractionStep = 0;
    int32_t sign = 1;

    // The start is split into its rounded index and the leftover fraction. Start 2.25 with step
    // 0.5 gives index 2 and fraction 0.75; the next step makes 1.25, which carries to index 3 and
    // leaves 0.25, matching floor(2.75 + 0.5).
    IndexStepper(double start, double step) {
        const double rounded = std::floor(start + 0.5);
        // The clamp keeps the cast to int64_t defined for extreme coordinates.
        index = static_cast<int64_t>(std::clamp(rounded, -9e15, 9e15));
        sign = step < 0 ? -1 : 1;
        const double magnitude = std::fabs(step);
        const double whole = std::floor(magnitude);
        wholeStep = sign * static_cast<int64_t>(std::min(whole, 9e15));
        fractionStep = static_cast<int64_t>((magnitude - whole) * static_cast<double>(fractionOne));
        fraction = static_cast<int64_t>((start - rounded + 0.5) * static_cast<double>(fractionOne));
        // For a falling coordinate the fraction counts towards the lower index. Start 2.25 with
        // step -0.5 turns 0.75 into 0.25, so the first step stays on index 2 and the second
        // carries to 1.
        if (sign < 0) fraction = fractionOne - fraction;
    }

    void next() {
        index += wholeStep;
        fraction += fractionStep;
        // One subtraction is enough, because the fractional step is below one and the fraction is
        // at most one beforehand.
        if (fraction >= fractionOne) {
            fraction -= fractionOne;
            index += sign;
        }
    }
};

// Takes one value per output pixel. Sources of one bit per pixel become gray bytes, each judged
// from a window of bits around the hit; other depths keep their pixel type and colour space.
class NearestFilter : public GeneralResampler {
public:
    NearestFilter(LmImg const& image, Lm2DTransform const& transform, Lm2DTransform const& inverse,
                  LmSize const& size, int32_t quality, LmPixel const& background)
        : GeneralResampler(image, transform, inverse, size, quality, background) {
        LmImgRep* rep = image.rep();
        m_bits = rep->pixTyp().bitsPerPixel();
        if (m_bits == 1) {
            setUpBits();
            finishSetUp(LmPixTyp(LmPixTyp::Byte), csGray);
        } else {
            finishSetUp(rep->pixTyp(), rep->colorSpace());
        }
    }

protected:
    void sample(uint8_t* out, int32_t first, int32_t last) override {
        Lm2DTransform const& inv = inverse();
        // The span's first column is reached by multiplication; from there on integer steps
        // replace floating-point work per pixel.
        const double x = startX() + first * inv(0, 0);
        const double y = startY() + first * inv(1, 0);
        IndexStepper column(x, inv(0, 0));
        IndexStepper row(y, inv(1, 0));
        // The steppers start within 9e15 of zero, so this value cannot match and the first pixel
        // is always fetched.
        int64_t fetchedX = std::numeric_limits<int64_t>::min();
        int64_t fetchedY = std::numeric_limits<int64_t>::min();
        uint32_t value = 0;
        for (int32_t i = first; i <= last; ++i) {
            // When enlarging, neighbouring output pixels often hit the same source pixel, and the
            // value already fetched is reused.
            if (column.index != fetchedX || row.index != fetchedY) {
                fetchedX = column.index;
                fetchedY = row.index;
                // The span may run slightly past the image, so the indices are pulled back to the
                // edge pixels.
                value = fetch(static_cast<int32_t>(std::clamp<int64_t>(fetchedX, 0, lastColumn())),
                              static_cast<int32_t>(std::clamp<int64_t>(fetchedY, 0, lastRow())));
            }
            store(out, i, value);
            column.next();
            row.next();
        }
    }

private:
    void store(uint8_t* out, int32_t i, uint32_t value) const {
        if (m_bits == 32) {
            std::memcpy(out + i * 4, &value, 4);
            return;
        }
        out[i] = static_cast<uint8_t>(value);
    }

    uint32_t fetch(int32_t x, int32_t y) {
        if (m_bits != 1) return accessor()->pixel(x, y);
        return grayOfBits(x, y);
    }

    /// The footprint of an output pixel in source pixels sets how many bits are looked at.
    void setUpBits() {
        Lm2DTransform const& inv = inverse();
        // These are the squared lengths of the source steps for one output column and one output
        // row. For a 45-degree turn at half size each entry of the inverse is about 1.41 in
        // magnitude, so a and b are 4, hx and vertical are 2.83, and m_kx and m_ky both become 2.
        const double a = inv(0, 0) * inv(0, 0) + inv(1, 0) * inv(1, 0);
        const double b = inv(0, 1) * inv(0, 1) + inv(1, 1) * inv(1, 1);
        double hx = std::numeric_limits<double>::infinity();
        if (std::fabs(inv(0, 0)) >= tiny) hx = std::min(hx, a / std::fabs(inv(0, 0)));
        if (std::fabs(inv(0, 1)) >= tiny) hx = std::min(hx, b / std::fabs(inv(0, 1)));
        // Both terms were skipped as too close to zero to divide by, so a width of one bit is
        // used.
        if (!std::isfinite(hx)) hx = 1;
        const double vertical = std::fabs(inv(1, 0)) + std::fabs(inv(1, 1));
        // An enlarging turn would give no bit to look at: one is always taken.
        m_kx = std::max(1, static_cast<int32_t>(std::min(hx, 64.0)));
        // May be 0 when enlarging. The test on the next line then leaves m_halvings at 0 and never
        // takes the logarithm of zero.
        m_ky = static_cast<int32_t>(std::min(vertical, 1e6));
        m_halvings = m_ky >= 2 ? static_cast<int32_t>(std::floor(std::log2(m_ky))) : 0;
        const bool coarse = std::sqrt(a) >= coarseFootprint || std::sqrt(b) >= coarseFootprint;
        const bool nearUnit = hx > bilinearReach && hx < nearUnitHigh && vertical > bilinearReach &&
                              vertical < nearUnitHigh;
        // At a footprint of eight or more source pixels, or close to original size, counting is
        // dropped: grayOfBits then only asks whether the window holds a black bit.
        if (coarse || nearUnit) setQuality(Lmf::QualityNearest);
        makeMasks();
        // The number of black bits at which gray reaches 0. With m_kx 2 and one halving n is 4,
        // and the levels run 255, 192, 128, 64, 0.
        const int32_t n = std::min(m_kx, 3) * (m_halvings + 1);
        m_levels[0] = 255;
        for (int32_t i = 1; i < levelCount; ++i)
            m_levels[static_cast<size_t>(i)] = i < n ? static_cast<uint8_t>(255 - 255 * i / n) : 0;
        m_rowStep = inv(1, 0) < 0 ? -1 : 1;
    }

    /// Pixel b of a word (b = 0 the first) as a bit of the word read from memory.
    static uint32_t memoryBit(int32_t b) {
        // The first pixel is the top bit of byte 0. So b = 0 gives bit 7, b = 8 gives bit 15 and b
        // = 31 gives bit 24.
        const int32_t byte = b / 8;
        const int32_t within = 7 - b % 8;
        // Words are read from memory on a little-endian machine: byte 0 is the low byte.
        static_assert(std::endian::native == std::endian::little);
        return uint32_t{1} << (byte * 8 + within);
    }

    // Builds one mask per position in a word, m_kx bits wide around it. Windows stay inside their
    // word, so grayOfBits reads a single word per row.
    void makeMasks() {
        for (int32_t b = 0; b < wordBits; ++b) {
            if (m_kx >= wordBits) {
                m_masks[static_cast<size_t>(b)] = 0xFFFFFFFFu;
                continue;
            }
            // With m_kx 4, position 10 covers bits 8 to 11. Position 31 would cover 29 to 32 and
            // is moved to 28 to 31, while position 0 starts at -2 and is cut down to bits 0 and 1.
            int32_t from = b - m_kx / 2;
            // A window running past the last bit keeps the last full mask.
            if (from + m_kx - 1 > wordBits - 1) from = wordBits - m_kx;
            uint32_t mask = 0;
            for (int32_t k = std::max(from, 0); k < std::min(from + m_kx, wordBits); ++k)
                mask |= memoryBit(k);
            m_masks[static_cast<size_t>(b)] = mask;
        }
    }

    /// Word `word` of row y; the accessor answers that word's own address.
    uint32_t wordAt(int32_t word, int32_t y) {
        uint8_t const* address = accessor()->rowAddress(word, y);
        // A null address leaves the word at 0, which reads as white. The copy also avoids any
        // demand on the alignment of the address.
        uint32_t value = 0;
        if (address != nullptr) std::memcpy(&value, address, 4);
        return value;
    }

    // Splits x into a word and a bit position, gathers the rows to look at, then either tests for
    // black or counts it. Set bits are black.
    uint32_t grayOfBits(int32_t x, int32_t y) {
        const int32_t word = x >> 5;
        const uint32_t mask = m_masks[static_cast<size_t>(x & 31)];
        int32_t rows[66];
        int32_t rowCount = 0;
        if (m_halvings > 0) {
            // Rows are spread around y. With m_ky 8 there are three halvings and a step of 2, so a
            // positive m_rowStep looks at y - 4, y - 2, y and y + 2.
            const int32_t start = y - m_rowStep * (m_ky / 2);
            rows[rowCount++] = std::clamp(start, 0, lastRow());
            const int32_t step = m_rowStep * std::max(m_ky / m_halvings, 1);
            for (int32_t k = 1; k <= m_halvings && rowCount < 65; ++k) {
                const int32_t r = start + k * step;
                // Only the starting row is clamped to the image; a later row is dropped unless it
                // lies strictly between the first and last rows.
                if (r >= 1 && r <= lastRow() - 1) rows[rowCount++] = r;
            }
        } else {
            rows[rowCount++] = y;
        }
        if (quality() != Lmf::QualityBest) {
            uint32_t any = 0;
            for (int32_t i = 0; i < rowCount; ++i) any |= wordAt(word, rows[i]);
            // One black bit anywhere in the window makes the pixel black, which keeps thin lines
            // visible when shrinking.
            return (any & mask) != 0 ? 0 : 255;
        }
        int32_t black = 0;
        for (int32_t i = 0; i < rowCount; ++i) black += std::popcount(wordAt(word, rows[i]) & mask);
        // Many rows of wide masks can hold more than 64 black bits, so the count is capped to the
        // last table entry.
        return m_levels[static_cast<size_t>(std::min(black, levelCount - 1))];
    }

    int32_t m_bits = 8;
    int32_t m_kx = 1;
    int32_t m_ky = 1;
    int32_t m_halvings = 0;
    int32_t m_rowStep = 1;
    std::array<uint32_t, wordBits> m_masks{};
    std::array<uint8_t, levelCount> m_levels{};
};

// Blends the four source pixels around each position. Palette sources are turned into colours
// before blending, since averaging palette indices would mean nothing.
class BilinearFilter : public GeneralResampler {
public:
    BilinearFilter(LmImg const& image, Lm2DTransform const& transform, Lm2DTransform const& inverse,
                   LmSize const& size, int32_t quality, LmPixel const& background)
        : GeneralResampler(image, transform, inverse, size, quality, background) {
        LmImgRep* rep = image.rep();
        CsSpace const& space = rep->colorSpace();
        m_sourceBits = rep->pixTyp().bitsPerPixel();
        switch (space.kind()) {
            case kCsBitonal:
                m_expand = true;
                finishSetUp(LmPixTyp(LmPixTyp::Byte), csGray);
                break;
            case kCsPalette: {
                m_expand = true;
                bool alpha = false;
                // The table is filled for all 256 byte values, so a masked pixel always finds an
                // entry; only entries within the palette's own range decide whether the output
                // carries alpha.
                for (int32_t i = 0; i < 256; ++i) {
                    m_palette[static_cast<size_t>(i)] = space.paletteColor(i).word;
                    const int32_t index = i - space.firstIndex();
                    if (index >= 0 && index < space.entryCount() &&
                        space.paletteColor(i).alpha() != 255)
                        alpha = true;
                }
                finishSetUp(LmPixTyp(alpha ? LmPixTyp::Rgba : LmPixTyp::Rgb), csRgb);
                break;
            }
            case kCsGray:
                finishSetUp(LmPixTyp(LmPixTyp::Byte), csGray);
                break;
            case kCsRgb:
                finishSetUp(rep->pixTyp(), csRgb);
                break;
            default:
                // Set up with a plain type all the same, then marked invalid, because this colour
                // space has no blending here.
                finishSetUp(LmPixTyp(LmPixTyp::Byte), csGray);
                invalidate();
                break;
        }
        // Read only after finishSetUp, which is what gives the filter its output type.
        m_wide = pixTyp().bitsPerPixel() == 32;
    }

protected:
    void sample(uint8_t* out, int32_t first, int32_t last) override {
        Lm2DTransform const& inv = inverse();
        int32_t fetchedX = std::numeric_limits<int32_t>::min();
        int32_t fetchedY = std::numeric_limits<int32_t>::min();
        uint32_t s[4] = {};
        for (int32_t i = first; i <= last; ++i) {
            const double x = startX() + i * inv(0, 0);
            const double y = startY() + i * inv(1, 0);
            const double fx0 = std::floor(x);
            const double fy0 = std::floor(y);
            // Clamping before the cast keeps it defined and still leaves values beyond each edge,
            // which fetchNeighbours maps to the edge pixels.
            const int32_t ix = static_cast<int32_t>(std::clamp(fx0, -2.0, lastColumn() + 1.0));
            const int32_t iy = static_cast<int32_t>(std::clamp(fy0, -2.0, lastRow() + 1.0));
            // The position between two pixels in 256ths; the cap at 255 covers a difference that
            // rounds up to a full 1.
            const auto fx = static_cast<uint32_t>(std::clamp((x - fx0) * 256, 0.0, 255.0));
            const auto fy = static_cast<uint32_t>(std::clamp((y - fy0) * 256, 0.0, 255.0));
            if (ix != fetchedX || iy != fetchedY) {
                fetchNeighbours(ix, iy, s);
                fetchedX = ix;
                fetchedY = iy;
            }
            // The four weights add up to 65536, so shifting by 16 yields the average, and 255 *
            // 65536 fits in 32 bits. With fx 64 and fy 0, values 100 and 200 give (100 * 49152 +
            // 200 * 16384) >> 16 = 125.
            const uint32_t w00 = (256 - fx) * (256 - fy);
            const uint32_t w10 = fx * (256 - fy);
            const uint32_t w01 = (256 - fx) * fy;
            const uint32_t w11 = fx * fy;
            if (!m_wide) {
                out[i] =
                    static_cast<uint8_t>((s[0] * w00 + s[1] * w10 + s[2] * w01 + s[3] * w11) >> 16);
                continue;
            }
            uint8_t* pixel = out + i * 4;
            for (int32_t c = 0; c < 3; ++c) {
                const uint32_t shift = 8 * static_cast<uint32_t>(c);
                const uint32_t v = ((s[0] >> shift) & 0xFF) * w00 + ((s[1] >> shift) & 0xFF) * w10 +
                                   ((s[2] >> shift) & 0xFF) * w01 + ((s[3] >> shift) & 0xFF) * w11;
                pixel[c] = static_cast<uint8_t>(v >> 16);
            }
            // The fourth byte is copied from the nearest neighbour, not blended. The index follows
            // the order of s: fx 200 and fy 50 give 1, the right-hand pixel of the upper row.
            const int32_t nearest = (fx >= 128 ? 1 : 0) + (fy >= 128 ? 2 : 0);
            pixel[3] = static_cast<uint8_t>(s[nearest] >> 24);
        }
    }

private:
    uint32_t value(int32_t x, int32_t y) {
        const uint32_t raw = accessor()->pixel(x, y);
        if (!m_expand) return raw;
        if (m_sourceBits == 1) return raw != 0 ? 0 : 255;
        return m_palette[raw & 0xFF];
    }

    // Fills s with upper left, upper right, lower left and lower right. At or beyond an edge both
    // columns or both rows collapse onto the edge one, so nothing outside the image is read; ix =
    // -1 uses column 0 twice.
    void fetchNeighbours(int32_t ix, int32_t iy, uint32_t* s) {
        int32_t x0 = ix;
        int32_t x1 = ix + 1;
        int32_t y0 = iy;
        int32_t y1 = iy + 1;
        if (ix < 0)
            x0 = x1 = 0;
        else if (ix >= lastColumn())
            x0 = x1 = lastColumn();
        if (iy < 0)
            y0 = y1 = 0;
        else if (iy >= lastRow())
            y0 = y1 = lastRow();
        s[0] = value(x0, y0);
        s[1] = value(x1, y0);
        s[2] = value(x0, y1);
        s[3] = value(x1, y1);
    }

    bool m_expand = false;
    bool m_wide = false;
    int32_t m_sourceBits = 8;
    std::array<uint32_t, 256> m_palette{};
};

Lmf* generalPath(LmImg const& image, Lm2DTransform const& transform, LmSize const& size,
                 Lmf::Quality quality, LmPixel const& background) {
    if (transform.isSingular() != 0) return nullptr;
    const Lm2DTransform inv = transform.inverse();
    if (!isFinite(inv)) return nullptr;
    // The distance moved in the source per output column. Blending is used only when this is at
    // most 1/1.1, that is, when enlarging by about a tenth or more; otherwise, or for bitonal
    // images, the nearest filter is used.
    const double reach = std::sqrt(inv(0, 0) * inv(0, 0) + inv(1, 0) * inv(1, 0));
    const bool bilinear = reach <= bilinearReach && quality == Lmf::QualityBest &&
                          !image.rep()->colorSpace().isBitonal();
    // Comes before construction because the filters fetch the image's rep and its accessor in
    // their constructors.
    const_cast<LmImg&>(image).makeUnique();
    if (bilinear)
        return lmFinishFilter(new (std::nothrow)
                                  BilinearFilter(image, transform, inv, size, quality, background));
    return lmFinishFilter(new (std::nothrow)
                              NearestFilter(image, transform, inv, size, quality, background));
}

// Reduces the job to a scaling with positive factors: the reader delivers just the needed source
// rectangle, already flipped or turned, and the matrix is rewritten to match.
Lmf* orthogonalPath(LmImg const& image, Lm2DTransform const& transform, LmSize const& size,
                    Lmf::Quality quality, LmPixel const& background) {
    const Lm2DTransform inv = transform.inverse();
    if (transform.isSingular() != 0 || !isFinite(inv)) return nullptr;
    const LmSize imageSize = image.rep()->size();
    // The source rectangle that the output covers, widened by a pixel.
    const LmSizeReal corners[4] = {
        {-halfPixel, -halfPixel},
        {size.width - 1 + halfPixel, -halfPixel},
        {-halfPixel, size.height - 1 + halfPixel},
        {size.width - 1 + halfPixel, size.height - 1 + halfPixel},
    };
    double left = std::numeric_limits<double>::infinity();
    double top = left;
    double right = -left;
    double bottom = -left;
    for (LmSizeReal const& corner : corners) {
        const LmSizeReal mapped = inv * corner;
        left = std::min(left, std::floor(mapped.width + 0.5));
        right = std::max(right, std::floor(mapped.width + 0.5));
        top = std::min(top, std::floor(mapped.height + 0.5));
        bottom = std::max(bottom, std::floor(mapped.height + 0.5));
    }
    // The one-pixel margin is clipped to the image, so the rectangle handed to the reader never
    // leaves it.
    left = std::max(left - 1, 0.0);
    top = std::max(top - 1, 0.0);
    right = std::min(right + 1, imageSize.width - 1.0);
    bottom = std::min(bottom + 1, imageSize.height - 1.0);
    // True when the output covers no part of the image; written as negations so that NaN is
    // refused as well.
    if (!(right >= left) || !(bottom >= top)) return nullptr;
    const auto x0 = static_cast<int32_t>(left);
    const auto y0 = static_cast<int32_t>(top);
    const int32_t rw = static_cast<int32_t>(right) - x0 + 1;
    const int32_t rh = static_cast<int32_t>(bottom) - y0 + 1;
    // Tells a plain scaling from a quarter turn by the larger product, so small rounding residue
    // in the other pair does not matter.
    const bool diagonal =
        std::fabs(transform(1, 1) * transform(0, 0)) > std::fabs(transform(1, 0) * transform(0, 1));
    const double sx = diagonal ? transform(0, 0) : transform(1, 0);
    const double sy = diagonal ? transform(1, 1) : transform(0, 1);
    // Adds 1 for reversed columns, 2 for reversed rows and 4 for exchanged axes. A quarter turn
    // with transform(1, 0) = 1 and transform(0, 1) = -1 gives 6.
    const int32_t orientation = (sx < 0 ? 1 : 0) + (sy < 0 ? 2 : 0) + (diagonal ? 0 : 4);
    LmImgRep* rep = const_cast<LmImg&>(image).makeUnique();
    Lmf* reader = rep->newReader(LmSize(rw, rh), LmSize(x0, y0), orientation, -1);
    if (reader == nullptr) return nullptr;
    if (reader->isValid() == 0) {
        delete reader;
        return nullptr;
    }
    // Moves the origin to the corner of the rectangle, since the reader counts its pixels from
    // there.
    Lm2DTransform m = transform * Lm2DTransform(1.0, LmSizeReal(x0, y0));
    for (unsigned long r = 0; r < 3; ++r) {
        double a = m(r, 0);
        double b = m(r, 1);
        double c = m(r, 2);
        if (sx < 0) {
            // The reader delivers columns backwards, so u becomes rw - 1 - u. With a = -2, c = 18
            // and rw = 10, c turns into 0 and a into 2, which maps the same pixels to the same
            // places.
            c += (rw - 1) * a;
            a = -a;
        }
        if (sy < 0) {
            c += (rh - 1) * b;
            b = -b;
        }
        // Must follow the sign changes, which still refer to source columns and rows; the swap
        // then pairs the factors with the reader's exchanged axes.
        if (!diagonal) std::swap(a, b);
        m(r, 0) = a;
        m(r, 1) = b;
        m(r, 2) = c;
    }
    return lmNewOrthogonalEngine(reader->castToReadContext(), m, size, quality, background);
}

}  // namespace

// Returns null for an unusable size, an invalid or empty image or a non-finite matrix, and passes
// on null from either route.
Lmf* newLmfAnyAffine(LmImg const& image, Lm2DTransform const& transform, LmSize const& size,
                     Lmf::Quality quality, LmPixel const& background) {
    // The upper limit keeps the byte offset of a four-byte pixel, at most 4 * 2^26, within
    // int32_t.
    const bool sizeUsable = size.width > 0 && size.height > 0 && size.width <= largestSide &&
                            size.height <= largestSide;
    if (!sizeUsable || !image.isValid() || !isFinite(transform)) return nullptr;
    const LmSize imageSize = image.rep()->size();
    if (imageSize.width < 1 || imageSize.height < 1) return nullptr;
    if (transform.isNonOrthoRotation() != 0)
        return generalPath(image, transform, size, quality, background);
    return orthogonalPath(image, transform, size, quality, background);
}
