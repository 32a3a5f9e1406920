/*
 * Warps an image in two one-dimensional passes: the first resamples each line of the source along
 * one axis into a private tiled image, the second reads that image across those lines and
 * resamples along the other axis. Each factory turns its geometry into two callbacks that give the
 * source positions of a line's output edges, then goes through input conversion, `sourceOf`,
 * `readerOf` and `twoPasses`. The first pass runs to its end inside the factory; the second runs
 * as rows are pulled. `Source` carries what must be freed on failure, and its pointers are nulled
 * as ownership moves on.
 */
#include "raster/filters/warp.h"

#include "raster/filters/conversion.h"
#include "raster/filters/image_reader.h"
#include "raster/filters/lookup_table.h"
#include "raster/filters/read_context.h"
#include "raster/filters/tiled_rep.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int32_t largestSide = 1 << 24;
// A step between edges below this, or a backward one, is not averaged, which also avoids dividing
// by almost nothing.
constexpr double tinyFootprint = 1e-12;

/// The source position of each output edge of one line: positions(k) for k = 0 ... n + 1.
using Positions = std::function<double(int32_t)>;

/// Resamples one line of `length` source samples into `count` output samples.
class LineResampler {
public:
    LineResampler(bool pointSampling, bool hasBackground, uint8_t background)
        : m_point(pointSampling), m_hasBackground(hasBackground), m_background(background) {}

    // Walks source and output together: `i` is the current source sample and `r` the part of it
    // not yet used. Each output sample consumes the distance between its two edges. After the
    // start only these differences count, so a line that maps in reverse has to be read in reverse
    // by the reader.
    void resample(uint8_t const* line, int32_t length, std::vector<double> const& edges,
                  uint8_t* out, int32_t count) const {
        // Positions off the line give the background when there is one, else the nearest end
        // sample; the latter needs a length of at least 1.
        auto sample = [&](int64_t i) -> double {
            if (i >= 0 && i < length) return line[i];
            if (m_hasBackground) return m_background;
            return line[std::clamp<int64_t>(i, 0, length - 1)];
        };
        const double start = edges[0];
        // Only the whole part of the start is kept, and that sample counts as unused. The clamp
        // keeps the cast within int64_t, and a start that is not finite begins one past the last
        // sample.
        int64_t i = std::isfinite(start)
                        ? static_cast<int64_t>(std::clamp(std::trunc(start), -1e15, 1e15))
                        : length;
        double r = 1;
        for (int32_t k = 0; k < count; ++k) {
            double footprint = edges[static_cast<size_t>(k) + 1] - edges[static_cast<size_t>(k)];
            if (!std::isfinite(footprint) || footprint < tinyFootprint) {
                out[k] = static_cast<uint8_t>(sample(i));
                continue;
            }
            const double whole = footprint;
            if (m_point) {
                // Takes the sample in which the footprint ends. With steps of 0.5, `r` goes 1,
                // 0.5, 0 and sample 0 is written twice before `i` moves to 1. The test on `i` ends
                // the walk just past the line, however wide the footprint.
                while (footprint > r && i <= length) {
                    footprint -= r;
                    ++i;
                    r = 1;
                }
                out[k] = static_cast<uint8_t>(sample(i));
                r -= footprint;
                continue;
            }
            double sum = 0;
            // The value blends this sample with the next by how much of it is used up. Reducing
            // 10, 20, 30, 40 by steps of 2 gives (10 + 20) / 2 = 15, then 35; enlarging 10, 20 by
            // steps of 0.5 gives 10, 15, 20.
            double value = sample(i) * r + (1 - r) * sample(i + 1);
            while (footprint > r && i <= length) {
                sum += value * r;
                footprint -= r;
                ++i;
                r = 1;
                value = sample(i) * r + (1 - r) * sample(i + 1);
            }
            const double average = (sum + value * footprint) / whole;
            // The fraction is cut off, not rounded, and the clamp keeps the value within a byte
            // before the cast.
            out[k] = static_cast<uint8_t>(std::clamp(std::trunc(average), 0.0, 255.0));
            r -= footprint;
        }
    }

private:
    bool m_point;
    bool m_hasBackground;
    uint8_t m_background;
};

/// A pass: each row of `input` (one line) resampled to `outputLength` samples, per plane.
class PassFilter;

// Delivers one plane of a pass. The same buffer is refilled for each row, so a row holds only
// until the next `nextRow`.
class PassRowSource : public LmRowSource {
public:
    PassRowSource(PassFilter* pass, int32_t plane);
    LmBuffer const* nextRow() override;
    int32_t rowsRemaining() const override;
    // The line number selects the edges, so it must go back together with the input's rows.
    void rewind() override {
        m_line = 0;
        LmRowSource::rewind();
    }
    ~PassRowSource() override { delete m_output; }
    bool ready() const { return m_output != nullptr; }

private:
    PassFilter* m_pass;
    int32_t m_line = 0;
    LmBuffer* m_output = nullptr;
};

