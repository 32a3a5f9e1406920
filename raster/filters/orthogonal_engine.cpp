/*
 * Resamples an image through a matrix that only scales and shifts, treating rows and columns
 * independently. The constructor turns each matrix axis into a table of source pixels per output
 * position and settles quality and output format. setUp() must follow, as it converts the input
 * where needed and allocates the buffers the row methods write to. Each nextRow() of the row
 * source then asks the engine for one output row, made either by interpolating or by repeating,
 * picking, OR-ing or counting source pixels. Both routes fetch input through sourceRow(), which
 * reads forwards and restarts the input to go back.
 */
#include "raster/filters/orthogonal_engine.h"

#include "raster/filters/conversion.h"
#include "raster/filters/pixel_math.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Also the smallest scale accepted: the constructor and buildAxis() refuse a factor of lesser
// magnitude, which keeps the divisions by s meaningful.
constexpr double offDiagonalLimit = 1e-10;
// Just under a half, so that ties fall inwards: a lower end of 0.5 rounds up to pixel 1, where a
// full half would give pixel 0.
constexpr double reducingEdge = 0.4999999999;
constexpr double enlargementScale = 1.1;
constexpr double nearUnitScale = 0.9090909090909091;
// The least reduction at which 1-bit columns are pre-reduced, not the factor applied; buildAxis()
// derives that as a power of two.
constexpr int32_t preReductionFactor = 8;
// Limits rows only: a taller group goes through orRows() instead of grayByCount().
constexpr int32_t longestGrayGroup = 7;

/// How one axis is stepped.
struct Axis {
    enum Status { Built = 0, Identity = 1, Refused = -1 };

    // Starts as Refused so that the early returns of buildAxis() report failure without setting
    // it.
    Status status = Refused;
    bool reducing = false;
    // Source pixels merged into one before the table applies. When this is above 1, the positions
    // and lengths below are in merged pixels and must not index an unreduced source row.
    int32_t preReduction = 1;
    // Whole part of the step: source pixels per output pixel when reducing, output pixels per
    // source pixel when enlarging. Group sizes are checked against 2 * n + 2.
    int32_t n = 0;
    int32_t first = 0;
    int32_t count = 0;
    int32_t outputLength = 0;
    int32_t sourceLength = 0;
    // Position 0 reaches no source pixel by itself and shares the first group with position 1.
    bool skipsFirst = false;
    // The source pixels ran out one group early, so the final two positions share the last group.
    bool cutShort = false;
    /// Reducing: the first source pixel and width of each output position. Enlarging: the source
    /// pixel that owns each output position. These hold the same groups as a bit array of the
    /// middle groups' widths (n or n + 1) with the first and last group beside it, read out once
    /// per position instead of bit by bit.
    std::vector<int32_t> start;
    std::vector<int32_t> width;
    /// Enlarging: the output pixels of each used source pixel.
    std::vector<int32_t> groups;
};

int32_t ceilOf(double v) {
    return static_cast<int32_t>(std::ceil(v));
}

int32_t floorOf(double v) {
    return static_cast<int32_t>(std::floor(v));
}

