#include "raster/filters/conversion.h"
#include "raster/filters/factory.h"
#include "raster/filters/pixel_math.h"
#include "raster/filters/read_context.h"
#include "raster/filters/sources.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr unsigned long largestSize = 2047;
constexpr int32_t levels = 256;
constexpr int32_t groupWidth = 3;
constexpr double productScale = 262144;  // four times 65536: a product keeps two bits below a level
constexpr int32_t productRound = 32768;
constexpr int32_t lowestSum = 4;
constexpr int32_t highestSum = 1020;

double cubicBSpline(double x) {
    if (x < 1) return 3 * x * x * x - 6 * x * x + 4;
    if (x < 2) return (2 - x) * (2 - x) * (2 - x);
    return 0;
}

/// The half kernel, centre first, normalised so that the whole kernel sums to 1.
std::vector<double> halfKernel(Lmf::Filter kernel, int32_t k) {
    std::vector<double> w(static_cast<size_t>(k));
    for (int32_t i = 0; i < k; ++i) {
        const double x = static_cast<double>(i) / k;
        switch (kernel) {
            case Lmf::FilterBox:
                w[static_cast<size_t>(i)] = 1;
                break;
            case Lmf::FilterTriangle:
                w[static_cast<size_t>(i)] = static_cast<double>(k - i) / k;
                break;
            case Lmf::FilterCubicBSpline:
                w[static_cast<size_t>(i)] = cubicBSpline(2.0 * i / k);
                break;
            default:
                w[static_cast<size_t>(i)] = std::exp(-4.5 * x * x);
                break;
        }
    }
    double sum = w[0];
    for (int32_t i = 1; i < k; ++i) sum += 2 * w[static_cast<size_t>(i)];
    for (double& weight : w) weight /= sum;
    return w;
}

/// The weights in whole groups of three, the last padded with zeros, the centre halved since it
/// is counted on both sides; and each weight's product with every sample value. One table per
/// weight, rather than the three products of a group packed in 10-bit fields of one entry, gives
/// the same sums: a product never exceeds 1020, so packed fields would never carry into each other.
class KernelProducts {
public:
    KernelProducts(Lmf::Filter kernel, int32_t k) {
        std::vector<double> w = halfKernel(kernel, k);
        m_groups = (k + groupWidth - 1) / groupWidth;
        w.resize(static_cast<size_t>(m_groups * groupWidth), 0);
        w[0] /= 2;
        m_products.resize(w.size());
        for (size_t j = 0; j < w.size(); ++j) {
            for (int32_t v = 0; v < levels; ++v) {
                const double product = std::trunc(w[j] * v * productScale + productRound);
                m_products[j][static_cast<size_t>(v)] = static_cast<int32_t>(product) >> 16;
            }
        }
    }

    int32_t taps() const { return static_cast<int32_t>(m_products.size()); }

    /// The filtered value at the middle of the samples s[-taps + 1] ... s[taps - 1].
    uint8_t filter(uint8_t const* middle, int32_t stride) const {
        int32_t sum = 2 * m_groups;
        for (int32_t j = 0; j < taps(); ++j) {
            auto const& products = m_products[static_cast<size_t>(j)];
            sum += products[middle[-j * stride]] + products[middle[j * stride]];
        }
        if (sum < lowestSum) return 0;
        if (sum >= highestSum) return 255;
        return static_cast<uint8_t>(sum >> 2);
    }

private:
    int32_t m_groups = 1;
    std::vector<std::array<int32_t, levels>> m_products;
};

class LowPassFilter : public LmFilter {
public:
    LowPassFilter(Lmf* input, Lmf::Filter kernel, int32_t k) : LmFilter(1), m_products(kernel, k) {
        const LmSize size = input->size();
        const LmPixTyp type = input->pixTyp();
        const CsSpace space = input->colorSpace();
        init(size, type, space);
        connectInput(0, input, type, space);
        m_channels = type.bandCount();
        m_pixelBytes = type.bitsPerPixel() / 8;
        m_output = newOutputBuffer();
        const int32_t taps = m_products.taps();
        m_ringRows = 2 * taps - 1;
        try {
            m_padded.assign(
                static_cast<size_t>(size.width + 2 * taps) * static_cast<size_t>(m_pixelBytes), 0);
            m_ring.assign(static_cast<size_t>(m_ringRows) * static_cast<size_t>(bytesPerRow()), 0);
            m_column.assign(static_cast<size_t>(m_ringRows), 0);
        } catch (std::bad_alloc const&) {
            markIncomplete();
        }
    }
    ~LowPassFilter() override { delete m_output; }

protected:
    LmBuffer const* produceRow() override {
        const int32_t taps = m_products.taps();
        // The ring holds the filtered rows row - taps + 1 ... row + taps - 1, clamped to the image.
        if (m_row == 0) {
            for (int32_t r = -(taps - 1); r <= taps - 1; ++r) storeRow(r);
        } else {
            storeRow(m_row + taps - 1);
        }
        uint8_t* out = m_output->rowForWriting();
        const int32_t width = size().width;
        for (int32_t x = 0; x < width; ++x) {
            for (int32_t c = 0; c < m_channels; ++c) {
                const int32_t byte = x * m_pixelBytes + c;
                for (int32_t i = 0; i < m_ringRows; ++i)
                    m_column[static_cast<size_t>(i)] = ringRow(m_row - (taps - 1) + i)[byte];
                out[byte] = m_products.filter(m_column.data() + (taps - 1), 1);
            }
        }
        ++m_row;
        return m_output;
    }

