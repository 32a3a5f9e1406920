/*
 * Resamples the rows of an input filter to a new size, first down the columns and then along the
 * row. newLmfScale() converts the input where its pixels cannot be averaged, works out the output
 * size and builds a ScaleFilter, whose setUp() makes a table for each axis that changes length.
 * Output is made on demand: a plane's row source asks the filter for a row, and the filter pulls
 * input rows of all planes together, combines them into one row of input width per plane, and then
 * resizes that row. Input rows are pulled strictly forward, so asking for an earlier output row
 * restarts the input.
 */
#include "raster/filters/scale.h"

#include "raster/filters/color_adjust.h"
#include "raster/filters/conversion.h"
#include "raster/filters/pixel_math.h"
#include "raster/filters/read_context.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

// 250 entries leave 249 intervals, so position -2 falls on entry 0 and position 2 on entry 249.
constexpr int32_t integralSize = 250;
constexpr double integralStep = 62.25;  // 249 / 4
// Kernel positions are divided by the support, so 1.1 widens the kernel to reach 2.2 source pixels
// to either side when enlarging.
constexpr double enlargingSupport = 1.1;
constexpr double reducingSupport = 1.0;
// Cubic weights are whole numbers in which 256 stands for an area of 1.
constexpr int32_t weightScale = 256;
constexpr int32_t bitsPerByte = 8;
// Rows of up to this many pixels keep their byte counts within 32 bits at any pixel size.
constexpr int64_t largestSide = 1 << 26;

/// The cubic of B = C = 1/3.
double mitchell(double x) {
    // The kernel is even, so the distance alone selects the piece. Both pieces give 1/18 at a
    // distance of 1, and the outer one reaches 0 at 2, so the curve has no jumps.
    const double a = std::fabs(x);
    if (a < 1) return (7.0 / 6) * a * a * a - 2 * a * a + 8.0 / 9;
    if (a < 2) return -(7.0 / 18) * a * a * a + 2 * a * a - (10.0 / 3) * a + 16.0 / 9;
    return 0;
}

/// The normalised integral of the kernel, in 250 steps over -2 ... 2.
std::array<double, integralSize> const& kernelIntegral() {
    static const std::array<double, integralSize> table = [] {
        std::array<double, integralSize> sums{};
        double sum = 0;
        for (int32_t i = 0; i < integralSize; ++i) {
            sum += mitchell(i * 4.0 / 249 - 2);
            sums[static_cast<size_t>(i)] = sum;
        }
        // Dividing by the total makes the last entry exactly 1, which matches the value
        // integralAt() returns beyond the end of the table.
        for (double& value : sums) value /= sum;
        return sums;
    }();
    return table;
}

// Reads the integral between two table entries by linear interpolation: x = 0 gives p = 124.5,
// halfway between entries 124 and 125.
double integralAt(double x) {
    std::array<double, integralSize> const& table = kernelIntegral();
    const double p = (x + 2) * integralStep;
    if (p < 0) return 0;
    // Besides saturating, this keeps the index at 248 or less, so that the entry after it still
    // lies inside the table.
    if (p >= integralSize - 1) return 1;
    const auto at = static_cast<int32_t>(std::floor(p));
    const double low = table[static_cast<size_t>(at)];
    const double high = table[static_cast<size_t>(at) + 1];
    return low + (high - low) * (p - at);
}

/// How one axis of `in` source pixels becomes `out` output pixels.
struct AxisTable {
    // One table serves both axes, and the kind decides how index and amount are read. Mean uses
    // neither of them.
    enum class Kind { Pick, Interpolate, Box, Cubic, Mean };

    Kind kind = Kind::Pick;
    int32_t in = 0;
    int32_t out = 0;
    /// Pick: the source index; Interpolate: v; Box: the group's first index; Cubic: the first tap.
    std::vector<int32_t> index;
    /// Interpolate: the weight w of v + 1; Box: the group's count; Cubic: the tap count.
    std::vector<int32_t> amount;
    /// Cubic: the weight sum of each output pixel and the taps' weights, taps of pixel j from
    /// weightStart[j].
    std::vector<int32_t> weightSum;
    // Offsets into weights, which holds the taps of all output pixels one after another.
    std::vector<int32_t> weightStart;
    std::vector<int32_t> weights;
    // The largest tap count of any output pixel; for the cubic on the rows it sets how many input
    // rows the ring must hold.
    int32_t maxTaps = 1;
};

