/*
 * Combines one, two or three images row by row through pull-style filters. The factories at the
 * end check their arguments and build a filter, whose constructor fixes the output size and format
 * and connects each input in the format its loop expects; from then on produceRow takes one row
 * from each input and fills a single reused output buffer. The choices that hold for the whole
 * image, such as opaque inputs or a matte of bits, are made in the constructor and kept as flags.
 * Colours are premultiplied, so compositing adds weighted bytes without dividing by alpha. The
 * care in the factories goes into ownership: a failed build must not delete what the caller still
 * holds.
 */
#include "raster/filters/blend.h"

#include "raster/filters/color_adjust.h"
#include "raster/filters/factory.h"
#include "raster/filters/lookup_table.h"
#include "raster/filters/pixel_math.h"
#include "raster/filters/read_context.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr int32_t wordBytes = 4;
constexpr uint8_t full = 255;

LmSize smallerSize(LmSize a, LmSize b) {
    return LmSize(std::min(a.width, b.width), std::min(a.height, b.height));
}

// Only a four-band input counts as having alpha; with any other band count the image is treated as
// opaque.
bool hasAlpha(Lmf const* input) {
    return input->pixTyp().bandCount() == 4;
}

LmPixTyp alphaInputType(Lmf const* input) {
    return LmPixTyp(hasAlpha(input) ? LmPixTyp::Rgba : LmPixTyp::Rgb);
}

uint8_t T(uint32_t a, uint32_t v) {
    return lmProduct(a, v);
}

// Keeps the low 8 bits, so a larger sum wraps instead of saturating. Callers rely on sums that
// fit, or limit them first as AlphaPlus does.
uint8_t low(uint32_t value) {
    return static_cast<uint8_t>(value & 0xFFu);
}

/// The compositing of two images, optionally through a matte.
class CompositeFilter : public LmFilter {
public:
    CompositeFilter(Lmf::AlphaOp op, Lmf* a, Lmf* b, Lmf* matte)
        : LmFilter(matte != nullptr ? 3 : 2),
          m_op(op),
          m_aOpaque(!hasAlpha(a)),
          m_bOpaque(!hasAlpha(b)) {
        // "In" and "out" read a b without alpha as a gray matte.
        m_bIsMatte = (op == Lmf::AlphaIn || op == Lmf::AlphaOut) && !hasAlpha(b);
        // The output covers only the area that all inputs share: 100 x 50 with 80 x 60 gives 80 x
        // 50.
        LmSize size = smallerSize(a->size(), b->size());
        if (matte != nullptr) size = smallerSize(size, matte->size());
        init(size, LmPixTyp(LmPixTyp::Rgba), csRgb);
        const LmPixTyp aType = alphaInputType(a);
        // Inputs are requested in csRgb whatever their own space is, so one loop serves them all.
        // An input without alpha is requested as Rgb, and its alpha byte is then never consulted.
        connectInput(0, a, aType, csRgb);
        if (m_bIsMatte)
            connectInput(1, b, LmPixTyp(LmPixTyp::Byte), csGray);
        else
            connectInput(1, b, alphaInputType(b), csRgb);
        if (matte != nullptr) connectInput(2, matte, LmPixTyp(LmPixTyp::Byte), csGray);
        m_output = newOutputBuffer();
    }
    ~CompositeFilter() override { delete m_output; }

protected:
    LmBuffer const* produceRow() override {
        // One row is taken from each connected input per output row, whatever the operation needs,
        // so that the inputs stay on the same line.
        uint8_t const* a = getNextInputRow(0)->rowForReading();
        uint8_t const* b = getNextInputRow(1)->rowForReading();
        uint8_t const* m = numInputs() > 2 ? getNextInputRow(2)->rowForReading() : nullptr;
        uint8_t* out = m_output->rowForWriting();
        for (int32_t x = 0; x < size().width; ++x) {
            uint8_t const* pa = a + x * lm::bytesPerWidePixel;
            uint8_t* po = out + x * lm::bytesPerWidePixel;
            // This test must come before `pb` is formed: a gray matte row has one byte a pixel,
            // and stepping through it by wide pixels would run past its end.
            if (m_bIsMatte) {
                matteOf(pa, b[x], po);
                continue;
            }
            uint8_t const* pb = b + x * lm::bytesPerWidePixel;
            if (m != nullptr)
                matteOver(pa, pb, m[x], po);
            else
                composite(pa, pb, po);
        }
        return m_output;
    }

private:
    // An opaque input answers 255 without reading the fourth byte of its wide pixel, which carries
    // no alpha in an Rgb row.
    uint8_t alphaA(uint8_t const* pa) const { return m_aOpaque ? full : pa[lm::alphaByte]; }
    uint8_t alphaB(uint8_t const* pb) const { return m_bOpaque ? full : pb[lm::alphaByte]; }