// Keeps the height, pixel type and plane layout of its input and changes only the row length.
// Input rows are read as one byte a sample.
class PassFilter : public LmReadContext {
public:
    /// `edges(line, edges)` fills the output edges of a line in source coordinates.
    using Edges = std::function<void(int32_t, std::vector<double>&)>;

    PassFilter(LmReadContext* input, int32_t outputLength, Edges edges, bool point,
               LmPixel const& background, bool hasBackground)
        : LmReadContext(1),
          m_edges(std::move(edges)),
          m_point(point),
          m_background(background),
          m_hasBackground(hasBackground) {
        setInput(0, input);
        initLayout(LmSize(outputLength, input->size().height), input->pixTyp(), input->colorSpace(),
                   input->planeCount() > 1);
    }

    bool makeRowSources() {
        for (int32_t plane = 0; plane < planeCount(); ++plane) {
            auto* source = new (std::nothrow) PassRowSource(this, plane);
            if (source == nullptr || !source->ready()) {
                delete source;
                return false;
            }
            setBuffer(plane, source);
        }
        return true;
    }

    // Pulls the plane's next input row, so `index` must rise by one a call from 0, as
    // PassRowSource counts it; otherwise edges and row would not match. The scratch edges are
    // shared by the planes and computed again on each call.
    void line(int32_t plane, int32_t index, uint8_t* out) {
        LmReadContext* in = inputContext(0);
        in->markRead();
        LmBuffer const* row = in->rowSource(plane)->nextRow();
        const int32_t length = in->size().width;
        const int32_t count = size().width;
        m_scratch.resize(static_cast<size_t>(count) + 2);
        m_edges(index, m_scratch);
        const uint8_t background = backgroundOf(plane);
        const LineResampler resampler(m_point, m_hasBackground, background);
        if (row != nullptr) resampler.resample(row->rowForReading(), length, m_scratch, out, count);
    }

private:
    uint8_t backgroundOf(int32_t plane) const {
        const int32_t component = std::clamp(plane, 0, 3);
        return static_cast<uint8_t>(m_background.value[component] & 0xFF);
    }

    Edges m_edges;
    bool m_point;
    LmPixel m_background;
    bool m_hasBackground;
    std::vector<double> m_scratch;
};

PassRowSource::PassRowSource(PassFilter* pass, int32_t plane)
    : LmRowSource(pass, plane, pass->inputContext(0)), m_pass(pass) {
    m_output = newLmBuffer(pass->bytesPerPlaneRow(), nullptr);
}

LmBuffer const* PassRowSource::nextRow() {
    m_pass->line(plane(), m_line, m_output->rowForWriting());
    ++m_line;
    return m_output;
}

int32_t PassRowSource::rowsRemaining() const {
    return m_pass->size().height - m_line;
}

/// The warped filter: its rows are the second pass's, handed on plane by plane. It owns the
/// intermediate image and the second pass, its side input.
class WarpFilter : public LmReadContext {
public:
    WarpFilter(LmReadContext* secondPass, LmTiledRep* intermediate, LmReadContext* keptInput)
        : LmReadContext(keptInput != nullptr ? 1 : 0),
          m_second(secondPass),
          m_intermediate(intermediate) {
        if (keptInput != nullptr) setInput(0, keptInput);
        initLayout(secondPass->size(), secondPass->pixTyp(), secondPass->colorSpace(),
                   secondPass->planeCount() > 1);
        for (int32_t plane = 0; plane < planeCount(); ++plane)
            setBuffer(plane, new (std::nothrow) LmRowSource(this, plane, secondPass));
    }
    ~WarpFilter() override {
        // The row sources refer to the second pass, and the second pass reads the intermediate's
        // tiles, so they go in this order.
        for (int32_t plane = 0; plane < maxPlanes; ++plane) setBuffer(plane, nullptr);
        delete m_second;
        delete m_intermediate;
    }

    bool hasSideInput() const override { return true; }
    LmReadContext* sideInput() const override { return m_second; }

private:
    LmReadContext* m_second;
    LmTiledRep* m_intermediate;
};

/// What the two passes read: the input's tiled image when it is an image reader (kept), or a
/// private copy of the input (the input then deleted).
struct Source {
    // Borrowed: it points at the reader's image or at `owned`. After a successful `sourceOf`
    // exactly one of `owned` and `kept` is set.
    LmTiledRep* representation = nullptr;
    LmRect rectangle;
    LmOrientation walk;
    LmTiledRep* owned = nullptr;
    LmReadContext* kept = nullptr;
};