// Each output pixel takes the source pixel at its relative position, rounded down: 10 pixels to 4
// gives the indices 0, 2, 5 and 7. The indices never decrease, which lets the row axis read its
// input forward only.
bool buildPick(AxisTable& t) {
    t.kind = AxisTable::Kind::Pick;
    t.index.resize(static_cast<size_t>(t.out));
    for (int32_t i = 0; i < t.out; ++i) {
        const double quotient = static_cast<double>(i) / t.out;
        t.index[static_cast<size_t>(i)] = std::min(lm::truncate(quotient * t.in), t.in - 1);
    }
    return true;
}

void buildLinear(AxisTable& t) {
    t.index.resize(static_cast<size_t>(t.out));
    t.amount.resize(static_cast<size_t>(t.out));
    if (t.out > t.in) {
        t.kind = AxisTable::Kind::Interpolate;
        // The first and last output pixels land on the first and last source pixels. Since out
        // exceeds in here, out is at least 2 and the divisor is not zero. For 3 pixels to 5 the
        // step is 0.5, so pixel 3 lies at 1.5: v is 1 and the weight of its successor is
        // truncate(0.5 * 255) = 127.
        const double step = static_cast<double>(t.in - 1) / (t.out - 1);
        for (int32_t i = 0; i < t.out; ++i) {
            const double x = step * i;
            const int32_t v = std::min(lm::truncate(x), t.in - 1);
            t.index[static_cast<size_t>(i)] = v;
            t.amount[static_cast<size_t>(i)] = lm::truncate((x - v) * 255);
        }
        return;
    }
    t.kind = AxisTable::Kind::Box;
    // Each group starts where the one before it ended, so no source pixel is skipped or counted
    // twice. For 5 pixels to 2 the ends are 2 and 5, which gives a group of 2 from index 0 and a
    // group of 3 from index 2.
    int32_t previousEnd = 0;
    for (int32_t i = 0; i < t.out; ++i) {
        const double quotient = static_cast<double>(i + 1) / t.out;
        const int32_t end = std::min(lm::truncate(quotient * t.in), t.in);
        t.index[static_cast<size_t>(i)] = std::min(previousEnd, t.in - 1);
        t.amount[static_cast<size_t>(i)] = end - previousEnd;
        previousEnd = end;
    }
    t.maxTaps = 0;
}

/// The whole axis averaged into each output pixel: where the cubic weights sum to nothing (one
/// output pixel, or one source pixel).
void buildMean(AxisTable& t) {
    t.kind = AxisTable::Kind::Mean;
}

// A tap's weight is the kernel area that falls to its source pixel, taken as the difference of two
// integral values. Here m is the source distance between neighbouring output pixels and f is its
// counterpart in the other direction.
void buildCubic(AxisTable& t) {
    const bool enlarging = t.out > t.in;
    const double m = static_cast<double>(t.in - 1) / t.out;
    const double f = static_cast<double>(t.out - 1) / t.in;
    t.kind = AxisTable::Kind::Cubic;
    t.index.resize(static_cast<size_t>(t.out));
    t.amount.resize(static_cast<size_t>(t.out));
    t.weightSum.resize(static_cast<size_t>(t.out));
    t.weightStart.resize(static_cast<size_t>(t.out));
    t.weights.clear();
    t.maxTaps = 1;
    for (int32_t j = 0; j < t.out; ++j) {
        int32_t first = 0;
        int32_t last = 0;
        // The window covers two kernel units to either side, in source pixels when enlarging and
        // in output pixels when reducing. Enlarging 5 pixels to 9 gives m = 4/9, so pixel 4 takes
        // taps 0 to 4; reducing 9 to 4 gives m = 2, so pixel 2 takes taps 0 to 8.
        if (enlarging) {
            first = lm::truncate(m * j - 2);
            last = lm::truncate(m * (j + 1) + 2);
        } else {
            first = lm::truncate(m * j - 2 * m);
            last = lm::truncate(m * j + 2 * m);
        }
        // Taps beyond the edges are dropped, not mirrored. The weight sum of the remaining taps
        // becomes the divisor, so the edges do not darken.
        first = std::clamp(first, 0, t.in - 1);
        last = std::clamp(last, 0, t.in - 1);
        int32_t sum = 0;
        t.weightStart[static_cast<size_t>(j)] = static_cast<int32_t>(t.weights.size());
        for (int32_t k = first; k <= last; ++k) {
            double area = 0;
            if (enlarging) {
                // The absolute value keeps every weight at zero or above, which the later
                // conversion of weights and sums to unsigned relies on.
                area = std::fabs(integralAt((m * (j + 1) - k) / enlargingSupport) -
                                 integralAt((m * j - k) / enlargingSupport)) *
                       f;
            } else {
                const double z = f * k - j;
                area = std::fabs(integralAt((z + f) / reducingSupport) -
                                 integralAt(z / reducingSupport)) *
                       m;
            }
            // Rounded to the nearest unit: an area of 0.3 gives 76.8 + 0.5, cut to 77. Because of
            // this rounding the weights need not add up to 256, so their real sum is stored and
            // used as the divisor.
            const int32_t weight = lm::truncate(area * weightScale + 0.5);
            t.weights.push_back(weight);
            sum += weight;
        }
        t.index[static_cast<size_t>(j)] = first;
        t.amount[static_cast<size_t>(j)] = last - first + 1;
        t.weightSum[static_cast<size_t>(j)] = sum;
        t.maxTaps = std::max(t.maxTaps, last - first + 1);
        // With one output pixel f is 0, and with one source pixel m is 0; either way the areas
        // vanish. Switching to the mean keeps a zero sum from ever being used as a divisor. The
        // tables stay half filled, which does no harm because Mean does not read them.
        if (sum == 0) {
            buildMean(t);
            return;
        }
    }
}