    void matteOf(uint8_t const* pa, uint8_t matte, uint8_t* po) const {
        // AlphaOut keeps a where the matte is low: matte 55 gives the factor 200, while AlphaIn
        // uses 55 itself.
        const uint32_t m = m_op == Lmf::AlphaOut ? full - matte : matte;
        for (int32_t c = 0; c < 3; ++c) po[c] = T(m, pa[c]);
        po[lm::alphaByte] = T(m, alphaA(pa));
    }

    // AlphaIn and AlphaOut arrive here only when b has alpha, since matteOf handles the other
    // case. AlphaMatteOver arrives only when no matte was given and then equals AlphaOver.
    void composite(uint8_t const* pa, uint8_t const* pb, uint8_t* po) const {
        const uint32_t aA = alphaA(pa);
        const uint32_t aB = alphaB(pb);
        switch (m_op) {
            case Lmf::AlphaOver:
            case Lmf::AlphaMatteOver:
                over(pa, pb, aA, po);
                break;
            case Lmf::AlphaIn:
                for (int32_t c = 0; c < 3; ++c) po[c] = T(aB, pa[c]);
                po[lm::alphaByte] = m_aOpaque ? low(aB) : T(aB, aA);
                break;
            case Lmf::AlphaOut:
                for (int32_t c = 0; c < 3; ++c) po[c] = T(full - aB, pa[c]);
                po[lm::alphaByte] = m_aOpaque ? low(full - aB) : T(full - aB, aA);
                break;
            case Lmf::AlphaAtop:
                atop(pa, pb, aA, aB, po);
                break;
            case Lmf::AlphaXor:
                exclusive(pa, pb, aA, aB, po);
                break;
            case Lmf::AlphaPlus:
                // Unlike the other operations, this sum can pass 255 even with valid premultiplied
                // input, so it is limited before it is narrowed: 200 + 100 gives 255, not 44.
                for (int32_t c = 0; c < 3; ++c)
                    po[c] = low(std::min<uint32_t>(pa[c] + pb[c], full));
                po[lm::alphaByte] =
                    m_aOpaque || m_bOpaque ? full : low(std::min<uint32_t>(aA + aB, full));
                break;
            default:
                break;
        }
    }

    // Computes a + (1 - alpha of a) x b. An opaque a hides b altogether, so its colour is copied
    // and no product is needed.
    void over(uint8_t const* pa, uint8_t const* pb, uint32_t aA, uint8_t* po) const {
        if (m_aOpaque) {
            std::memcpy(po, pa, 3);
            po[lm::alphaByte] = full;
            return;
        }
        // The sum fits a byte because a premultiplied colour does not exceed its alpha. With aA =
        // 153, a's colour 51 and b's 200, the result is 51 + 102 x 200 / 255 = 51 + 80 = 131.
        for (int32_t c = 0; c < 3; ++c) po[c] = low(pa[c] + T(full - aA, pb[c]));
        po[lm::alphaByte] = m_bOpaque ? full : low(aA + T(full - aA, alphaB(pb)));
    }