bool sourceOf(LmReadContext* input, Source& source) {
    if (auto* reader = dynamic_cast<LmImageReader*>(input)) {
        source.representation = reader->representation();
        LmRect const& valid = source.representation->validRect();
        LmRect const& r = reader->rectangle();
        // makeReader adds the valid rectangle's corner, so it is taken off here: with the corner
        // at (10, 20), a reader of (10, 20, 59, 69) gives (0, 0, 49, 49).
        source.rectangle = {r.x0 - valid.x0, r.y0 - valid.y0, r.x1 - valid.x0, r.y1 - valid.y0};
        source.walk = reader->walk();
        source.kept = input;
        return true;
    }
    // The passes need a tiled image that can be read by columns, so the whole output of other
    // filters is stored first. The input is deleted on both outcomes below, and the caller must
    // not touch it after a failure.
    auto* copy = new (std::nothrow) LmTiledRep();
    if (copy == nullptr || !copy->initFromFilter(input)) {
        // The factory has taken the input over.
        delete copy;
        delete input;
        return false;
    }
    delete input;
    source.representation = copy;
    source.owned = copy;
    const LmSize size = copy->bounds().width() > 0
                            ? LmSize(copy->bounds().width(), copy->bounds().height())
                            : LmSize(1, 1);
    source.rectangle = {0, 0, size.width - 1, size.height - 1};
    source.walk = LmOrientation{};
    return true;
}

/// A reader of the source in a walk of its own, combined with the input reader's walk.
LmImageReader* readerOf(Source const& source, LmOrientation walk) {
    // When the input delivers the image's columns as its rows, the axis is swapped: a request for
    // columns then reads the image's rows.
    LmOrientation combined = walk;
    if (!source.walk.rowMajor) {
        combined.rowMajor = !walk.rowMajor;
        std::swap(combined.firstDirection, combined.secondDirection);
    }
    combined.firstDirection *=
        source.walk.rowMajor ? source.walk.firstDirection : source.walk.secondDirection;
    combined.secondDirection *=
        source.walk.rowMajor ? source.walk.secondDirection : source.walk.firstDirection;
    LmTiledRep* rep = source.representation;
    return rep->makeReader(source.rectangle, rep->pixTyp(), rep->colorSpace(), combined.rowMajor,
                           combined.firstDirection > 0, combined.secondDirection > 0, -1);
}

/// The perspective's input as its passes read it: one plane of 8-bit samples a band. It stays as
/// it is when it has 8-bit samples and is sampled at points or is no palette (a two-entry space is
/// a palette too: its indices are no values to average); RGB is split into planes, since each
/// plane is resampled on its own.
LmReadContext* perspectiveInput(LmReadContext* input, bool pointSampling, LmPixel const& fill) {
    const int32_t bits = input->pixTyp().bitsPerSample();
    CsSpace const& space = input->colorSpace();
    const CsKind kind = space.kind();
    // Point sampling copies samples without mixing them, so 8-bit palette indices may pass;
    // averaging indices 3 and 5 would give the unrelated entry 4.
    if (bits == 8 && (pointSampling || !space.isPalette()) && input->pixTyp().bandCount() == 1)
        return input;
    switch (kind) {
        case kCsBitonal:
            return lmConvertFilter(input, LmPixTyp(LmPixTyp::Byte), kCsGray, true, fill);
        case kCsPalette:
            if (pointSampling && bits == 8) return input;
            return lmConvertFilter(input, LmPixTyp(LmPixTyp::Rgb), kCsRgb, true, fill);
        case kCsRgb:
            return lmConvertFilter(input, input->pixTyp(), kCsRgb, true, fill);
        case kCsGray:
            return input;
        default:
            if (bits == 1) return lmConvertFilter(input, LmPixTyp(LmPixTyp::Byte), -1, true, fill);
            return lmConvertFilter(input, input->pixTyp(), -1, true, fill);
    }
}