/// False when memory runs out.
bool buildAxis(AxisTable& t, int32_t in, int32_t out, int32_t quality) {
    t.in = in;
    t.out = out;
    // The vectors throw when they cannot grow; catching that here turns it into the false that
    // setUp() passes on to newLmfScale().
    try {
        switch (quality) {
            case Lmf::QualityNearest:
                return buildPick(t);
            case Lmf::QualityLinear:
                buildLinear(t);
                return true;
            default:
                buildCubic(t);
                return true;
        }
    } catch (std::bad_alloc const&) {
        return false;
    }
}

/// max(1, truncate(length x scale + 0.5)), or 0 when that is beyond what a row can address.
int32_t scaledLength(int32_t length, double scale) {
    // A length of 5 at scale 0.5 gives 3, and a length of 3 at scale 0.1 gives 0, which is raised
    // to 1.
    const double scaled = std::trunc(length * scale + 0.5);
    // Written as a negated comparison so that a product that is not a number is refused along with
    // one that is too large or infinite. The check must precede the cast, which is undefined for
    // values outside the int32_t range.
    if (!(scaled <= static_cast<double>(largestSide))) return 0;
    return static_cast<int32_t>(std::max(scaled, 1.0));
}

class ScaleFilter;

/// The row source of one plane: the scale filter makes every plane's row of a step at once, so
/// that the input's planes are pulled together.
class ScalePlaneSource : public LmRowSource {
public:
    ScalePlaneSource(ScaleFilter* filter, int32_t plane);
    LmBuffer const* nextRow() override;
    int32_t rowsRemaining() const override;
    void rewind() override {
        m_row = 0;
        LmRowSource::rewind();
    }

private:
    ScaleFilter* m_filter;
    // The next output row of this plane. Each plane counts for itself, while the filter remembers
    // just the one row it made last.
    int32_t m_row = 0;
};

// Holds the state shared by the planes: how far the input has been read, which output row is
// current, and the working buffers. The plane sources only keep their positions and call row().
class ScaleFilter : public LmReadContext {
public:
    ScaleFilter(LmReadContext* input, int32_t quality, LmSize const& size)
        : LmReadContext(1), m_quality(quality) {
        setInput(0, input);
        initLayout(size, input->pixTyp(), input->colorSpace(), input->planeCount() > 1);
        m_bits = bitsPerPlanePixel();
    }
    ~ScaleFilter() override {
        for (int32_t plane = 0; plane < maxPlanes; ++plane) {
            delete m_vertical[plane];
            delete m_output[plane];
        }
    }

