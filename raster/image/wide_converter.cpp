/*
 * Converts rows between packed colour bytes and 32-bit pixels, one input row for one output row.
 * The mode fixes the direction in the constructor, which derives the pixel count from the input's
 * width and connects the input as bytes or as RGB pixels to match. After that produceRow fetches
 * an input row and runs convertPixel over it, with no state carried from one row to the next. The
 * factory settles who deletes the input when something fails.
 */
#include "raster/image/wide_converter.h"

#include <new>

#include "raster/filters/filter.h"
#include "raster/filters/read_context.h"
#include "raster/image/color_space.h"

namespace {

constexpr int32_t kWideBytes = 3;
constexpr int32_t kShortBytes = 2;
constexpr int32_t kPixelBytes = 4;
constexpr uint8_t kOpaque = 0xFF;
constexpr int32_t kFiveBits = 5;
constexpr uint32_t kFiveBitMask = 0x1F;
constexpr int32_t kGreenShift = 5;
constexpr int32_t kRedShift = 10;

/// The bytes a pixel of the packed rows takes.
int32_t packedBytes(LmWideMode mode) {
    const bool isShort = mode == LmWideMode::kShortToPixels || mode == LmWideMode::kPixelsToShort;
    return isShort ? kShortBytes : kWideBytes;
}

bool toPixels(LmWideMode mode) {
    return mode != LmWideMode::kPixelsToWide && mode != LmWideMode::kPixelsToShort;
}

/// A 5-bit value over the whole 8-bit range: 0 stays 0 and 31 becomes 255.
uint8_t widenFiveBits(uint32_t value) {
    // The value's two highest bits refill the low end that the shift leaves empty: 17 becomes 136
    // | 4 = 140. With the shift alone 31 would stop at 248.
    return static_cast<uint8_t>(value << 3 | value >> 2);
}

class LmWideConverter final : public LmFilter {
public:
    LmWideConverter(Lmf* input, LmWideMode mode, const CsSpace& pixelSpace)
        : LmFilter(1), m_mode(mode) {
        const LmSize inputSize = input->size();
        const int32_t bytes = packedBytes(mode);
        // On the way in, the input's width counts bytes, so it is divided by the bytes of a pixel
        // and a remainder is dropped: 10 bytes of 24-bit data make 3 pixels. On the way out the
        // width is multiplied instead, since the output is declared as single bytes.
        if (toPixels(mode)) {
            m_width = inputSize.width / bytes;
            init({m_width, inputSize.height}, LmPixTyp::Rgb, pixelSpace);
            connectInput(0, input, LmPixTyp::Byte, csGray);
        } else {
            m_width = inputSize.width;
            init({m_width * bytes, inputSize.height}, LmPixTyp::Byte, csGray);
            connectInput(0, input, LmPixTyp::Rgb, csRgb);
        }
        if (!hasInput(0)) markIncomplete();
        m_output = newOutputBuffer();
    }
    ~LmWideConverter() override { delete m_output; }

protected:
    LmBuffer const* produceRow() override {
        const uint8_t* in = getNextInputRow(0)->rowForReading();
        uint8_t* out = m_output->rowForWriting();
        for (int32_t x = 0; x < m_width; ++x) convertPixel(in, out, x);
        return m_output;
    }

private:
    void convertPixel(const uint8_t* in, uint8_t* out, int32_t x) const {
        uint8_t* pixel = out + kPixelBytes * x;
        const uint8_t* triple = in + kWideBytes * x;
        switch (m_mode) {
            case LmWideMode::kWideToPixels:
                pixel[0] = triple[2];
                pixel[1] = triple[1];
                pixel[2] = triple[0];
                pixel[3] = kOpaque;
                return;
            case LmWideMode::kMirroredWideToPixels:
                pixel[0] = triple[0];
                pixel[1] = triple[1];
                pixel[2] = triple[2];
                pixel[3] = kOpaque;
                return;
            case LmWideMode::kShortToPixels: {
                // The low byte comes first: the bytes 1F 7C make the word 7C1F, whose fields are
                // red 31, green 0 and blue 31, giving the pixel 255, 0, 255, 255.
                const uint32_t word = in[kShortBytes * x] | uint32_t{in[kShortBytes * x + 1]} << 8;
                pixel[0] = widenFiveBits(word >> kRedShift & kFiveBitMask);
                pixel[1] = widenFiveBits(word >> kGreenShift & kFiveBitMask);
                pixel[2] = widenFiveBits(word & kFiveBitMask);
                pixel[3] = kOpaque;
                return;
            }
            case LmWideMode::kPixelsToWide: {
                const uint8_t* source = in + kPixelBytes * x;
                uint8_t* target = out + kWideBytes * x;
                target[0] = source[2];
                target[1] = source[1];
                target[2] = source[0];
                return;
            }
            case LmWideMode::kPixelsToShort: {
                const uint8_t* source = in + kPixelBytes * x;
                // The three low bits of a band are cut off, not rounded. The pixel 255, 128, 8
                // gives the fields 31, 16 and 1, so the word is 7E01 and the bytes stored are 01
                // 7E.
                constexpr int32_t kDropped = 8 - kFiveBits;
                const uint32_t word = uint32_t{source[0]} >> kDropped << kRedShift |
                                      uint32_t{source[1]} >> kDropped << kGreenShift |
                                      uint32_t{source[2]} >> kDropped;
                out[kShortBytes * x] = static_cast<uint8_t>(word);
                out[kShortBytes * x + 1] = static_cast<uint8_t>(word >> 8);
                return;
            }
        }
    }

    LmWideMode m_mode;
    // Pixels in a row, whichever side they are on; the packed side has this many times
    // packedBytes.
    int32_t m_width = 0;
    LmBuffer* m_output = nullptr;
};

}  // namespace

Lmf* lmNewWideConverter(Lmf* input, LmWideMode mode, const CsSpace& pixelSpace) {
    if (!input) return nullptr;
    auto* converter = new (std::nothrow) LmWideConverter(input, mode, pixelSpace);
    // No converter exists yet to own the input, so it is deleted here to keep the promise that a
    // null answer consumes it.
    if (!converter) {
        delete input;
        return nullptr;
    }
    // By now the input belongs to the converter and must not be deleted a second time here.
    if (!converter->isComplete()) {
        delete converter;
        return nullptr;
    }
    return converter;
}