/// The control-point warp's input as its passes read it: bits of a non-visual space become bytes
/// of 0 and 1; bitonal and palette images become gray when every entry is gray, else RGB; the
/// others keep their pixel type, RGB split into planes.
LmReadContext* warpInput(LmReadContext* input, LmPixel const& fill) {
    CsSpace const& space = input->colorSpace();
    const bool bits = input->pixTyp().bitsPerPixel() == 1;
    switch (space.kind()) {
        case kCsNonVisual: {
            if (!bits) return input;
            // The conversions have no stage for a non-visual source: the bits are looked up.
            static const unsigned char bitValues[2] = {0, 1};
            Lmf* bytes = newLmfLut8(input, bitValues, 2);
            if (bytes == nullptr) return nullptr;
            bytes->setColorSpace(space);
            return bytes->castToReadContext();
        }
        case kCsBitonal:
        case kCsPalette:
            // Palette indices are turned into gray or RGB values before the passes average them.
            if (space.isGray())
                return lmConvertFilter(input, LmPixTyp(LmPixTyp::Byte), kCsGray, true, fill);
            return lmConvertFilter(input, LmPixTyp(LmPixTyp::Rgb), kCsRgb, true, fill);
        case kCsRgb:
            return lmConvertFilter(input, input->pixTyp(), kCsRgb, true, fill);
        default:
            return input;
    }
}

/// Runs the first pass into a private image and answers the warped filter over the second pass.
LmReadContext* twoPasses(LmImageReader* firstReader, Source& source, int32_t intermediateLength,
                         PassFilter::Edges firstEdges, int32_t outputLength,
                         PassFilter::Edges secondEdges, bool point, LmPixel const& background,
                         bool hasBackground, LmOrientation secondWalk) {
    // An early null return leaves `owned` and `kept` for the caller to delete. Each is nulled here
    // as soon as it is freed or handed on, so the caller can delete both without a second release.
    auto* first = new (std::nothrow) PassFilter(
        firstReader, intermediateLength, std::move(firstEdges), point, background, hasBackground);
    if (first == nullptr || !first->makeRowSources()) {
        delete first;
        return nullptr;
    }
    auto* intermediate = new (std::nothrow) LmTiledRep();
    const bool drained = intermediate != nullptr && intermediate->initFromFilter(first);
    delete first;
    // The first pass has read the source: a private copy of it is done with.
    delete source.owned;
    source.owned = nullptr;
    if (!drained) {
        delete intermediate;
        return nullptr;
    }
    const LmRect whole{0, 0, intermediate->bounds().width() - 1,
                       intermediate->bounds().height() - 1};
    // Each row of the intermediate is one line of the first pass. Read by columns, it gives lines
    // that cross all of those, with one sample from each.
    LmImageReader* transposed = intermediate->makeReader(
        whole, intermediate->pixTyp(), intermediate->colorSpace(), secondWalk.rowMajor,
        secondWalk.firstDirection > 0, secondWalk.secondDirection > 0, -1);
    if (transposed == nullptr) {
        delete intermediate;
        return nullptr;
    }
    auto* second = new (std::nothrow) PassFilter(transposed, outputLength, std::move(secondEdges),
                                                 point, background, hasBackground);
    if (second == nullptr || !second->makeRowSources()) {
        delete second;
        delete intermediate;
        return nullptr;
    }
    LmReadContext* kept = source.kept;
    source.kept = nullptr;
    auto* warp = new (std::nothrow) WarpFilter(second, intermediate, kept);
    if (warp == nullptr) {
        delete second;
        delete intermediate;
        delete kept;
        return nullptr;
    }
    return warp;
}

/// A position on a line from the quotient of two linear forms; a zero denominator gives 0 for a
/// zero numerator and a place past the end of the line otherwise.
double quotient(double numerator, double denominator, double pastEnd) {
    // With 10 samples a line, the first pass gives 11 as `pastEnd`, beyond the last index 9, so
    // the resampler finds background there.
    if (denominator == 0) return numerator == 0 ? 0 : pastEnd;
    return numerator / denominator;
}

void perspectiveEdges(std::vector<double>& edges, int32_t count,
                      std::function<double(int32_t)> const& position) {
    // Edges lie midway between neighbouring positions, so an output sample is centred on its own;
    // only the first begins at position 0 itself. For position(i) = i and three outputs the edges
    // are 0, 0.5, 1.5, 2.5, 3.5, and point sampling copies samples 0, 1, 2.
    edges[0] = position(0);
    double previous = edges[0];
    for (int32_t i = 1; i <= count; ++i) {
        const double current = position(i);
        edges[static_cast<size_t>(i)] = (previous + current) / 2;
        previous = current;
    }
    edges[static_cast<size_t>(count) + 1] = (previous + position(count + 1)) / 2;
}