    /// The tables, buffers and row sources; false when memory runs out.
    bool setUp() {
        // A quality outside the known range leaves the filter without tables and row sources; true
        // means here only that memory did not run out.
        if (m_quality < Lmf::QualityNearest || m_quality > Lmf::QualityBest) return true;
        LmReadContext* in = inputContext(0);
        const LmSize from = in->size();
        // An axis of unchanged length gets no table, and its pixels are copied through.
        m_scaleColumns = size().width != from.width;
        m_scaleRows = size().height != from.height;
        if (m_scaleColumns && !buildAxis(m_columns, from.width, size().width, m_quality))
            return false;
        if (m_scaleRows && !buildAxis(m_rows, from.height, size().height, m_quality)) return false;
        // Comes after the tables because the ring size depends on the kind and the tap count of
        // the row table.
        if (!makeBuffers(from.width)) return false;
        for (int32_t plane = 0; plane < planeCount(); ++plane) {
            auto* source = new (std::nothrow) ScalePlaneSource(this, plane);
            if (source == nullptr) return false;
            setBuffer(plane, source);
        }
        return true;
    }

    void rewindOwnRows() override {
        LmReadContext::rewindOwnRows();
        // Both counters describe the input's position, so they go back together; resetting one
        // alone would pair output rows with the wrong input rows.
        m_pulled = 0;
        m_madeRow = -1;
    }

    /// Plane `plane`'s output row `row`, making every plane's row when it is not made yet.
    LmBuffer const* row(int32_t plane, int32_t row) {
        // In interleaved reading the first plane to ask causes the work and the others find their
        // row ready. In plane by plane reading the second plane asks for row 0 while the last row
        // is current, which triggers the restart below.
        if (row != m_madeRow) {
            if (row < m_madeRow) {
                // Read plane by plane: the input and this plane's rows start again.
                inputContext(0)->restore();
                m_pulled = 0;
                m_madeRow = -1;
            }
            while (m_madeRow < row) makeRow(m_madeRow + 1);
        }
        return m_output[plane];
    }

private:
    bool makeBuffers(int32_t inputWidth) {
        const int32_t planes = planeCount();
        const int32_t inputRowBytes = static_cast<int32_t>(lmRowBytes(m_bits, inputWidth));
        const int32_t outputRowBytes = bytesPerPlaneRow();
        m_ringSize = ringRows();
        // A failure part way leaves some buffers allocated; the destructor frees them, since
        // unused slots are null.
        try {
            for (int32_t plane = 0; plane < planes; ++plane) {
                m_output[plane] = newLmBuffer(outputRowBytes, nullptr);
                m_vertical[plane] = newLmBuffer(inputRowBytes, nullptr);
                if (m_output[plane] == nullptr || m_vertical[plane] == nullptr) return false;
                m_ring[plane].assign(
                    static_cast<size_t>(m_ringSize) * static_cast<size_t>(inputRowBytes), 0);
            }
            m_sums.assign(static_cast<size_t>(inputWidth), 0);
        } catch (std::bad_alloc const&) {
            return false;
        }
        m_inputRowBytes = inputRowBytes;
        return true;
    }

    /// Input rows kept: two for interpolation, the largest tap count for the cubic.
    int32_t ringRows() const {
        // Kinds that use each input row as it arrives need no ring: picking, box groups, the mean,
        // and rows that are not scaled.
        if (!m_scaleRows) return 0;
        if (m_rows.kind == AxisTable::Kind::Interpolate) return 2;
        if (m_rows.kind == AxisTable::Kind::Cubic) return m_rows.maxTaps;
        return 0;
    }

    /// Pulls the next input row of every plane; with a ring, keeps a copy of it.
    void pullInputRow() {
        LmReadContext* in = inputContext(0);
        for (int32_t plane = 0; plane < planeCount(); ++plane) {
            in->markRead();
            LmRowSource* source = in->rowSource(plane);
            LmBuffer const* buffer = source != nullptr ? source->nextRow() : nullptr;
            m_current[plane] = buffer != nullptr ? buffer->rowForReading() : nullptr;
            // m_current points at the latest row alone, so kinds that combine several rows at a
            // later time need their own copy.
            if (m_ringSize > 0 && m_current[plane] != nullptr) {
                uint8_t* slot = ringSlot(plane, m_pulled);
                std::memcpy(slot, m_current[plane], static_cast<size_t>(m_inputRowBytes));
            }
        }
        // Advanced after the loop, so that all planes store this row under the same index.
        ++m_pulled;
    }