    void processRestore() override {
        m_row = 0;
        m_pulled = -1;
    }

private:
    uint8_t* ringRow(int32_t row) {
        const int32_t clamped = std::clamp(row, 0, size().height - 1);
        const int32_t slot = ((clamped % m_ringRows) + m_ringRows) % m_ringRows;
        return m_ring.data() + static_cast<size_t>(slot) * static_cast<size_t>(bytesPerRow());
    }

    /// Filters input row `row` horizontally into its ring slot; rows outside the image stand for
    /// the edge rows, which are filtered once.
    void storeRow(int32_t row) {
        const int32_t clamped = std::clamp(row, 0, size().height - 1);
        if (clamped <= m_pulled) return;
        uint8_t const* input = getNextInputRow(0)->rowForReading();
        m_pulled = clamped;
        const int32_t width = size().width;
        const int32_t taps = m_products.taps();
        uint8_t* slot = ringRow(clamped);
        for (int32_t c = 0; c < m_channels; ++c) {
            // The row with its ends repeated.
            for (int32_t i = -taps; i < width + taps; ++i) {
                const int32_t x = std::clamp(i, 0, width - 1);
                m_padded[static_cast<size_t>(i + taps)] = input[x * m_pixelBytes + c];
            }
            for (int32_t x = 0; x < width; ++x)
                slot[x * m_pixelBytes + c] = m_products.filter(m_padded.data() + x + taps, 1);
        }
    }

    KernelProducts m_products;
    int32_t m_channels = 1;
    int32_t m_pixelBytes = 1;
    int32_t m_ringRows = 1;
    int32_t m_row = 0;
    int32_t m_pulled = -1;
    std::vector<uint8_t> m_padded;
    std::vector<uint8_t> m_ring;
    std::vector<uint8_t> m_column;
    LmBuffer* m_output = nullptr;
};

/// Gray and RGB stay; palettes become RGB, anything else 8-bit gray. A planar RGB input is read
/// interleaved, in its own pixel type: a filter made through LmFilter::init delivers one plane, and
/// every reader of a planar filter gets its rows interleaved anyway, so the pixels each reader sees
/// are the same as from planar output.
Lmf* preparedInput(Lmf* input) {
    const CsKind kind = input->colorSpace().kind();
    const int32_t type = input->pixTyp().index();
    const bool planar = input->castToReadContext()->planeCount() > 1;
    if (kind == kCsGray && type == LmPixTyp::Byte) return input;
    if (kind == kCsRgb && !planar) return input;
    if (kind == kCsRgb) return newLmfConvert(input, csRgb, input->pixTyp(), lmPixelNull);
    if (kind == kCsPalette)
        return newLmfConvert(input, csRgb, LmPixTyp(LmPixTyp::Rgb), lmPixelNull);
    return newLmfConvert(input, csGray, LmPixTyp(LmPixTyp::Byte), lmPixelNull);
}

}  // namespace

Lmf* newLmfLowPass(Lmf* input, Lmf::Filter kernel, unsigned long size) {
    if (input == nullptr) return nullptr;
    if (size < 2) return input;
    const bool kernelKnown = kernel >= Lmf::FilterBox && kernel <= Lmf::FilterGaussian;
    if (!kernelKnown || size > largestSize) return nullptr;
    Lmf* prepared = preparedInput(input);
    if (prepared == nullptr) return nullptr;
    const auto k = static_cast<int32_t>(size / 2 + 1);
    return lmFinishFilter(new (std::nothrow) LowPassFilter(prepared, kernel, k));
}