/// A natural cubic spline through increasing knots.
class Spline {
public:
    // Solves for the slope m_k at each knot. Knots must strictly increase, and the negated test
    // also turns away NaN; `values` must be as long as `knots`. One knot makes a constant, none is
    // refused.
    bool set(std::vector<double> knots, std::vector<double> values) {
        m_t = std::move(knots);
        m_v = std::move(values);
        const size_t n = m_t.size();
        for (size_t i = 1; i < n; ++i) {
            if (!(m_t[i] > m_t[i - 1])) return false;
        }
        m_k.assign(n, 0);
        if (n < 2) return n == 1;
        std::vector<double> delta(n - 1);
        std::vector<double> slope(n - 1);
        for (size_t i = 0; i + 1 < n; ++i) {
            delta[i] = m_t[i + 1] - m_t[i];
            slope[i] = (m_v[i + 1] - m_v[i]) / delta[i];
        }
        // The tridiagonal system, by forward elimination and back substitution.
        std::vector<double> lower(n, 0), diagonal(n, 0), upper(n, 0), right(n, 0);
        // The first and last rows set the second derivative to zero at the ends; the rows between
        // make it continuous at each inner knot.
        diagonal[0] = 1;
        upper[0] = 0.5;
        right[0] = 1.5 * slope[0];
        for (size_t i = 1; i + 1 < n; ++i) {
            lower[i] = delta[i];
            diagonal[i] = 2 * (delta[i - 1] + delta[i]);
            upper[i] = delta[i - 1];
            right[i] = 3 * (delta[i] * slope[i - 1] + delta[i - 1] * slope[i]);
        }
        lower[n - 1] = 2;
        diagonal[n - 1] = 4;
        right[n - 1] = 6 * slope[n - 2];
        // Each diagonal element outweighs the others in its row, so elimination needs no pivoting.
        for (size_t i = 1; i < n; ++i) {
            const double factor = lower[i] / diagonal[i - 1];
            diagonal[i] -= factor * upper[i - 1];
            right[i] -= factor * right[i - 1];
        }
        m_k[n - 1] = right[n - 1] / diagonal[n - 1];
        // Counts down from n - 2 to 0; the decrement inside the test keeps the unsigned index from
        // wrapping in the body. Knots 0 and 2 with values 0 and 4 give both slopes as 2, a
        // straight line.
        for (size_t i = n - 1; i-- > 0;) m_k[i] = (right[i] - upper[i] * m_k[i + 1]) / diagonal[i];
        return true;
    }

    double at(double t) const {
        const size_t n = m_t.size();
        if (n == 1) return m_v[0];
        // Finds the segment; a `t` outside the knots uses the first or last segment's cubic,
        // extended.
        size_t j = 0;
        while (j + 2 < n && t > m_t[j + 1]) ++j;
        const double delta = m_t[j + 1] - m_t[j];
        const double s = (m_v[j + 1] - m_v[j]) / delta;
        const double u = t - m_t[j];
        const double c2 = (3 * s - 2 * m_k[j] - m_k[j + 1]) / delta;
        const double c3 = (m_k[j] + m_k[j + 1] - 2 * s) / (delta * delta);
        return m_v[j] + m_k[j] * u + c2 * u * u + c3 * u * u * u;
    }

private:
    std::vector<double> m_t;
    std::vector<double> m_v;
    std::vector<double> m_k;
};

/// The piecewise-linear map from targets to sources through control points sorted by target.
double piecewise(std::vector<double> const& targets, std::vector<double> const& sources,
                 double at) {
    const size_t n = targets.size();
    if (n == 1) return sources[0] + (at - targets[0]);
    // Beyond the ends the first or last segment is extended. Targets 0, 100 with sources 0, 50
    // send 40 to 20 and 120 to 60.
    size_t j = 0;
    while (j + 2 < n && at > targets[j + 1]) ++j;
    const double span = targets[j + 1] - targets[j];
    if (span == 0) return sources[j];
    return sources[j] + (at - targets[j]) * (sources[j + 1] - sources[j]) / span;
}

}  // namespace