    uint8_t* ringSlot(int32_t plane, int32_t inputRow) {
        // Row numbers wrap around: in a ring of 4 rows, input row 5 takes slot 1 and replaces row
        // 1. The ring size must not be zero here.
        const size_t slot = static_cast<size_t>(inputRow % m_ringSize);
        return m_ring[plane].data() + slot * static_cast<size_t>(m_inputRowBytes);
    }

    /// Pulls until input row `last` is the latest one pulled.
    void pullThrough(int32_t last) {
        while (m_pulled <= last) pullInputRow();
    }

    void makeRow(int32_t row) {
        // Cleared first, so that a plane without a row this time does not reuse the pointer of the
        // row before.
        for (int32_t plane = 0; plane < planeCount(); ++plane) m_verticalRows[plane] = nullptr;
        if (!m_scaleRows) {
            pullThrough(row);
            for (int32_t plane = 0; plane < planeCount(); ++plane)
                m_verticalRows[plane] = m_current[plane];
        } else {
            vertical(row);
        }
        for (int32_t plane = 0; plane < planeCount(); ++plane) horizontal(plane);
        // Set after the row is complete, because the Mean case in vertical() checks for a negative
        // value to recognise the first row.
        m_madeRow = row;
    }

    void vertical(int32_t row) {
        const AxisTable& t = m_rows;
        switch (t.kind) {
            case AxisTable::Kind::Pick:
                // Dropping rows of a 1-bit image would erase thin horizontal lines, so reduction
                // merges the group instead. Enlarging just repeats rows.
                if (m_bits == 1 && t.out < t.in)
                    orRows(row);
                else
                    pickRow(t.index[static_cast<size_t>(row)]);
                break;
            case AxisTable::Kind::Interpolate:
                interpolateRows(row);
                break;
            case AxisTable::Kind::Box:
                averageRows(t.index[static_cast<size_t>(row)], t.amount[static_cast<size_t>(row)]);
                break;
            case AxisTable::Kind::Mean:
                // The average is the same for all output rows, so the first one consumes the whole
                // input and later ones take the result still held in m_vertical.
                if (m_pulled < t.in || m_madeRow < 0)
                    averageRows(0, t.in);
                else
                    reuseVertical();
                break;
            case AxisTable::Kind::Cubic:
                cubicRows(row);
                break;
        }
    }

    void pickRow(int32_t inputRow) {
        // When enlarging, neighbouring output rows often share an index; then nothing is pulled
        // and m_current still holds the wanted row.
        pullThrough(inputRow);
        for (int32_t plane = 0; plane < planeCount(); ++plane)
            m_verticalRows[plane] = m_current[plane];
    }

    /// The rows of the output row's group OR-ed: a set bit is black, so thin lines survive.
    void orRows(int32_t row) {
        const AxisTable& t = m_rows;
        const int32_t first = t.index[static_cast<size_t>(row)];
        // A group ends where the next begins, and the last one runs to the end of the input: 10
        // rows to 4 gives rows 0-1, 2-4, 5-6 and 7-9.
        const int32_t end = row + 1 < t.out ? t.index[static_cast<size_t>(row) + 1] : t.in;
        const int32_t last = std::max(first, end - 1);
        for (int32_t plane = 0; plane < planeCount(); ++plane)
            std::memset(m_vertical[plane]->rowForWriting(), 0,
                        static_cast<size_t>(m_inputRowBytes));
        // Rows before the group are passed over.
        pullThrough(first - 1);
        while (m_pulled <= last) {
            pullInputRow();
            for (int32_t plane = 0; plane < planeCount(); ++plane) {
                uint8_t* sum = m_vertical[plane]->rowForWriting();
                for (int32_t i = 0; i < m_inputRowBytes; ++i)
                    sum[i] = static_cast<uint8_t>(sum[i] | m_current[plane][i]);
            }
        }
        for (int32_t plane = 0; plane < planeCount(); ++plane)
            m_verticalRows[plane] = m_vertical[plane]->rowForReading();
    }