    // Computes (alpha of b) x a + (1 - alpha of a) x b: a is painted only where b has coverage, so
    // the result takes b's alpha.
    void atop(uint8_t const* pa, uint8_t const* pb, uint32_t aA, uint32_t aB, uint8_t* po) const {
        if (m_aOpaque && m_bOpaque) {
            std::memcpy(po, pa, 3);
            po[lm::alphaByte] = full;
            return;
        }
        // Each branch drops the term or factor that an opaque input makes trivial: aA = 255
        // removes b's term, and aB = 255 leaves a's colour unscaled.
        for (int32_t c = 0; c < 3; ++c) {
            if (m_aOpaque)
                po[c] = T(aB, pa[c]);
            else if (m_bOpaque)
                po[c] = low(pa[c] + T(full - aA, pb[c]));
            else
                po[c] = low(T(aB, pa[c]) + T(full - aA, pb[c]));
        }
        po[lm::alphaByte] = m_bOpaque ? full : low(aB);
    }

    // Keeps each image only where the other is transparent, weighting a by 255 - aB and b by 255 -
    // aA.
    void exclusive(uint8_t const* pa, uint8_t const* pb, uint32_t aA, uint32_t aB,
                   uint8_t* po) const {
        // Two opaque images cancel everywhere, which leaves a fully transparent pixel; its colour
        // must be zero as well to stay premultiplied.
        if (m_aOpaque && m_bOpaque) {
            std::memset(po, 0, lm::bytesPerWidePixel);
            return;
        }
        for (int32_t c = 0; c < 3; ++c) {
            if (m_aOpaque)
                po[c] = T(full - aB, pa[c]);
            else if (m_bOpaque)
                po[c] = T(full - aA, pb[c]);
            else
                po[c] = low(T(full - aB, pa[c]) + T(full - aA, pb[c]));
        }
        // With one input opaque, the other's term has the weight 0, and the opaque one contributes
        // exactly its own weight as alpha.
        if (m_aOpaque)
            po[lm::alphaByte] = low(full - aB);
        else if (m_bOpaque)
            po[lm::alphaByte] = low(full - aA);
        else
            po[lm::alphaByte] = low(T(full - aB, aA) + T(full - aA, aB));
    }

    // AlphaOver with a first scaled by the matte value m. Both the colour and the alpha of a take
    // part in the scaling, so the result stays premultiplied.
    void matteOver(uint8_t const* pa, uint8_t const* pb, uint32_t m, uint8_t* po) const {
        const uint32_t aA = alphaA(pa);
        const uint32_t aB = alphaB(pb);
        // The matte or a's own alpha leaves nothing of a here, so b passes through exactly. A
        // pixel of a with alpha 0 is dropped even if its colour bytes are not 0.
        if (m == 0 || (!m_aOpaque && aA == 0)) {
            std::memcpy(po, pb, 3);
            po[lm::alphaByte] = low(aB);
            return;
        }
        // `e` is the coverage a has left after the matte. With m = 102 and aA = 150 it is 60; a's
        // colour 100 then adds 40, b's colour 170 adds 195 x 170 / 255 = 130, and the result is
        // 170.
        const uint32_t e = m_aOpaque ? m : T(m, aA);
        for (int32_t c = 0; c < 3; ++c) po[c] = low(T(full - e, pb[c]) + T(m, pa[c]));
        if (m_bOpaque)
            po[lm::alphaByte] = full;
        else if (m_aOpaque)
            po[lm::alphaByte] = low(m + T(aB, full - m));
        else
            po[lm::alphaByte] = low(T(full - e, aB) + T(m, aA));
    }

    Lmf::AlphaOp m_op;
    bool m_aOpaque;
    bool m_bOpaque;
    bool m_bIsMatte = false;
    // Owned by the filter and overwritten for each row, so a returned row holds only until the
    // next one is produced.
    LmBuffer* m_output = nullptr;
};