// Cuts the used source pixels into runs, one for each output position. a is the low end of
// position 0 and u the source pixels per position, so a run ends where a plus a multiple of u,
// rounded up, begins the next. Scale 1/4 without shift, 10 outputs and 40 pixels put a just above
// -2, giving a run of 3 pixels and nine of 4.
bool buildReducingGroups(Axis& axis, double a, double u, int32_t N) {
    double x = a;
    int32_t steps = 0;
    // Takes two steps at most: if position 0 reaches no used pixel, position 1 is tried, and if
    // that is empty too the axis is refused below.
    do {
        x += u;
        ++steps;
    } while (ceilOf(x) - axis.first <= 0 && steps < 2);
    axis.skipsFirst = steps == 2 && N > 1;
    const int32_t firstGroup = ceilOf(x) - axis.first;
    if (firstGroup < 1) return false;
    // The groups to make: one an output position, the first one standing for two positions when
    // position 0 is skipped.
    const int32_t positions = N - (axis.skipsFirst ? 1 : 0);
    std::vector<int32_t> groups;
    if (positions <= 1) {
        groups.push_back(axis.count);
    } else {
        groups.push_back(firstGroup);
        int32_t used = firstGroup;
        // Three groups stay outside this loop: the first is already stored, the next to last needs
        // a check for overrun, and the last takes what remains, so that the sum is exactly
        // axis.count.
        for (int32_t i = 0; i < positions - 3; ++i) {
            const double next = x + u;
            groups.push_back(ceilOf(next) - ceilOf(x));
            used += groups.back();
            x = next;
        }
        if (positions >= 3) {
            const double next = x + u;
            const int32_t following = ceilOf(next) - ceilOf(x);
            // Taking this group would leave nothing for the last one, so it is dropped and the
            // remainder becomes the last group, used for two positions.
            if (used + following >= axis.count) {
                axis.cutShort = true;
            } else {
                groups.push_back(following);
                used += following;
            }
        }
        groups.push_back(axis.count - used);
    }
    const int32_t last = groups.back();
    // The last group absorbs what rounding and clipping leave over, so it is the one tested: an
    // empty or oversized one refuses the axis.
    if (last < 1 || last > 2 * axis.n + 2) return false;
    // Output positions: the first group twice when position 0 is skipped, the last twice when it
    // was cut short.
    std::vector<int32_t> perPosition;
    if (axis.skipsFirst) perPosition.push_back(0);
    for (size_t g = 0; g < groups.size(); ++g) perPosition.push_back(static_cast<int32_t>(g));
    if (axis.cutShort) perPosition.push_back(static_cast<int32_t>(groups.size()) - 1);
    std::vector<int32_t> starts(groups.size());
    int32_t position = axis.first;
    for (size_t g = 0; g < groups.size(); ++g) {
        starts[g] = position;
        position += groups[g];
    }
    axis.start.resize(static_cast<size_t>(N));
    axis.width.resize(static_cast<size_t>(N));
    for (int32_t o = 0; o < N; ++o) {
        const size_t g = static_cast<size_t>(
            perPosition[std::min<size_t>(static_cast<size_t>(o), perPosition.size() - 1)]);
        axis.start[static_cast<size_t>(o)] = starts[g];
        axis.width[static_cast<size_t>(o)] = groups[g];
    }
    return true;
}

// The reverse of buildReducingGroups(): shares N output positions among the source pixels. Pixel j
// gives way to j + 1 at output position (j + 0.5 - a) * s, rounded up. Scale 3, shift 1, 9 outputs
// and 3 pixels put these boundaries at 2.5 and 5.5, so the groups are 3, 3 and 3.
bool buildEnlargingGroups(Axis& axis, double a, double s, int32_t N) {
    const int32_t limit = 2 * axis.n + 2;
    std::vector<int32_t>& groups = axis.groups;
    groups.clear();
    // A lone source pixel owns all N positions, but still has to pass the size check below.
    if (axis.count <= 1) {
        groups.push_back(N);
    } else {
        double boundary = (axis.first + 0.5 - a) * s;
        const int32_t firstGroup = ceilOf(boundary);
        if (firstGroup > limit) return false;
        groups.push_back(firstGroup);
        int32_t used = firstGroup;
        for (int32_t i = 0; i < axis.count - 2; ++i) {
            const double next = boundary + s;
            groups.push_back(ceilOf(next) - ceilOf(boundary));
            used += groups.back();
            boundary = next;
        }
        groups.push_back(N - used);
    }
    const int32_t last = groups.back();
    // An empty first group is accepted: segmentsOf() adds no point for it, yet starts the next
    // group's points h steps into the segment.
    if (last < 1 || last > limit || groups.front() < 0) return false;
    axis.start.resize(static_cast<size_t>(N));
    int32_t o = 0;
    for (size_t g = 0; g < groups.size() && o < N; ++g) {
        for (int32_t k = 0; k < groups[g] && o < N; ++k)
            axis.start[static_cast<size_t>(o++)] = axis.first + static_cast<int32_t>(g);
    }
    while (o < N)
        axis.start[static_cast<size_t>(o++)] = axis.first + static_cast<int32_t>(groups.size()) - 1;
    return true;
}