    void interpolateRows(int32_t row) {
        const AxisTable& t = m_rows;
        const int32_t v = t.index[static_cast<size_t>(row)];
        // On the last input row there is no successor, so the row is blended with itself.
        const int32_t next = std::min(v + 1, t.in - 1);
        // After this the ring's two slots hold exactly the rows needed, v and its successor,
        // because the latest row pulled is next.
        pullThrough(next);
        const auto w = static_cast<uint32_t>(t.amount[static_cast<size_t>(row)]);
        const int32_t width = inputContext(0)->size().width;
        for (int32_t plane = 0; plane < planeCount(); ++plane) {
            uint8_t const* low = ringSlot(plane, v);
            uint8_t const* high = ringSlot(plane, next);
            uint8_t* out = m_vertical[plane]->rowForWriting();
            // The two weights add up to 255: with w = 127 the upper neighbour counts 127 and the
            // lower one 128.
            for (int32_t x = 0; x < width; ++x)
                out[x] = static_cast<uint8_t>(lmProduct(w, high[x]) + lmProduct(255 - w, low[x]));
            m_verticalRows[plane] = out;
        }
    }

    void averageRows(int32_t first, int32_t count) {
        const int32_t width = inputContext(0)->size().width;
        // The loop below takes whatever rows come next, so the input has to stand at the start of
        // the group.
        pullThrough(first - 1);
        for (int32_t plane = 0; plane < planeCount(); ++plane) {
            std::fill(m_sums.begin(), m_sums.end(), 0u);
            // Rows arrive for all planes at once, so each plane needs a running sum of its own.
            // Copying m_sums gives it the right length and zeros in one go.
            m_planeSums[plane] = m_sums;
        }
        for (int32_t i = 0; i < std::max(count, 1); ++i) {
            pullInputRow();
            for (int32_t plane = 0; plane < planeCount(); ++plane) {
                uint32_t* sums = m_planeSums[plane].data();
                for (int32_t x = 0; x < width; ++x) sums[x] += m_current[plane][x];
            }
        }
        const auto divisor = static_cast<uint32_t>(std::max(count, 1));
        for (int32_t plane = 0; plane < planeCount(); ++plane) {
            uint8_t* out = m_vertical[plane]->rowForWriting();
            uint32_t const* sums = m_planeSums[plane].data();
            // The division cuts off: samples 10 and 11 sum to 21 and give 10.
            for (int32_t x = 0; x < width; ++x) out[x] = static_cast<uint8_t>(sums[x] / divisor);
            m_verticalRows[plane] = out;
        }
    }

    void reuseVertical() {
        for (int32_t plane = 0; plane < planeCount(); ++plane)
            m_verticalRows[plane] = m_vertical[plane]->rowForReading();
    }

    void cubicRows(int32_t row) {
        const AxisTable& t = m_rows;
        const int32_t first = t.index[static_cast<size_t>(row)];
        const int32_t taps = t.amount[static_cast<size_t>(row)];
        // The ring holds the largest tap count of any output row, so once the last tap is pulled,
        // the first one has not been overwritten yet.
        pullThrough(first + taps - 1);
        int32_t const* weights = t.weights.data() + t.weightStart[static_cast<size_t>(row)];
        const auto sum = static_cast<uint32_t>(t.weightSum[static_cast<size_t>(row)]);
        const int32_t width = inputContext(0)->size().width;
        for (int32_t plane = 0; plane < planeCount(); ++plane) {
            uint32_t* sums = m_sums.data();
            // Starting from half the divisor rounds to nearest: weights 100 and 156 on samples 10
            // and 11 give 2716 + 128 = 2844, and 2844 / 256 is 11 where 2716 / 256 would be 10.
            // One buffer is enough, since the ring lets the planes be worked one after another.
            std::fill(m_sums.begin(), m_sums.end(), sum / 2);
            for (int32_t k = 0; k < taps; ++k) {
                uint8_t const* samples = ringSlot(plane, first + k);
                const auto weight = static_cast<uint32_t>(weights[k]);
                for (int32_t x = 0; x < width; ++x) sums[x] += weight * samples[x];
            }
            uint8_t* out = m_vertical[plane]->rowForWriting();
            for (int32_t x = 0; x < width; ++x)
                out[x] = static_cast<uint8_t>(std::min<uint32_t>(sums[x] / sum, 255));
            m_verticalRows[plane] = out;
        }
    }