/// Darken, dissolve or opaque with a constant weight.
class AlphaUnaryFilter : public LmFilter {
public:
    AlphaUnaryFilter(Lmf::AlphaOp op, Lmf* a, uint32_t c)
        : LmFilter(1), m_op(op), m_c(c), m_opaque(!hasAlpha(a)) {
        const LmSize size = a->size();
        const LmPixTyp type = alphaInputType(a);
        init(size, LmPixTyp(LmPixTyp::Rgba), csRgb);
        connectInput(0, a, type, csRgb);
        m_output = newOutputBuffer();
    }
    ~AlphaUnaryFilter() override { delete m_output; }

protected:
    LmBuffer const* produceRow() override {
        uint8_t const* a = getNextInputRow(0)->rowForReading();
        uint8_t* out = m_output->rowForWriting();
        for (int32_t x = 0; x < size().width; ++x) {
            uint8_t const* pa = a + x * lm::bytesPerWidePixel;
            uint8_t* po = out + x * lm::bytesPerWidePixel;
            const uint32_t alpha = m_opaque ? full : pa[lm::alphaByte];
            // Opaque scales the alpha alone, darken the colour alone and dissolve both. With c =
            // 51, a colour of 200 and alpha 255 become 200 and 51, 40 and 255, or 40 and 51.
            if (m_op == Lmf::AlphaOpaque) {
                std::memcpy(po, pa, 3);
                po[lm::alphaByte] = T(m_c, alpha);
                continue;
            }
            for (int32_t c = 0; c < 3; ++c) po[c] = T(m_c, pa[c]);
            po[lm::alphaByte] = m_op == Lmf::AlphaDarken ? low(alpha) : T(m_c, alpha);
        }
        return m_output;
    }

private:
    Lmf::AlphaOp m_op;
    uint32_t m_c;
    bool m_opaque;
    LmBuffer* m_output = nullptr;
};

/// Every 32-bit word of the row inverted.
class InvertFilter : public LmSameFormatFilter {
public:
    explicit InvertFilter(Lmf* input) : LmSameFormatFilter(input) {}

protected:
    LmBuffer const* produceRow() override {
        uint8_t const* row = getNextInputRow(0)->rowForReading();
        uint8_t* out = output()->rowForWriting();
        // Whole words are inverted, including an alpha byte and any padding bits after the last
        // pixel. The step of 4 requires rows whose length is a multiple of 4 bytes. memcpy keeps
        // the word access independent of the row's alignment.
        for (int32_t i = 0; i < bytesPerRow(); i += wordBytes) {
            uint32_t word;
            std::memcpy(&word, row + i, wordBytes);
            word = ~word;
            std::memcpy(out + i, &word, wordBytes);
        }
        return output();
    }
};

// Works on 32 independent bits at once, so the byte order of the words does not matter. The
// operations that keep or invert a single input never get here, as newLmfBitwise answers them
// itself.
uint32_t bitFunction(Lmf::BitOp op, uint32_t a, uint32_t b) {
    switch (op) {
        case Lmf::BitOr:
            return a | b;
        case Lmf::BitAOrNotB:
            return a | ~b;
        case Lmf::BitNotAOrB:
            return ~a | b;
        case Lmf::BitNand:
            return ~(a & b);
        case Lmf::BitAnd:
            return a & b;
        case Lmf::BitAAndNotB:
            return a & ~b;
        case Lmf::BitNotAAndB:
            return ~a & b;
        case Lmf::BitNor:
            return ~(a | b);
        case Lmf::BitXor:
            return a ^ b;
        case Lmf::BitXnor:
            return ~a ^ b;
        default:
            return a;
    }
}

