/*
 * Produces an image of a given size in which all pixels have one value. newLmfConst() refuses an
 * unusable request with null before it allocates anything; otherwise the filter lays itself out,
 * takes one output row, and fills that same row anew on each produceRow() call.
 */
#include "raster/filters/factory.h"
#include "raster/filters/pixel_math.h"
#include "raster/filters/sources.h"

#include <cstring>
#include <new>

namespace {

// At four bytes a pixel the widest row takes 2^28 bytes, so x * lm::bytesPerWidePixel stays within
// int32_t.
constexpr int32_t largestSide = 1 << 26;

class ConstantFilter : public LmFilter {
public:
    ConstantFilter(LmSize const& size, LmPixTyp const& pixTyp, CsSpace const& colorSpace,
                   LmPixel const& pixel)
        : LmFilter(0), m_pixel(pixel) {
        // init() comes first: newOutputBuffer() is given no size and depends on the layout set
        // here.
        init(size, pixTyp, colorSpace);
        m_output = newOutputBuffer();
    }
    ~ConstantFilter() override { delete m_output; }

protected:
    LmBuffer const* produceRow() override {
        uint8_t* out = m_output->rowForWriting();
        const int32_t width = size().width;
        switch (pixTyp().index()) {
            case LmPixTyp::Bitonal:
                // Eight pixels share a byte, so a set pixel becomes 0xFF, and the padding bits of
                // the last byte are filled too.
                std::memset(out, m_pixel.value[0] != 0 ? 0xFF : 0x00,
                            static_cast<size_t>(bytesPerRow()));
                break;
            case LmPixTyp::Byte:
                std::memset(out, static_cast<uint8_t>(m_pixel.value[0]),
                            static_cast<size_t>(width));
                break;
            default: {
                const int32_t bands = pixTyp().bandCount();
                for (int32_t x = 0; x < width; ++x) {
                    for (int32_t b = 0; b < bands; ++b)
                        out[x * lm::bytesPerWidePixel + b] = static_cast<uint8_t>(m_pixel.value[b]);
                }
                break;
            }
        }
        return m_output;
    }

private:
    LmPixel m_pixel;
    LmBuffer* m_output = nullptr;
};

}  // namespace

void LmGradientFunc::reserved() {}

Lmf* newLmfConst(LmSize const& size, LmPixTyp const& pixTyp, CsSpace const& colorSpace,
                 LmPixel const& pixel) {
    const bool sizeUsable = size.width > 0 && size.height > 0 && size.width <= largestSide;
    if (!sizeUsable || !pixTyp.isValid() || lmPixTypIsCompatible(pixTyp, colorSpace) == 0)
        return nullptr;
    if (pixel.type.index() < pixTyp.bandCount()) return nullptr;
    return lmFinishFilter(new (std::nothrow) ConstantFilter(size, pixTyp, colorSpace, pixel));
}