    // Turns the plane's row of input width into its output row. Without an input row the output
    // buffer is left as it is.
    void horizontal(int32_t plane) {
        uint8_t const* in = m_verticalRows[plane];
        uint8_t* out = m_output[plane]->rowForWriting();
        if (in == nullptr) return;
        if (!m_scaleColumns) {
            // The smaller of the two row sizes limits the copy, so neither buffer is overrun.
            std::memcpy(out, in,
                        static_cast<size_t>(std::min(bytesPerPlaneRow(), m_inputRowBytes)));
            return;
        }
        const AxisTable& t = m_columns;
        const int32_t width = size().width;
        switch (t.kind) {
            case AxisTable::Kind::Pick:
                if (m_bits == 1)
                    pickBits(in, out);
                else
                    for (int32_t j = 0; j < width; ++j)
                        out[j] = in[t.index[static_cast<size_t>(j)]];
                break;
            case AxisTable::Kind::Interpolate:
                for (int32_t j = 0; j < width; ++j) {
                    const int32_t v = t.index[static_cast<size_t>(j)];
                    // Keeps the right neighbour inside the row when v is already the last pixel.
                    const int32_t next = std::min(v + 1, t.in - 1);
                    const auto w = static_cast<uint32_t>(t.amount[static_cast<size_t>(j)]);
                    out[j] =
                        static_cast<uint8_t>(lmProduct(w, in[next]) + lmProduct(255 - w, in[v]));
                }
                break;
            case AxisTable::Kind::Box:
                for (int32_t j = 0; j < width; ++j) {
                    const int32_t first = t.index[static_cast<size_t>(j)];
                    const int32_t count = std::max(t.amount[static_cast<size_t>(j)], 1);
                    uint32_t sum = 0;
                    for (int32_t k = 0; k < count; ++k) sum += in[std::min(first + k, t.in - 1)];
                    out[j] = static_cast<uint8_t>(sum / static_cast<uint32_t>(count));
                }
                break;
            case AxisTable::Kind::Mean: {
                // Summed in 64 bits, since the whole row goes into one value.
                uint64_t sum = 0;
                for (int32_t k = 0; k < t.in; ++k) sum += in[k];
                const auto mean = static_cast<uint8_t>(sum / static_cast<uint64_t>(t.in));
                std::memset(out, mean, static_cast<size_t>(width));
                break;
            }
            case AxisTable::Kind::Cubic:
                for (int32_t j = 0; j < width; ++j) {
                    const int32_t first = t.index[static_cast<size_t>(j)];
                    const int32_t taps = t.amount[static_cast<size_t>(j)];
                    int32_t const* weights =
                        t.weights.data() + t.weightStart[static_cast<size_t>(j)];
                    const auto total = static_cast<uint32_t>(t.weightSum[static_cast<size_t>(j)]);
                    // Same rounding as in cubicRows(): half the divisor first, then the weighted
                    // samples. The divisor is not zero, because such a table becomes Mean.
                    uint32_t sum = total / 2;
                    for (int32_t k = 0; k < taps; ++k)
                        sum += static_cast<uint32_t>(weights[k]) * in[first + k];
                    out[j] = static_cast<uint8_t>(std::min<uint32_t>(sum / total, 255));
                }
                break;
        }
    }

    /// Nearest 1-bit columns: copies when enlarging; when reducing, a bit is set when any of the
    /// first (at most eight) bits of its group is.
    void pickBits(uint8_t const* in, uint8_t* out) const {
        const AxisTable& t = m_columns;
        const int32_t width = size().width;
        std::memset(out, 0, static_cast<size_t>(bytesPerPlaneRow()));
        for (int32_t j = 0; j < width; ++j) {
            const int32_t first = t.index[static_cast<size_t>(j)];
            int32_t group = 1;
            if (t.out < t.in && j + 1 < width)
                group = std::min(t.index[static_cast<size_t>(j) + 1] - first, bitsPerByte);
            // The scan stops at the first set bit. With 40 columns reduced to 4, output pixel 0
            // looks at bits 0 to 7 of its group of ten.
            bool set = false;
            for (int32_t k = 0; k < std::max(group, 1) && !set; ++k)
                set = lm::bitAt(in, std::min(first + k, t.in - 1));
            lm::setBit(out, j, set);
        }
    }