/// The table of one axis: s the scale, t the translation, N output and L source pixels.
Axis buildAxis(double s, double t, int32_t N, int32_t L, bool mayPreReduce) {
    Axis axis;
    axis.outputLength = N;
    axis.sourceLength = L;
    if (std::fabs(s) < offDiagonalLimit || N < 1 || L < 1) return axis;
    axis.reducing = std::fabs(s) < 1;
    if (mayPreReduce && axis.reducing && std::fabs(1 / s) >= preReductionFactor) {
        // The tiny addend keeps an exact power of two from dropping to the next lower one. With s
        // = 1/20, -log2 is about 4.32, so k is 4, 16 pixels merge into one and s becomes 0.8. The
        // translation is in output pixels and needs no change.
        const int32_t k = floorOf(1e-10 - std::log2(std::fabs(s)));
        axis.preReduction = 1 << std::min(k, 30);
        s *= axis.preReduction;
        L = (L + axis.preReduction - 1) / axis.preReduction;
        axis.sourceLength = L;
    }
    const double e = axis.reducing ? reducingEdge : 0;
    // Inverts output = s * source + t at both ends of the output. Reducing measures from the outer
    // edges of the end positions, half a pixel out; enlarging measures from their centres, 0 and N
    // - 1.
    double a = -(e + t) / s;
    double b = a + (axis.reducing ? N / s : (N - 1) / s);
    if (s < 0) {
        // With a negative scale the far end of the output has the lower source position. After the
        // swap the table runs in ascending source order for either sign.
        std::swap(a, b);
        s = -s;
    }
    const double edge = axis.reducing ? 0 : reducingEdge;
    const double firstValue = std::ceil(a - edge);
    const double lastValue = std::floor(b + edge);
    // Tested as doubles, before the casts, because converting a non-finite or out-of-range value
    // to int32_t is undefined. The 1e9 bound also keeps count, at most 2e9 + 1, representable.
    if (!std::isfinite(firstValue) || !std::isfinite(lastValue) || std::fabs(firstValue) > 1e9 ||
        std::fabs(lastValue) > 1e9)
        return axis;
    axis.first = static_cast<int32_t>(firstValue);
    axis.count = static_cast<int32_t>(lastValue) - axis.first + 1;
    axis.n = axis.reducing ? floorOf(1 / s) : floorOf(s);
    bool clipped = false;
    if (axis.first + axis.count > L) {
        axis.count = L - axis.first;
        clipped = true;
    }
    if (axis.first < 0) {
        // A negative first is the number of positions before the image, so adding it removes just
        // those: first -1 and count 40 become 0 and 39.
        axis.count += axis.first;
        axis.first = 0;
        clipped = true;
    }
    if (axis.count < 1) return axis;
    // Clipping can leave a reducing axis with fewer source pixels than outputs. Pixels must then
    // repeat, which only the enlarging table can express; a pre-reduced axis is refused instead.
    if (clipped && axis.reducing && axis.count < N) {
        if (axis.preReduction != 1) return axis;
        axis.reducing = false;
        axis.n = floorOf(s);
    }
    // One used pixel for each output needs no table, so start and width stay empty and readers
    // must test the status first. Pre-reduction can end here: scale 1/8 without shift, 80 pixels
    // and 10 outputs become scale 1 over 10 merged pixels.
    if ((!clipped || axis.count <= 2) && axis.count == N) {
        axis.status = Axis::Identity;
        return axis;
    }
    const bool built = axis.reducing ? buildReducingGroups(axis, a, 1 / s, N)
                                     : buildEnlargingGroups(axis, a, s, N);
    axis.status = built ? Axis::Built : Axis::Refused;
    return axis;
}

/// One output position of the interpolating stage: on the segment from source pixel `from`
/// towards `to`, `steps` steps into it, the segment's divisor `divisor`; `owner` is the source
/// pixel whose group holds the position.
struct SegmentPoint {
    int32_t from;
    int32_t to;
    int32_t steps;
    int32_t divisor;
    int32_t owner;
};

