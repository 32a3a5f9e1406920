/*
 * Reduces images to one bit or to palette indices through two factories. Both return the input
 * itself when it already has the target space, and both relabel or convert one-bit and two-entry
 * inputs. newLmfDiffuse chains conversion filters, first bringing the input to gray or RGB where
 * needed. newLmfOrderedDither settles the threshold matrix, then builds a filter whose constructor
 * turns the palette's ramps or the gray scale into lookup tables. For each row, that filter
 * compares table values with one matrix row, chosen by the phase and a running row counter.
 */
#include "raster/filters/dither.h"

#include "raster/filters/conversion.h"
#include "raster/filters/factory.h"
#include "raster/filters/pixel_math.h"
#include "raster/filters/read_context.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

namespace {

constexpr int32_t levels = 256;
// 16 x 16 gives 256 thresholds, one per gray level; a larger matrix would have more thresholds
// than a byte can tell apart.
constexpr long largestBitonalOrder = 16;
// A caller's matrix may have any order from 1 up. Its n x n thresholds are copied, and an order
// beyond this one, far more than any dither needs, is refused rather than copied: a hostile order
// would overflow n x n or exhaust memory.
constexpr long largestOrder = 256;
constexpr long fallbackOrder = 8;

bool hasIndicesZeroAndOne(CsSpace const& space) {
    return space.isPalette() && space.firstIndex() == 0 && space.entryCount() == 2;
}

/// Step 3 of both factories: 1-bit and two-entry inputs are relabelled or converted.
Lmf* relabelOrConvert(Lmf* input, CsSpace const& colorSpace) {
    // Relabelling changes the input in place and adds no stage, so the same pointer goes back to
    // the caller.
    if (hasIndicesZeroAndOne(colorSpace)) {
        input->setColorSpace(colorSpace);
        return input;
    }
    return newLmfConvert(input, colorSpace, LmPixTyp(LmPixTyp::Invalid), lmPixelNull);
}

// Both conditions must hold: one-bit data, or a space of two entries in any pixel type, has
// nothing left to dither.
bool needsReduction(Lmf* input) {
    return input->pixTyp().index() != LmPixTyp::Bitonal && input->colorSpace().entryCount() != 2;
}

/// The input as a context converted to `kind` in `type`, or null (the input then deleted only
/// when `takeOver` is set).
LmReadContext* convertedTo(LmReadContext* input, int32_t type, int32_t kind) {
    return lmConvertFilter(input, LmPixTyp(type), kind, false, lmPixelZero);
}

/// The generated dispersed-dot matrix of order n, a power of two.
std::vector<int32_t> dispersedDots(int32_t n) {
    int32_t bitPairs = 0;
    while ((1 << bitPairs) < n) ++bitPairs;
    std::vector<int32_t> matrix(static_cast<size_t>(n) * static_cast<size_t>(n));
    for (int32_t row = 0; row < n; ++row) {
        for (int32_t column = 0; column < n; ++column) {
            int32_t i = row;
            int32_t j = column;
            int32_t value = 0;
            // Each pass takes the lowest bit of row and column and pushes earlier bits up, so the
            // lowest coordinate bits weigh most and neighbouring cells get distant thresholds.
            // Order 2 gives the rows 0 2 and 3 1; order n holds each value from 0 to n * n - 1
            // once.
            for (int32_t k = 0; k < bitPairs; ++k) {
                value = (value << 2) | (((j ^ i) & 1) << 1) | (i & 1);
                i >>= 1;
                j >>= 1;
            }
            matrix[static_cast<size_t>(row * n + column)] = value;
        }
    }
    return matrix;
}

// The % operator keeps the dividend's sign, so a negative phase needs the correction: -3 with
// order 8 gives 5, a valid matrix index.
int32_t positiveModulo(int32_t value, int32_t n) {
    const int32_t r = value % n;
    return r < 0 ? r + n : r;
}

/// One channel's levels for the ordered dither into a colour cube.
struct ChannelTable {
    // Palette index contribution of the level at or below each value; channel 0's also includes
    // the palette's first index.
    std::array<int32_t, levels> base{};
    // How far the value lies towards the next level, in matrix cells from 0 to order * order.
    std::array<int32_t, levels> fraction{};
    int32_t step = 1;
};

// Dithers one input row to one output row. It owns the output buffer and refills it for every row,
// so a returned row must be used before the next is produced.
class OrderedDitherFilter : public LmFilter {
public:
    OrderedDitherFilter(Lmf* input, CsSpace const& colorSpace, int32_t order, LmSize const& phase,
                        std::vector<int32_t> matrix, bool bitonal)
        : LmFilter(1),
          m_order(order),
          m_phase(phase),
          m_matrix(std::move(matrix)),
          m_bitonal(bitonal) {
        const LmSize size = input->size();
        const int32_t squares = order * order;
        if (bitonal) {
            init(size, LmPixTyp(LmPixTyp::Bitonal), colorSpace);
            connectInput(0, input, LmPixTyp(LmPixTyp::Byte), csGray);
            const int32_t divisor = std::max(levels / squares, 1);
            // Black gets -1 so that even threshold 0 leaves its bit clear. With order 8 the
            // divisor is 4: gray 100 becomes 25 and sets the cells with thresholds 0 to 25, while
            // 255 becomes 63 and sets them all.
            m_levels[0] = -1;
            for (int32_t v = 1; v < levels; ++v) m_levels[static_cast<size_t>(v)] = v / divisor;
        } else {
            m_channels = colorSpace.isGray() ? 1 : 3;
            init(size, LmPixTyp(LmPixTyp::Byte), colorSpace);
            if (m_channels == 1)
                connectInput(0, input, LmPixTyp(LmPixTyp::Byte), csGray);
            else
                connectInput(0, input, LmPixTyp(LmPixTyp::Rgb), csRgb);
            // A constructor cannot return failure, so a palette without usable ramps is recorded
            // here for the factory's finishing step.
            if (!buildChannels(colorSpace, squares)) markIncomplete();
        }
        m_output = newOutputBuffer();
    }
    ~OrderedDitherFilter() override { delete m_output; }

protected:
    LmBuffer const* produceRow() override {
        uint8_t const* row = getNextInputRow(0)->rowForReading();
        uint8_t* out = m_output->rowForWriting();
        // The phase shifts the matrix against the image; the row counter then moves down one
        // matrix row per output row and wraps at the order.
        const int32_t matrixRow = positiveModulo(m_phase.height + m_row, m_order);
        int32_t const* thresholds =
            m_matrix.data() + static_cast<size_t>(matrixRow) * static_cast<size_t>(m_order);
        int32_t column = positiveModulo(m_phase.width, m_order);
        const int32_t width = size().width;
        for (int32_t x = 0; x < width; ++x) {
            const int32_t threshold = thresholds[column];
            if (m_bitonal)
                lm::setBit(out, x, m_levels[row[x]] >= threshold);
            else
                out[x] = paletteIndex(row, x, threshold);
            if (++column == m_order) column = 0;
        }
        ++m_row;
        return m_output;
    }