    int32_t m_quality;
    int32_t m_bits = 8;
    bool m_scaleColumns = false;
    bool m_scaleRows = false;
    AxisTable m_columns;
    AxisTable m_rows;
    int32_t m_inputRowBytes = 0;
    // The number of input rows pulled so far, which is also the index of the next one.
    int32_t m_pulled = 0;
    // The output row now held in m_output, or -1 when there is none.
    int32_t m_madeRow = -1;
    int32_t m_ringSize = 0;
    std::vector<uint8_t> m_ring[maxPlanes];
    std::vector<uint32_t> m_sums;
    std::vector<uint32_t> m_planeSums[maxPlanes];
    // Points into the input's own buffers, not owned here.
    uint8_t const* m_current[maxPlanes] = {};
    // Points either at m_current, when a row passes through unchanged, or at m_vertical, when rows
    // were combined.
    uint8_t const* m_verticalRows[maxPlanes] = {};
    LmBuffer* m_vertical[maxPlanes] = {};
    LmBuffer* m_output[maxPlanes] = {};
};

ScalePlaneSource::ScalePlaneSource(ScaleFilter* filter, int32_t plane)
    : LmRowSource(filter, plane, filter->inputContext(0)), m_filter(filter) {}

LmBuffer const* ScalePlaneSource::nextRow() {
    LmBuffer const* row = m_filter->row(plane(), m_row);
    ++m_row;
    return row;
}

// Counts from this plane's position alone, so planes at different positions report different
// values.
int32_t ScalePlaneSource::rowsRemaining() const {
    return m_filter->size().height - m_row;
}

/// The input as the scale reads it: unchanged, or as planes of 8-bit samples.
LmReadContext* preparedInput(LmReadContext* input, int32_t quality) {
    const int32_t bits = input->pixTyp().bitsPerPixel();
    const CsKind kind = input->colorSpace().kind();
    // Nearest neighbour copies values without mixing them, so it can take small pixels and palette
    // indices as they are. The other qualities average, and the average of two palette indices is
    // not a colour between them, so palettes become RGB first.
    const bool direct =
        (quality == Lmf::QualityNearest && bits <= 8) || (bits == 8 && kind != kCsPalette);
    if (direct) return input;
    switch (kind) {
        case kCsBitonal:
            return lmConvertFilter(input, LmPixTyp(LmPixTyp::Byte), kCsGray, true, lmPixelNull);
        case kCsPalette:
            return lmConvertFilter(input, LmPixTyp(LmPixTyp::Rgb), kCsRgb, true, lmPixelNull);
        case kCsRgb:
            return lmConvertFilter(input, input->pixTyp(), kCsRgb, true, lmPixelNull);
        default:
            return lmConvertFilter(input, input->pixTyp(), -1, true, lmPixelNull);
    }
}

}  // namespace

Lmf* newLmfScale(Lmf* input, double xScale, double yScale, Lmf::Quality quality) {
    // Zero, negative, infinite and undefined scales are refused before anything is built.
    const bool usable = std::isfinite(xScale) && std::isfinite(yScale) && xScale > 0 && yScale > 0;
    if (input == nullptr || !usable) return nullptr;
    LmReadContext* context = input->castToReadContext();
    LmReadContext* prepared = preparedInput(context, quality);
    if (prepared == nullptr) return nullptr;
    // Bits that no conversion turns into samples (a non-visual space) cannot be interpolated or
    // averaged: they are scaled as bits, by nearest neighbour with black kept on reduction.
    const bool bitsStay = prepared->pixTyp().bitsPerPixel() == 1;
    const bool interpolating = quality == Lmf::QualityLinear || quality == Lmf::QualityBest;
    if (bitsStay && interpolating) quality = Lmf::QualityNearest;
    const LmSize from = prepared->size();
    const LmSize size(scaledLength(from.width, xScale), scaledLength(from.height, yScale));
    // On failure the input goes back to the caller as it came.
    auto undoPreparation = [&] {
        if (prepared == context) return;
        // Detaches the caller's input first, so that deleting the conversion does not take it
        // along.
        prepared->releaseInput(0);
        delete prepared;
    };
    // A side of 0 is scaledLength()'s sign that the result would be too long, since short results
    // are raised to 1.
    if (size.width == 0 || size.height == 0) {
        undoPreparation();
        return nullptr;
    }
    auto* filter = new (std::nothrow) ScaleFilter(prepared, quality, size);
    if (filter == nullptr) {
        undoPreparation();
        return nullptr;
    }
    if (!filter->setUp()) {
        // The filter lets go of prepared before it is deleted, because undoPreparation() still has
        // to work on it. The order therefore runs from the outermost filter inwards.
        filter->releaseInput(0);
        delete filter;
        undoPreparation();
        return nullptr;
    }
    return filter;
}