/// The segments of an enlarging (or identity) axis.
std::vector<SegmentPoint> segmentsOf(Axis const& axis) {
    std::vector<SegmentPoint> points;
    const int32_t N = axis.outputLength;
    if (axis.status == Axis::Identity) {
        for (int32_t o = 0; o < N; ++o)
            points.push_back({axis.first + o, axis.first + o, 0, 1, axis.first + o});
        return points;
    }
    const int32_t n = axis.n;
    const int32_t h = n / 2;
    const int32_t groupCount = static_cast<int32_t>(axis.groups.size());
    const int32_t lastSource = axis.sourceLength - 1;
    auto nextOf = [&](int32_t j) { return std::min(j + 1, lastSource); };
    int32_t continuing = 0;  // steps taken on the segment leaving the previous source pixel
    int32_t continuingDivisor = n + 1;
    for (int32_t g = 0; g < groupCount; ++g) {
        const int32_t j = axis.first + g;
        const int32_t size = axis.groups[static_cast<size_t>(g)];
        const bool isFirst = g == 0;
        const bool isLast = g == groupCount - 1;
        if (isFirst) {
            const int32_t f = size;
            int32_t startSteps = 0;
            // The group is long enough to reach back before its pixel. If an earlier source pixel
            // exists, those f - h positions lie on the segment coming from it and end at step n -
            // 1, unless the start was clamped to 0. At pixel 0 there is nothing to blend with, so
            // the next branch repeats it.
            if (h >= 1 && f > h && j > 0) {
                const int32_t into = std::max(0, n + h - f);
                for (int32_t k = 0; k < f - h; ++k)
                    points.push_back({j - 1, j, into + k, n + 1, j});
            } else if (h >= 1 && f > h && j == 0) {
                for (int32_t k = 0; k < f - h; ++k) points.push_back({j, j, 0, 1, j});
            } else if (h >= 1 && f >= 2 && f <= h && j == 0) {
                startSteps = 0;
            } else {
                // A group shorter than h starts h - f steps in, as if its missing positions lay
                // before the output: with n = 6 and a group of 1, at step 2.
                startSteps = std::max(0, h - f);
            }
            const int32_t leaving = (h >= 1 && f > h) ? h : f;
            const int32_t to = isLast ? (j + 1 <= lastSource ? j + 1 : j) : nextOf(j);
            for (int32_t k = 0; k < leaving; ++k)
                points.push_back({j, to, startSteps + k, n + 1, j});
            continuing = startSteps + leaving;
            continuingDivisor = n + 1;
            continue;
        }
        const int32_t arriving = isLast ? std::min(size, h) : size / 2;
        // Resumes the steps and divisor where the previous group stopped. A middle group of 3
        // leaves positions at steps 0 and 1 of 3, and the next group's first position is step 2 of
        // 3.
        for (int32_t k = 0; k < arriving; ++k)
            points.push_back({j - 1, j, continuing + k, continuingDivisor, j});
        const int32_t leaving = size - arriving;
        const bool hasNext = j + 1 <= lastSource;
        // At the last source pixel both ends coincide, which makes the segment flat whatever its
        // steps.
        const int32_t to = isLast ? (hasNext ? j + 1 : j) : j + 1;
        const int32_t divisor = isLast ? n + 1 : size;
        for (int32_t k = 0; k < leaving; ++k) points.push_back({j, to, k, std::max(divisor, 1), j});
        continuing = leaving;
        continuingDivisor = std::max(divisor, 1);
    }
    // interpolatedRow() indexes the points by output position, so the list must hold exactly N.
    points.resize(static_cast<size_t>(N),
                  points.empty() ? SegmentPoint{0, 0, 0, 1, 0} : points.back());
    return points;
}

// Slope per step in 1/256 units. A falling slope wraps modulo 65536 and comes out right once the
// sum is cut to 16 bits: 200 to 100 in 4 steps is -6400, stored as 59136, and 51200 + 59136 wraps
// to 44800, which is 175 * 256.
uint16_t slopeOf(int32_t fromByte, int32_t toByte, int32_t divisor) {
    return static_cast<uint16_t>((toByte - fromByte) * 256 / std::max(divisor, 1));
}

class OrthogonalEngine;

// Holds only the number of the next row; the tables, buffers and input position stay with the
// engine.
class EngineRowSource : public LmRowSource {
public:
    EngineRowSource(OrthogonalEngine* engine);
    LmBuffer const* nextRow() override;
    int32_t rowsRemaining() const override;
    void rewind() override;

private:
    OrthogonalEngine* m_engine;
    int32_t m_row = 0;
};

// The constructor fixes geometry and format. The buffers and points come from setUp(), so rows may
// be asked for only after it returned true and while isValid() holds.
class OrthogonalEngine : public LmReadContext {
public:
    OrthogonalEngine(LmReadContext* input, Lm2DTransform const& m, LmSize const& size,
                     int32_t quality)
        : LmReadContext(1), m_quality(quality) {
        setInput(0, input);
        m_sourceWidth = input->size().width;
        m_sourceHeight = input->size().height;
        const bool bits = input->pixTyp().bitsPerPixel() == 1;
        // Only without off-diagonal terms does an output row depend on source rows alone, so that
        // each axis can have its own table. Otherwise both axes keep their initial Refused.
        const bool refusedMatrix =
            std::fabs(m(1, 0)) > offDiagonalLimit || std::fabs(m(0, 1)) > offDiagonalLimit ||
            std::fabs(m(0, 0)) < offDiagonalLimit || std::fabs(m(1, 1)) < offDiagonalLimit;
        if (!refusedMatrix) {
            m_rows = buildAxis(m(1, 1), m(1, 2), size.height, m_sourceHeight, false);
            // Pre-reduction is for the columns of 1-bit input alone; rows are merged one at a time
            // by orRows() and gain nothing from it.
            m_columns = buildAxis(m(0, 0), m(0, 2), size.width, m_sourceWidth, bits);
        }
        m_valid =
            !refusedMatrix && m_rows.status != Axis::Refused && m_columns.status != Axis::Refused;
        // Has to follow the tables, whose reducing flags it reads, and the assignment of m_valid,
        // which it may clear.
        chooseOutput(input, m, size);
    }
    ~OrthogonalEngine() override {
        delete m_output;
        delete m_rowBuffer;
    }

    unsigned isValid() const override { return m_valid ? 1 : 0; }