    // A second reading must start at the same matrix row, or the pattern would shift between
    // passes.
    void processRestore() override { m_row = 0; }

private:
    // Fills one table per channel. The stride is the product of the earlier channels' counts, so
    // counts 6, 6, 6 give steps 1, 6, 36 and the channel contributions simply add up to an index.
    bool buildChannels(CsSpace const& palette, int32_t squares) {
        CsSpaceRep const* rep = palette.rep();
        int32_t const* counts = rep != nullptr ? rep->rampCounts() : nullptr;
        if (counts == nullptr) return false;
        int32_t stride = 1;
        for (int32_t c = 0; c < m_channels; ++c) {
            const int32_t count = counts[c];
            if (count < 1) return false;
            ChannelTable& table = m_tables[c];
            table.step = stride;
            const int32_t offset = c == 0 ? palette.firstIndex() : 0;
            const int32_t highest = rep->rampLevel(c, count - 1);
            for (int32_t v = 0; v < levels; ++v) {
                // Above the top level the fraction is 0, so no threshold can step past the
                // channel's last level into another channel's indices.
                if (v > highest) {
                    table.base[static_cast<size_t>(v)] = offset + (count - 1) * stride;
                    table.fraction[static_cast<size_t>(v)] = 0;
                    continue;
                }
                int32_t i = 0;
                while (i + 1 < count && rep->rampLevel(c, i + 1) <= v) ++i;
                const int32_t low = rep->rampLevel(c, i);
                const int32_t high = i + 1 < count ? rep->rampLevel(c, i + 1) : low;
                table.base[static_cast<size_t>(v)] = offset + i * stride;
                const bool between = v >= low && high > low;
                // With levels 0 and 51 and order 4, value 17 gives 17 / 51 * 16, rounded to 5:
                // five of the sixteen cells of a generated matrix take the upper level.
                table.fraction[static_cast<size_t>(v)] =
                    between ? static_cast<int32_t>(std::lround(static_cast<double>(v - low) /
                                                               (high - low) * squares))
                            : 0;
            }
            stride *= count;
        }
        return true;
    }