/// A Boolean function of two rows, word by word.
class BitwiseFilter : public LmFilter {
public:
    BitwiseFilter(Lmf* a, Lmf* b, Lmf::BitOp op) : LmFilter(2), m_op(op) {
        const LmSize size = smallerSize(a->size(), b->size());
        // Type and space come from a alone, so swapping the inputs can change the output format
        // even for a symmetric operation such as BitAnd.
        const LmPixTyp type = a->pixTyp();
        const CsSpace space = a->colorSpace();
        init(size, type, space);
        connectInput(0, a, type, space);
        // b is read in a's pixel type, so that both rows hold the output's words.
        connectInput(1, b, type, space);
        m_output = newOutputBuffer();
    }
    ~BitwiseFilter() override { delete m_output; }

protected:
    LmBuffer const* produceRow() override {
        uint8_t const* a = getNextInputRow(0)->rowForReading();
        uint8_t const* b = getNextInputRow(1)->rowForReading();
        uint8_t* out = m_output->rowForWriting();
        for (int32_t i = 0; i < bytesPerRow(); i += wordBytes) {
            uint32_t wordA;
            uint32_t wordB;
            std::memcpy(&wordA, a + i, wordBytes);
            std::memcpy(&wordB, b + i, wordBytes);
            const uint32_t result = bitFunction(m_op, wordA, wordB);
            std::memcpy(out + i, &result, wordBytes);
        }
        return m_output;
    }

private:
    Lmf::BitOp m_op;
    LmBuffer* m_output = nullptr;
};

/// Gray when both spaces are gray, else RGB; the pixel type that goes with it.
CsSpace const& blendSpace(Lmf const* a, Lmf const* b) {
    // One coloured input is enough to make the blend RGB, since gray converts to RGB without loss
    // but not the other way round.
    return a->colorSpace().isGray() && b->colorSpace().isGray() ? csGray : csRgb;
}

LmPixTyp blendType(CsSpace const& space) {
    return lmPixTypFromCsSpace(space, 0);
}

/// a and b mixed under a matte of bits or weights.
class MatteBlendFilter : public LmFilter {
public:
    MatteBlendFilter(Lmf* a, Lmf* b, Lmf* matte) : LmFilter(3) {
        const LmSize size = smallerSize(smallerSize(a->size(), b->size()), matte->size());
        // Only when all three images are bitonal can the blend work on packed bits and stay
        // bitonal. A single deeper image sends it to the gray or RGB path.
        const bool allBits = a->pixTyp().index() == LmPixTyp::Bitonal &&
                             b->pixTyp().index() == LmPixTyp::Bitonal &&
                             matte->pixTyp().index() == LmPixTyp::Bitonal;
        m_allBits = allBits;
        m_matteBits = matte->pixTyp().index() == LmPixTyp::Bitonal;
        const LmPixTyp matteType = matte->pixTyp();
        const CsSpace matteSpace = matte->colorSpace();
        if (allBits) {
            const LmPixTyp type = b->pixTyp();
            const CsSpace space = b->colorSpace();
            init(size, type, space);
            // a's bits are requested in a's own colour space while the output carries b's, so this
            // path merges the bits as they are stored.
            connectInput(0, a, type, a->colorSpace());
            connectInput(1, b, type, space);
        } else {
            const CsSpace space = blendSpace(a, b);
            const LmPixTyp type = blendType(space);
            // Decides the pixel stride in the row loops: wide pixels for RGB, otherwise one byte.
            m_rgb = type.index() == LmPixTyp::Rgb;
            init(size, type, space);
            connectInput(0, a, type, space);
            connectInput(1, b, type, space);
        }
        // The matte is requested in its own type and space, so its bits or weights reach
        // produceRow unconverted; m_matteBits tells which of the two they are.
        connectInput(2, matte, matteType, matteSpace);
        m_output = newOutputBuffer();
    }
    ~MatteBlendFilter() override { delete m_output; }

protected:
    LmBuffer const* produceRow() override {
        uint8_t const* a = getNextInputRow(0)->rowForReading();
        uint8_t const* b = getNextInputRow(1)->rowForReading();
        uint8_t const* m = getNextInputRow(2)->rowForReading();
        uint8_t* out = m_output->rowForWriting();
        if (m_allBits)
            blendBits(a, b, m, out);
        else if (m_matteBits)
            chooseByBits(a, b, m, out);
        else
            mixByWeights(a, b, m, out);
        return m_output;
    }

private:
    void blendBits(uint8_t const* a, uint8_t const* b, uint8_t const* m, uint8_t* out) const {
        // Rounds up to whole words, so a width of 33 takes 2 words and the last pixel is not lost.
        const int32_t words = (size().width + 31) / 32;
        for (int32_t i = 0; i < words * wordBytes; i += wordBytes) {
            uint32_t wa;
            uint32_t wb;
            uint32_t wm;
            std::memcpy(&wa, a + i, wordBytes);
            std::memcpy(&wb, b + i, wordBytes);
            std::memcpy(&wm, m + i, wordBytes);
            // Each set matte bit picks a's bit and each clear one b's: matte 1100 with a 1010 and
            // b 0110 gives 1000 | 0010 = 1010.
            const uint32_t result = (wm & wa) | (wb & ~wm);
            std::memcpy(out + i, &result, wordBytes);
        }
    }