    /// The conversion of the input and the buffers; false when memory runs out.
    bool setUp() {
        // Unusable geometry is not a memory failure: the engine is still handed to the caller, who
        // learns of it from isValid().
        if (!m_valid) return true;
        LmReadContext* input = inputContext(0);
        const bool convert =
            input->planeCount() > 1 ||
            (input->pixTyp().index() == LmPixTyp::Byte && pixTyp().bitsPerPixel() == 32);
        if (convert) {
            LmReadContext* converted =
                lmConvertFilter(releaseInput(0), pixTyp(), colorSpace().kind(), false, lmPixelNull);
            if (converted == nullptr) {
                m_valid = false;
                return true;
            }
            setInput(0, converted);
        }
        // Read after the conversion, which can turn 8-bit palette rows into 32-bit pixels; the
        // buffer sizes and the pixel stepping depend on it.
        m_inputBits = inputContext(0)->pixTyp().bitsPerPixel();
        m_output = newLmBuffer(bytesPerRow(), nullptr);
        m_rowBuffer = newLmBuffer(
            static_cast<int32_t>(lmRowBytes(std::max(m_inputBits, 8), m_sourceWidth)) * 2, nullptr);
        if (m_output == nullptr || m_rowBuffer == nullptr) return false;
        // For input that is not bitonal, chooseOutput() leaves best quality in place only when
        // neither axis reduces, so both tables suit segmentsOf().
        m_interpolating = m_enlarges && m_quality == Lmf::QualityBest &&
                          !inputContext(0)->colorSpace().isBitonal();
        try {
            if (m_interpolating) {
                m_rowPoints = segmentsOf(m_rows);
                m_columnPoints = segmentsOf(m_columns);
                m_accumulators.assign(static_cast<size_t>(m_sourceWidth) * 4, 0);
                m_previous.assign(static_cast<size_t>(lmRowBytes(m_inputBits, m_sourceWidth)), 0);
            }
            m_counts.assign(static_cast<size_t>(m_sourceWidth) + 64, 0);
            m_reduced.assign(static_cast<size_t>(lmRowBytes(1, m_sourceWidth)) + 8, 0);
        } catch (std::bad_alloc const&) {
            return false;
        }
        auto* source = new (std::nothrow) EngineRowSource(this);
        if (source == nullptr) return false;
        setBuffer(0, source);
        return true;
    }

    void rewindOwnRows() override {
        LmReadContext::rewindOwnRows();
        // sourceRow() relies on m_pulled being m_heldRow + 1, so the two are reset together.
        // Clearing m_previousRow makes interpolatedRow() copy its row afresh.
        m_pulled = 0;
        m_heldRow = -1;
        m_previousRow = -1;
    }

    // Both routes write to the one m_output, so a returned row lasts only until the next call.
    LmBuffer const* row(int32_t o) {
        if (m_interpolating)
            interpolatedRow(o);
        else
            steppedRow(o);
        return m_output;
    }

private:
    void chooseOutput(LmReadContext* input, Lm2DTransform const& m, LmSize const& size) {
        const double sx = std::fabs(m(0, 0));
        const double sy = std::fabs(m(1, 1));
        const bool noEnlargement = std::max(sx, sy) < enlargementScale;
        const bool nearUnit = noEnlargement && std::min(sx, sy) > nearUnitScale;
        const bool anyReduces = m_rows.reducing || m_columns.reducing;
        const bool bothReduce = m_rows.reducing && m_columns.reducing;
        CsSpace const& space = input->colorSpace();
        const CsKind kind = space.kind();
        // Higher quality is kept for gray and colour only when enlarging with no axis reducing,
        // and for 1-bit input only when both axes reduce. Scales of 0.5 on both axes force nearest
        // for gray but not for 1-bit input; 0.95 on both forces it for either.
        if (kind != kCsBitonal && (noEnlargement || anyReduces)) m_quality = Lmf::QualityNearest;
        if (kind == kCsBitonal && (nearUnit || !bothReduce)) m_quality = Lmf::QualityNearest;
        m_enlarges = !noEnlargement;
        LmPixTyp type = input->pixTyp();
        CsSpace out = space;
        switch (kind) {
            case kCsBitonal:
                if (m_quality != Lmf::QualityNearest && noEnlargement) {
                    type = LmPixTyp(LmPixTyp::Byte);
                    out = csGray;
                    m_grayFromBits = true;
                }
                break;
            case kCsPalette:
                // Blending palette indexes would give unrelated entries, so interpolation needs
                // real colours and setUp() converts the input. Without it the indexes are copied
                // as they are.
                if (m_quality == Lmf::QualityBest) {
                    out = csRgb;
                    type = LmPixTyp(paletteHasAlpha(space) ? LmPixTyp::Rgba : LmPixTyp::Rgb);
                } else {
                    type = LmPixTyp(LmPixTyp::Byte);
                }
                break;
            case kCsGray:
                type = LmPixTyp(LmPixTyp::Byte);
                break;
            case kCsRgb:
                out = csRgb;
                break;
            default:
                m_valid = false;
                break;
        }
        initLayout(size, type, out, false);
    }