Lmf* newLmfPerspective(Lmf* input, double* corners, Lmf::Quality quality,
                       LmPixel const& background) {
    if (input == nullptr || corners == nullptr) return nullptr;
    for (int32_t i = 0; i < 8; ++i) {
        if (!std::isfinite(corners[i])) return nullptr;
    }
    double x[4];
    double y[4];
    for (int32_t k = 0; k < 4; ++k) {
        x[k] = corners[2 * k];
        y[k] = corners[2 * k + 1];
    }
    const double minX = std::min({x[0], x[1], x[2], x[3]});
    const double minY = std::min({y[0], y[1], y[2], y[3]});
    // Both end pixels count: corners at 0 and 99 give 100. Neither side can be below 1, and the
    // limit is tested on the doubles, before the casts, since a value too large for int32_t would
    // make them undefined.
    const double width = std::trunc(std::max({x[0], x[1], x[2], x[3]}) - minX + 1.0);
    const double height = std::trunc(std::max({y[0], y[1], y[2], y[3]}) - minY + 1.0);
    if (width > largestSide || height > largestSide) return nullptr;
    const auto W = static_cast<int32_t>(width);
    const auto H = static_cast<int32_t>(height);
    for (int32_t k = 0; k < 4; ++k) {
        x[k] -= minX;
        y[k] -= minY;
    }
    // Which source axis the first pass resamples, and how the corners are relabelled for it.
    const bool winding =
        x[0] * (y[1] - y[3]) + x[1] * (y[2] - y[0]) + x[2] * (y[3] - y[1]) + x[3] * (y[0] - y[2]) >
        0;
    // The slopes of edges 0-1 and 1-2, with -1 for a vertical edge. A steep edge 0-1 means that
    // source rows run mainly along the output's y axis; the rows are then the first pass's lines
    // (codes 2 and 3), else the columns are (codes 0 and 1), so that the first pass spreads each
    // line over output y.
    const double f = x[1] == x[0] ? -1 : std::fabs((y[0] - y[1]) / (x[1] - x[0]));
    const double h = x[1] == x[2] ? -1 : std::fabs((y[1] - y[2]) / (x[1] - x[2]));
    const bool steep = f < 0 || (f > h && h >= 0);
    // The inner tests pick the end to start from, so that for a parallelogram output y grows along
    // a line and output x from line to line; the resampler cannot average over edges that run
    // backwards. Corners (49, 0), (49, 99), (0, 99), (0, 0) have positive winding and a vertical
    // edge 0-1, giving code 3 and the order (0, 0), (49, 0), (49, 99), (0, 99).
    int32_t code = 0;
    if (winding)
        code = steep ? (y[0] <= y[1] ? 3 : 2) : (x[1] <= x[0] ? 1 : 0);
    else
        code = steep ? (y[0] < y[1] ? 2 : 3) : (x[1] >= x[0] ? 1 : 0);
    static const int32_t relabel[2][4][4] = {
        {{1, 0, 3, 2}, {3, 2, 1, 0}, {0, 3, 2, 1}, {2, 1, 0, 3}},
        {{0, 1, 2, 3}, {2, 3, 0, 1}, {1, 2, 3, 0}, {3, 0, 1, 2}},
    };
    // These tables must agree with `relabel`: reading from the other end of an axis goes with
    // swapped corners, or the picture would come out mirrored.
    static const bool walkRowMajor[4] = {false, false, true, true};
    static const bool firstForward[2][4] = {{true, false, true, false}, {true, false, true, false}};
    static const bool secondForward[2][4] = {{false, true, true, false},
                                             {true, false, false, true}};
    double rx[4];
    double ry[4];
    for (int32_t k = 0; k < 4; ++k) {
        rx[k] = x[relabel[winding][code][k]];
        ry[k] = y[relabel[winding][code][k]];
    }
    const bool point = quality == Lmf::QualityNearest;
    LmReadContext* input0 = input->castToReadContext();
    LmReadContext* ready = perspectiveInput(input0, point, lmPixelZero);
    if (ready == nullptr) return nullptr;
    Source source;
    if (!sourceOf(ready, source)) return nullptr;
    LmImageReader* reader =
        readerOf(source, LmOrientation{walkRowMajor[code], firstForward[winding][code] ? 1 : -1,
                                       secondForward[winding][code] ? 1 : -1});
    if (reader == nullptr) {
        delete source.owned;
        delete source.kept;
        return nullptr;
    }
    // The reader's rows are the first pass's lines: J + 1 of them, each L + 1 long.
    const double J = reader->size().height - 1;
    const double L = reader->size().width - 1;
    // Solves x = (a u + b v + c) / (g u + hh v + 1), and the same for y with d, e, ff, where u is
    // the line and v the place on it. Corner 0 lies at (0, 0), 1 at (J, 0), 2 at (J, L) and 3 at
    // (0, L). For a parallelogram sx and sy are 0, so g and hh vanish and the map is affine.
    const double dx1 = rx[1] - rx[2];
    const double dx2 = rx[3] - rx[2];
    const double dy1 = ry[1] - ry[2];
    const double dy2 = ry[3] - ry[2];
    const double sx = rx[0] - rx[1] + rx[2] - rx[3];
    const double sy = ry[0] - ry[1] + ry[2] - ry[3];
    const double den = J * L * (dx1 * dy2 - dx2 * dy1);
    // A zero `den`, as with a source one pixel wide or high, falls back to an affine map; the
    // tests on J and L below avoid the same division by zero.
    const double g = den != 0 ? L * (sx * dy2 - dx2 * sy) / den : 0;
    const double hh = den != 0 ? J * (dx1 * sy - sx * dy1) / den : 0;
    const double a = (J != 0 ? (rx[1] - rx[0]) / J : 0) + g * rx[1];
    const double b = (L != 0 ? (rx[3] - rx[0]) / L : 0) + hh * rx[3];
    const double c = rx[0];
    const double d = (J != 0 ? (ry[1] - ry[0]) / J : 0) + g * ry[1];
    const double e = (L != 0 ? (ry[3] - ry[0]) / L : 0) + hh * ry[3];
    const double ff = ry[0];
    const double lineEnd = L + 2;
    const double rowEnd = J + 2;
    PassFilter::Edges firstEdges = [=](int32_t u, std::vector<double>& edges) {
        // For line u, the equation for y solved for v at y = i. With a 100 x 50 source on upright
        // corners of the same size, d, g, hh and ff are 0 and e is 1, so the position is -i / -1 =
        // i.
        perspectiveEdges(edges, H, [&](int32_t i) {
            return quotient((d - g * i) * u + ff - i, hh * i - e, lineEnd);
        });
    };
    PassFilter::Edges secondEdges = [=](int32_t Y, std::vector<double>& edges) {
        // Eliminates v from both equations to get the line u that output pixel (i, Y) comes from.
        // The callbacks capture by value, since this one runs after the factory has returned.
        perspectiveEdges(edges, W, [&](int32_t i) {
            return quotient((hh * ff - e) * i + (b - hh * c) * Y + (c * e - b * ff),
                            (g * e - hh * d) * i + (a * hh - b * g) * Y + (b * d - a * e), rowEnd);
        });
    };
    LmReadContext* warp = twoPasses(reader, source, H, firstEdges, W, secondEdges, point,
                                    background, true, LmOrientation{false, 1, 1});
    // Whatever twoPasses released is null by now, and deleting null does nothing.
    if (warp == nullptr) {
        delete source.owned;
        delete source.kept;
    }
    return warp;
}