    void chooseByBits(uint8_t const* a, uint8_t const* b, uint8_t const* m, uint8_t* out) const {
        const int32_t pixelBytes = m_rgb ? lm::bytesPerWidePixel : 1;
        for (int32_t x = 0; x < size().width; ++x) {
            // A bit matte has no in-between values, so the whole pixel is copied from one image
            // without arithmetic.
            uint8_t const* from = lm::bitAt(m, x) ? a : b;
            std::memcpy(out + x * pixelBytes, from + x * pixelBytes,
                        static_cast<size_t>(pixelBytes));
        }
    }

    void mixByWeights(uint8_t const* a, uint8_t const* b, uint8_t const* m, uint8_t* out) const {
        for (int32_t x = 0; x < size().width; ++x) {
            // Weight 255 gives a alone and 0 gives b alone. The two weights add up to 255, so the
            // sum of the products stays within a byte.
            const uint32_t weight = m[x];
            if (!m_rgb) {
                out[x] = low(T(weight, a[x]) + T(full - weight, b[x]));
                continue;
            }
            for (int32_t c = 0; c < 3; ++c) {
                const int32_t at = x * lm::bytesPerWidePixel + c;
                out[at] = low(T(weight, a[at]) + T(full - weight, b[at]));
            }
        }
    }

    bool m_allBits = false;
    bool m_matteBits = false;
    bool m_rgb = false;
    LmBuffer* m_output = nullptr;
};

/// a and b mixed with a constant weight through two tables.
class ConstBlendFilter : public LmFilter {
public:
    ConstBlendFilter(Lmf* a, Lmf* b, double w) : LmFilter(2) {
        for (int32_t i = 0; i < 256; ++i) {
            // b's entry is the remainder i - share rather than a second truncated product, so
            // equal pixels come out unchanged for weights from 0 to 1: with w = 0.5, 255 splits
            // into 127 and 128.
            const int64_t share = static_cast<int64_t>(i * w);
            m_tableA[static_cast<size_t>(i)] = low(static_cast<uint32_t>(share));
            m_tableB[static_cast<size_t>(i)] = low(static_cast<uint32_t>(i - share));
        }
        const LmSize size = smallerSize(a->size(), b->size());
        const CsSpace space = blendSpace(a, b);
        const LmPixTyp type = blendType(space);
        m_rgb = type.index() == LmPixTyp::Rgb;
        init(size, type, space);
        connectInput(0, a, type, space);
        connectInput(1, b, type, space);
        m_output = newOutputBuffer();
    }
    ~ConstBlendFilter() override { delete m_output; }

protected:
    LmBuffer const* produceRow() override {
        uint8_t const* a = getNextInputRow(0)->rowForReading();
        uint8_t const* b = getNextInputRow(1)->rowForReading();
        uint8_t* out = m_output->rowForWriting();
        for (int32_t x = 0; x < size().width; ++x) {
            if (!m_rgb) {
                out[x] = low(m_tableA[a[x]] + m_tableB[b[x]]);
                continue;
            }
            for (int32_t c = 0; c < 3; ++c) {
                const int32_t at = x * lm::bytesPerWidePixel + c;
                // With w = 0.25, a = 200 and b = 100, the tables give 50 and 100 - 25 = 75, so the
                // result is 125.
                out[at] = low(m_tableA[a[at]] + m_tableB[b[at]]);
            }
        }
        return m_output;
    }

private:
    std::array<uint8_t, 256> m_tableA{};
    std::array<uint8_t, 256> m_tableB{};
    bool m_rgb = false;
    LmBuffer* m_output = nullptr;
};