    static bool paletteHasAlpha(CsSpace const& space) {
        const int32_t first = space.firstIndex();
        for (int32_t i = 0; i < space.entryCount(); ++i) {
            if (space.paletteColor(first + i).alpha() != 255) return true;
        }
        return false;
    }

    uint8_t const* pullRow() {
        LmReadContext* input = inputContext(0);
        input->markRead();
        LmBuffer const* buffer = input->rowSource(0)->nextRow();
        // Counted even when no buffer came back, so that the loop in sourceRow() ends.
        ++m_pulled;
        return buffer != nullptr ? buffer->rowForReading() : nullptr;
    }

    /// Source row `r` (pulling forwards to it); the input restarts when asked for an earlier one.
    uint8_t const* sourceRow(int32_t r) {
        r = std::clamp(r, 0, m_sourceHeight - 1);
        if (r == m_heldRow) return m_held;
        if (r < m_heldRow) {
            inputContext(0)->restore();
            m_pulled = 0;
        }
        uint8_t const* row = nullptr;
        while (m_pulled <= r) row = pullRow();
        // Only the pointer is kept, not the pixels, so a caller that needs two rows at once copies
        // the first, as interpolatedRow() does.
        m_held = row;
        m_heldRow = r;
        return row;
    }

    // One offset serves all groups of an axis, so that the picked pixels stay evenly spaced. With
    // n = 4 and a first group of 3 it is 1: groups starting at 0, 3 and 7 yield pixels 1, 4 and 8.
    // Callers cap it at the group's own width.
    int32_t pickOffset(Axis const& axis) const {
        if (axis.n <= 2 || axis.width.empty()) return 0;
        return std::min(axis.width.front(), axis.n) / 2;
    }

    void steppedRow(int32_t o) {
        uint8_t* out = m_output->rowForWriting();
        if (m_rows.status == Axis::Identity) {
            columns(sourceRow(m_rows.first + o), out);
            return;
        }
        // Enlarging without interpolation repeats rows; sourceRow() answers the repeats from the
        // held row without reading on.
        if (!m_rows.reducing) {
            columns(sourceRow(m_rows.start[static_cast<size_t>(o)]), out);
            return;
        }
        const int32_t start = m_rows.start[static_cast<size_t>(o)];
        const int32_t width = m_rows.width[static_cast<size_t>(o)];
        if (m_inputBits == 1) {
            // Counting needs preReduction to be 1, because m_counts is indexed by source pixel
            // while a pre-reduced column table counts merged pixels.
            const bool counting = m_grayFromBits && m_quality == Lmf::QualityBest &&
                                  width <= longestGrayGroup && m_columns.preReduction == 1;
            if (counting) {
                grayByCount(start, width, out);
                return;
            }
            // For gray output a column is black here if any row of the group has it black. One
            // black pixel in a 4 by 4 group gives 255 - 63 = 192, where grayByCount() gives 255 -
            // 15 = 240.
            columns(orRows(start, width), out);
            return;
        }
        const int32_t offset = std::min(pickOffset(m_rows), std::max(width - 1, 0));
        columns(sourceRow(start + offset), out);
    }

    /// The rows of a group OR-ed word by word into the row buffer.
    uint8_t const* orRows(int32_t start, int32_t width) {
        const auto bytes = static_cast<size_t>(lmRowBytes(1, m_sourceWidth));
        uint8_t* sum = m_rowBuffer->rowForWriting();
        std::memset(sum, 0, bytes);
        for (int32_t r = start; r < start + width; ++r) {
            uint8_t const* row = sourceRow(r);
            // A set bit in any row survives, so a black line one pixel high is not lost in the
            // reduction.
            for (size_t i = 0; i < bytes; ++i) sum[i] = static_cast<uint8_t>(sum[i] | row[i]);
        }
        return sum;
    }

    /// Each output pixel's gray from the count of black pixels in its two-dimensional group.
    void grayByCount(int32_t start, int32_t rows, uint8_t* out) {
        std::fill(m_counts.begin(), m_counts.end(), 0);
        for (int32_t r = start; r < start + rows; ++r) {
            uint8_t const* row = sourceRow(r);
            for (int32_t x = 0; x < m_sourceWidth; ++x)
                m_counts[static_cast<size_t>(x)] += lm::bitAt(row, x) ? 1 : 0;
        }
        for (int32_t j = 0; j < size().width; ++j) {
            int32_t first = 0;
            int32_t columns = 1;
            columnGroup(j, first, columns);
            int32_t black = 0;
            for (int32_t x = first; x < first + columns; ++x)
                black += m_counts[static_cast<size_t>(x)];
            out[j] = grayLevel(black, columns * rows);
        }
    }