namespace {

/// The control points interpolated to every line of the image: per control row, the source and
/// target y at each pixel column (first pass); per control column, the source and target x at
/// each row (second pass).
struct ControlTables {
    // The y tables are indexed by control row, then pixel column counted from the right; the x
    // tables by control column, then pixel row.
    std::vector<std::vector<double>> sourceY;
    std::vector<std::vector<double>> targetY;
    std::vector<std::vector<double>> sourceX;
    std::vector<std::vector<double>> targetX;
};

/// Fills the tables of an a x b grid over an image of `size`; false when a control line's knots
/// do not increase. Throws std::bad_alloc when memory runs out.
bool fillControlTables(double const* srcX, double const* srcY, double const* dstX,
                       double const* dstY, int32_t columns, int32_t rows, LmSize const& size,
                       ControlTables& tables) {
    // Control coordinates are fractions of the image's size, stored row by row: with 4 columns,
    // row 1, column 2 is entry 6.
    const double W = size.width;
    const double H = size.height;
    auto index = [&](int32_t row, int32_t column) {
        return static_cast<size_t>(row) * static_cast<size_t>(columns) +
               static_cast<size_t>(column);
    };
    // First pass, along the columns read from the right-most: for each control row, the source
    // and target y of each pixel column.
    tables.sourceY.assign(static_cast<size_t>(rows), {});
    tables.targetY.assign(static_cast<size_t>(rows), {});
    for (int32_t j = 0; j < rows; ++j) {
        std::vector<double> sk;
        std::vector<double> sv;
        std::vector<double> tk;
        std::vector<double> tv;
        // Going backwards through the columns turns rising x into rising knots, which Spline
        // requires: fractions 1, 0.5, 0 at width 100 become 0, 50, 100.
        for (int32_t k = columns - 1; k >= 0; --k) {
            sk.push_back((1 - srcX[index(j, k)]) * W);
            sv.push_back(srcY[index(j, k)] * H);
            tk.push_back((1 - dstX[index(j, k)]) * W);
            tv.push_back(dstY[index(j, k)] * H);
        }
        Spline from;
        Spline to;
        if (!from.set(sk, sv) || !to.set(tk, tv)) return false;
        tables.sourceY[static_cast<size_t>(j)].reserve(static_cast<size_t>(size.width));
        tables.targetY[static_cast<size_t>(j)].reserve(static_cast<size_t>(size.width));
        for (int32_t x = 0; x < size.width; ++x) {
            tables.sourceY[static_cast<size_t>(j)].push_back(from.at(x));
            tables.targetY[static_cast<size_t>(j)].push_back(to.at(x));
        }
    }
    // Second pass, along the rows: for each control column, its source and target x at each row.
    tables.sourceX.assign(static_cast<size_t>(columns), {});
    tables.targetX.assign(static_cast<size_t>(columns), {});
    // Here y is the knot and x the value, neither of them mirrored, since the second pass reads
    // left to right.
    for (int32_t k = 0; k < columns; ++k) {
        std::vector<double> sk;
        std::vector<double> sv;
        std::vector<double> tk;
        std::vector<double> tv;
        for (int32_t j = 0; j < rows; ++j) {
            sk.push_back(srcY[index(j, k)] * H);
            sv.push_back(srcX[index(j, k)] * W);
            tk.push_back(dstY[index(j, k)] * H);
            tv.push_back(dstX[index(j, k)] * W);
        }
        Spline from;
        Spline to;
        if (!from.set(sk, sv) || !to.set(tk, tv)) return false;
        tables.sourceX[static_cast<size_t>(k)].reserve(static_cast<size_t>(size.height));
        tables.targetX[static_cast<size_t>(k)].reserve(static_cast<size_t>(size.height));
        for (int32_t y = 0; y < size.height; ++y) {
            tables.sourceX[static_cast<size_t>(k)].push_back(from.at(y));
            tables.targetX[static_cast<size_t>(k)].push_back(to.at(y));
        }
    }
    return true;
}

}  // namespace