    // All channels of a pixel share one threshold. The comparison is strict, so a fraction of 0
    // never steps up when thresholds start at 0.
    uint8_t paletteIndex(uint8_t const* row, int32_t x, int32_t threshold) const {
        int32_t index = 0;
        for (int32_t c = 0; c < m_channels; ++c) {
            const uint8_t value = m_channels == 1 ? row[x] : row[x * lm::bytesPerWidePixel + c];
            ChannelTable const& table = m_tables[c];
            index += table.base[value];
            if (threshold < table.fraction[value]) index += table.step;
        }
        return static_cast<uint8_t>(index);
    }

    int32_t m_order;
    LmSize m_phase;
    std::vector<int32_t> m_matrix;
    bool m_bitonal;
    int32_t m_channels = 1;
    int32_t m_row = 0;
    std::array<int32_t, levels> m_levels{};
    ChannelTable m_tables[3];
    LmBuffer* m_output = nullptr;
};

}  // namespace

Lmf* newLmfDiffuse(Lmf* input, CsSpace const& colorSpace) {
    if (input == nullptr) return nullptr;
    if (colorSpace.isSame(input->colorSpace())) return input;
    if (!needsReduction(input)) return relabelOrConvert(input, colorSpace);
    LmReadContext* context = input->castToReadContext();
    if (hasIndicesZeroAndOne(colorSpace)) {
        LmReadContext* bits = lmNewConversionFilter(context, LmPixTyp(LmPixTyp::Bitonal), csBitonal,
                                                    false, lmPixelNull);
        return bits;
    }
    if (!colorSpace.isPalette()) return nullptr;
    // A gray palette needs gray input, and a colour palette needs RGB in place of gray; other
    // inputs go to the index conversion as they are.
    LmReadContext* prepared = context;
    if (colorSpace.isGray())
        prepared = convertedTo(context, LmPixTyp::Byte, kCsGray);
    else if (input->colorSpace().isGray())
        prepared = convertedTo(context, LmPixTyp::Rgb, kCsRgb);
    if (prepared == nullptr) return nullptr;
    LmReadContext* indices =
        lmNewConversionFilter(prepared, LmPixTyp(LmPixTyp::Byte), colorSpace, false, lmPixelNull);
    // The intermediate filter must let go of its input before it is deleted, because on failure
    // the input still belongs to the caller.
    if (indices == nullptr && prepared != context) {
        prepared->releaseInput(0);
        delete prepared;
    }
    if (indices == nullptr) return nullptr;
    return indices;
}

Lmf* newLmfOrderedDither(Lmf* input, CsSpace const& colorSpace, long order, LmSize const& phase,
                         long const* matrix) {
    if (input == nullptr) return nullptr;
    if (colorSpace.isSame(input->colorSpace())) return input;
    if (!needsReduction(input)) return relabelOrConvert(input, colorSpace);
    const bool bitonal = hasIndicesZeroAndOne(colorSpace);
    if (!bitonal && !colorSpace.isPalette()) return nullptr;
    std::vector<int32_t> thresholds;
    long n = order;
    if (matrix != nullptr) {
        if (n < 1 || n > largestOrder || (bitonal && n > largestBitonalOrder)) return nullptr;
        // The caller's array must hold n * n entries. Their values are taken as given, while the
        // level tables are scaled for thresholds from 0 to n * n - 1.
        thresholds.assign(matrix, matrix + n * n);
    } else {
        // Without a matrix, an unsupported order is replaced, not refused: 5 becomes 8.
        if (n != 2 && n != 4 && n != 16) n = fallbackOrder;
        thresholds = dispersedDots(static_cast<int32_t>(n));
    }
    return lmFinishFilter(new (std::nothrow) OrderedDitherFilter(
        input, colorSpace, static_cast<int32_t>(n), phase, std::move(thresholds), bitonal));
}