    static uint8_t grayLevel(int32_t black, int32_t pixels) {
        // A full group gives 0 and one without black gives 255. Returning early also keeps a zero
        // pixel count out of the division.
        if (pixels <= 0 || black >= pixels) return 0;
        return static_cast<uint8_t>(255 - 255 * black / pixels);
    }

    // Hides the three table forms from the column loops. An enlarging or identity axis gives
    // groups of one pixel; the positions are in merged pixels when the axis is pre-reduced.
    void columnGroup(int32_t j, int32_t& first, int32_t& count) const {
        if (m_columns.status == Axis::Identity) {
            first = m_columns.first + j;
            count = 1;
        } else if (m_columns.reducing) {
            first = m_columns.start[static_cast<size_t>(j)];
            count = m_columns.width[static_cast<size_t>(j)];
        } else {
            first = m_columns.start[static_cast<size_t>(j)];
            count = 1;
        }
    }

    /// A row of source pixels (1-bit rows pre-reduced first) resampled into the output columns.
    void columns(uint8_t const* row, uint8_t* out) {
        // A null row leaves the output bytes as they were.
        if (row == nullptr) return;
        const int32_t width = size().width;
        if (m_inputBits == 1) {
            uint8_t const* bits = preReduced(row);
            if (m_grayFromBits) {
                for (int32_t j = 0; j < width; ++j) {
                    int32_t first = 0;
                    int32_t count = 1;
                    columnGroup(j, first, count);
                    int32_t black = 0;
                    for (int32_t x = first; x < first + count; ++x)
                        black += lm::bitAt(bits, x) ? 1 : 0;
                    out[j] = grayLevel(black, count);
                }
                return;
            }
            // The loop below only sets bits, so those of the previous row must be cleared first.
            std::memset(out, 0, static_cast<size_t>(bytesPerRow()));
            for (int32_t j = 0; j < width; ++j) {
                int32_t first = 0;
                int32_t count = 1;
                columnGroup(j, first, count);
                bool set = false;
                for (int32_t x = first; x < first + count && !set; ++x) set = lm::bitAt(bits, x);
                if (set) lm::setBit(out, j, true);
            }
            return;
        }
        const int32_t pixelBytes = m_inputBits / 8;
        const int32_t offset = m_columns.reducing ? pickOffset(m_columns) : 0;
        for (int32_t j = 0; j < width; ++j) {
            int32_t first = 0;
            int32_t count = 1;
            columnGroup(j, first, count);
            const int32_t x = first + std::min(offset, std::max(count - 1, 0));
            std::memcpy(out + j * pixelBytes, row + x * pixelBytes,
                        static_cast<size_t>(pixelBytes));
        }
    }

    /// Each run of p bits becomes one bit, set when any of them is.
    uint8_t const* preReduced(uint8_t const* row) {
        const int32_t p = m_columns.preReduction;
        if (p == 1) return row;
        std::fill(m_reduced.begin(), m_reduced.end(), 0);
        // Must round up exactly as buildAxis() does for sourceLength, since the column groups
        // index these merged bits. The last run may cover fewer than p pixels.
        const int32_t reducedWidth = (m_sourceWidth + p - 1) / p;
        for (int32_t x = 0; x < reducedWidth; ++x) {
            bool set = false;
            for (int32_t k = x * p; k < std::min((x + 1) * p, m_sourceWidth) && !set; ++k)
                set = lm::bitAt(row, k);
            if (set) lm::setBit(m_reduced.data(), x, true);
        }
        return m_reduced.data();
    }