// The quality is ignored: both passes average, and with no background, places off the image repeat
// its edge samples.
Lmf* newLmfControlPointWarp(Lmf* input, double* srcX, double* srcY, double* dstX, double* dstY,
                            long a, long b, Lmf::Quality) {
    if (input == nullptr || srcX == nullptr || srcY == nullptr || dstX == nullptr ||
        dstY == nullptr)
        return nullptr;
    if (a < 2 || b < 2 || a > 4096 || b > 4096) return nullptr;
    const auto columns = static_cast<int32_t>(a);
    const auto rows = static_cast<int32_t>(b);
    // Read before the input is converted, because sourceOf may delete it.
    const LmSize size = input->size();
    // Shared, because std::function needs a copyable callable and the second callback outlives
    // this call. A failure while the tables are filled leaves the input with the caller.
    std::shared_ptr<ControlTables> tables;
    try {
        tables = std::make_shared<ControlTables>();
        if (!fillControlTables(srcX, srcY, dstX, dstY, columns, rows, size, *tables))
            return nullptr;
    } catch (std::bad_alloc const&) {
        return nullptr;
    }
    LmReadContext* ready = warpInput(input->castToReadContext(), lmPixelZero);
    if (ready == nullptr) return nullptr;
    Source source;
    if (!sourceOf(ready, source)) return nullptr;
    // Columns as lines, from the right-most to the left-most.
    LmImageReader* reader = readerOf(source, LmOrientation{false, 1, -1});
    if (reader == nullptr) {
        delete source.owned;
        delete source.kept;
        return nullptr;
    }
    const int32_t height = size.height;
    const int32_t width = size.width;
    PassFilter::Edges firstEdges = [=](int32_t line, std::vector<double>& edges) {
        const int32_t x = std::clamp(line, 0, width - 1);
        std::vector<double> targets;
        std::vector<double> sources;
        // Collects the control rows' target and source y in this column; `piecewise` then finds
        // the source y for each output edge.
        for (int32_t j = 0; j < rows; ++j) {
            targets.push_back(tables->targetY[static_cast<size_t>(j)][static_cast<size_t>(x)]);
            sources.push_back(tables->sourceY[static_cast<size_t>(j)][static_cast<size_t>(x)]);
        }
        // The line starts at source position 0 whatever the control points say; only later edges
        // are mapped.
        edges[0] = 0;
        for (int32_t i = 1; i <= height + 1; ++i)
            edges[static_cast<size_t>(i)] = piecewise(targets, sources, i);
    };
    PassFilter::Edges secondEdges = [=](int32_t y, std::vector<double>& edges) {
        const int32_t row = std::clamp(y, 0, height - 1);
        std::vector<double> targets;
        std::vector<double> sources;
        for (int32_t k = 0; k < columns; ++k) {
            targets.push_back(tables->targetX[static_cast<size_t>(k)][static_cast<size_t>(row)]);
            sources.push_back(tables->sourceX[static_cast<size_t>(k)][static_cast<size_t>(row)]);
        }
        edges[0] = 0;
        for (int32_t i = 1; i <= width + 1; ++i)
            edges[static_cast<size_t>(i)] = piecewise(targets, sources, i);
    };
    // The intermediate holds the mirrored columns: the second pass reads it back left to right.
    LmReadContext* warp = twoPasses(reader, source, height, firstEdges, width, secondEdges, false,
                                    lmPixelZero, false, LmOrientation{false, -1, 1});
    if (warp == nullptr) {
        delete source.owned;
        delete source.kept;
    }
    return warp;
}