bool isCompositeOp(Lmf::AlphaOp op) {
    // The range test relies on the composite operations having consecutive enumerator values.
    return op >= Lmf::AlphaOver && op <= Lmf::AlphaPlus;
}

bool isUnaryOp(Lmf::AlphaOp op) {
    return op == Lmf::AlphaDarken || op == Lmf::AlphaDissolve || op == Lmf::AlphaOpaque;
}

}  // namespace

Lmf* newLmfAlphaComposite(Lmf::AlphaOp op, Lmf* a, Lmf* b, Lmf* matte) {
    if (!isCompositeOp(op) || a == nullptr || b == nullptr) return nullptr;
    Lmf* used = nullptr;
    if (op == Lmf::AlphaMatteOver && matte != nullptr) {
        // A matte with alpha is read through its alpha band.
        used = matte->pixTyp().bandCount() > 3 ? lmExtractBand(matte, 3, 1) : matte;
        if (used == nullptr) return nullptr;
    }
    Lmf* composite =
        lmFinishFilterKeepingInputs(new (std::nothrow) CompositeFilter(op, a, b, used));
    if (composite == nullptr && used != matte) {
        // The caller gets back the matte itself, not the reading of its alpha band.
        if (auto* band = dynamic_cast<LmFilter*>(used)) band->releaseGivenInputs();
        delete used;
    }
    // A matte given to another operation is not read, but it was handed over all the same.
    if (composite != nullptr && used == nullptr) delete matte;
    return composite;
}

Lmf* newLmfAlphaUnary(Lmf::AlphaOp op, Lmf* a, unsigned long c) {
    if (!isUnaryOp(op) || a == nullptr) return nullptr;
    // The limit applies before the narrowing cast; where unsigned long has 64 bits, a value such
    // as 4294967296 would otherwise turn into 0.
    const auto weight = static_cast<uint32_t>(std::min<unsigned long>(c, full));
    return lmFinishFilterKeepingInputs(new (std::nothrow) AlphaUnaryFilter(op, a, weight));
}

Lmf* newLmfBitwise(Lmf* a, Lmf* b, Lmf::BitOp op) {
    // These checks must stay ahead of the switch, whose first four cases delete an input: a
    // rejected call has to leave both untouched.
    if (op < Lmf::BitB || op > Lmf::BitXnor || a == nullptr || b == nullptr) return nullptr;
    switch (op) {
        case Lmf::BitB:
            delete a;
            return b;
        case Lmf::BitA:
            delete b;
            return a;
        case Lmf::BitNotB:
            delete a;
            return lmFinishFilterKeepingInputs(new (std::nothrow) InvertFilter(b));
        case Lmf::BitNotA:
            delete b;
            return lmFinishFilterKeepingInputs(new (std::nothrow) InvertFilter(a));
        default:
            return lmFinishFilterKeepingInputs(new (std::nothrow) BitwiseFilter(a, b, op));
    }
}

Lmf* newLmfMatteBlend(Lmf* a, Lmf* b, Lmf* matte) {
    if (a == nullptr || b == nullptr || matte == nullptr) return nullptr;
    return lmFinishFilterKeepingInputs(new (std::nothrow) MatteBlendFilter(a, b, matte));
}

Lmf* newLmfConstBlend(Lmf* a, Lmf* b, double w) {
    constexpr double largestWeight = 65536;
    // A NaN or infinite weight is refused here because converting its products to an integer in
    // the table loop would be undefined.
    if (a == nullptr || b == nullptr || !std::isfinite(w)) return nullptr;
    // Beyond this the 8-bit tables wrap the same way for every weight the caller could mean.
    const double weight = std::clamp(w, -largestWeight, largestWeight);
    return lmFinishFilterKeepingInputs(new (std::nothrow) ConstBlendFilter(a, b, weight));
}