    // Blends vertically first, over the whole source width, into 16-bit values holding 256 times
    // the level, then horizontally from those into the output. Keeping the low byte between the
    // stages preserves the fraction of the first blend.
    void interpolatedRow(int32_t o) {
        SegmentPoint const& point = m_rowPoints[static_cast<size_t>(o)];
        const int32_t channels = m_inputBits == 32 ? 3 : 1;
        const int32_t pixelBytes = m_inputBits / 8;
        // The two source rows of the segment: the earlier one is kept while the later is read,
        // and stays kept for the other output rows of the segment, so that the input is read
        // once from top to bottom.
        if (point.from != m_previousRow) {
            uint8_t const* fromRow = sourceRow(point.from);
            std::memcpy(m_previous.data(), fromRow, m_previous.size());
            m_previousRow = point.from;
        }
        uint8_t const* toRow = sourceRow(point.to);
        // The fourth byte is not blended but copied from the pixel that owns the position, here by
        // row and below by column.
        uint8_t const* ownerRow = point.owner == point.to ? toRow : m_previous.data();
        uint16_t* acc = m_accumulators.data();
        for (int32_t x = 0; x < m_sourceWidth; ++x) {
            for (int32_t c = 0; c < channels; ++c) {
                const int32_t a = m_previous[static_cast<size_t>(x * pixelBytes + c)];
                const int32_t b = toRow[x * pixelBytes + c];
                const uint16_t slope = slopeOf(a, b, point.divisor);
                acc[x * 4 + c] = static_cast<uint16_t>(a * 256 + point.steps * slope);
            }
            // Stored unscaled, unlike the three channels beside it, which is why it is written out
            // below without a shift.
            if (channels == 3) acc[x * 4 + 3] = ownerRow[x * pixelBytes + 3];
        }
        uint8_t* out = m_output->rowForWriting();
        for (int32_t j = 0; j < size().width; ++j) {
            SegmentPoint const& column = m_columnPoints[static_cast<size_t>(j)];
            for (int32_t c = 0; c < channels; ++c) {
                const uint16_t start = acc[column.from * 4 + c];
                const uint16_t end = acc[column.to * 4 + c];
                // The slope comes from the whole levels of both ends, while the start keeps its
                // fraction.
                const uint16_t slope = slopeOf(start >> 8, end >> 8, column.divisor);
                const auto value = static_cast<uint16_t>(start + column.steps * slope);
                out[j * pixelBytes + c] = static_cast<uint8_t>(value >> 8);
            }
            if (channels == 3)
                out[j * pixelBytes + 3] = static_cast<uint8_t>(acc[column.owner * 4 + 3]);
        }
    }

    // The requested quality at first; chooseOutput() may lower it to nearest, and later decisions
    // use the lowered value.
    int32_t m_quality;
    bool m_valid = false;
    bool m_enlarges = false;
    bool m_grayFromBits = false;
    bool m_interpolating = false;
    int32_t m_inputBits = 8;
    int32_t m_sourceWidth = 0;
    int32_t m_sourceHeight = 0;
    Axis m_rows;
    Axis m_columns;
    int32_t m_pulled = 0;
    int32_t m_heldRow = -1;
    uint8_t const* m_held = nullptr;
    LmBuffer* m_output = nullptr;
    LmBuffer* m_rowBuffer = nullptr;
    std::vector<SegmentPoint> m_rowPoints;
    std::vector<SegmentPoint> m_columnPoints;
    std::vector<uint16_t> m_accumulators;
    std::vector<uint8_t> m_previous;
    /// The source row held in m_previous; -1 for none.
    int32_t m_previousRow = -1;
    std::vector<int32_t> m_counts;
    std::vector<uint8_t> m_reduced;

    friend class EngineRowSource;
};

// Must be created after setUp() has put any converted input in place, since that input is passed
// on to the base here.
EngineRowSource::EngineRowSource(OrthogonalEngine* engine)
    : LmRowSource(engine, 0, engine->inputContext(0)), m_engine(engine) {}

LmBuffer const* EngineRowSource::nextRow() {
    // The row number indexes the axis tables directly, so callers must stop once rowsRemaining()
    // reaches zero.
    LmBuffer const* row = m_engine->row(m_row);
    ++m_row;
    return row;
}

int32_t EngineRowSource::rowsRemaining() const {
    return m_engine->size().height - m_row;
}

void EngineRowSource::rewind() {
    m_row = 0;
    LmRowSource::rewind();
}

}  // namespace

// Takes ownership of the input, also on failure. A null result means a null input or lack of
// memory; an unsupported matrix or colour space gives an engine whose isValid() is 0.
LmReadContext* lmNewOrthogonalEngine(LmReadContext* input, Lm2DTransform const& matrix,
                                     LmSize const& size, int32_t quality, LmPixel const&) {
    if (input == nullptr) return nullptr;
    OrthogonalEngine* engine = nullptr;
    try {
        engine = new (std::nothrow) OrthogonalEngine(input, matrix, size, quality);
    } catch (std::bad_alloc const&) {
        // The axis tables of a large output: the engine had already taken the input over, and
        // deleted it as it was undone.
        return nullptr;
    }
    // The engine's own allocation failed and its constructor never ran, so nothing has taken over
    // the input yet and it is deleted here.
    if (engine == nullptr) {
        delete input;
        return nullptr;
    }
    if (!engine->setUp()) {
        delete engine;
        return nullptr;
    }
    return engine;
}
