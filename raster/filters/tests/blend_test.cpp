/*
 * Checks pixel arithmetic and ownership in the blending filters, using one-row sources whose
 * results can be computed by hand. A test builds sources, hands them to a factory such as
 * newLmfAlphaComposite or newLmfBitwise, and lets pixelsOf pull the row and delete the result.
 * Sources go with the filter on success but remain the test's when a factory answers null, which
 * RowsFilter::living makes visible.
 */
#include "raster/filters/tests/filter_fixture.h"

#include "raster/filters/blend.h"

#include <cmath>

namespace {

class Blend : public ColorSpaces {};

// Consumes the filter: the row is copied out before the delete, so the result must not be used
// afterwards. A filter that delivers no row makes at(0) throw.
Bytes pixelsOf(Lmf* filter, int32_t bytes) {
    Bytes row = pullAll(*filter, bytes).at(0);
    delete filter;
    return row;
}

TEST_F(Blend, CompositingOperations) {
    // Colours are premultiplied by alpha, so 128 at alpha 128 is full red at half coverage.
    const CsRgb8 halfRed(128, 0, 0, 128);
    const CsRgb8 blue(0, 0, 200, 255);
    const struct {
        Lmf::AlphaOp op;
        Bytes expected;
    } cases[] = {
        {Lmf::AlphaOver, {128, 0, 100, 255}}, {Lmf::AlphaIn, {128, 0, 0, 128}},
        {Lmf::AlphaOut, {0, 0, 0, 0}},        {Lmf::AlphaAtop, {128, 0, 100, 255}},
        {Lmf::AlphaXor, {0, 0, 100, 127}},    {Lmf::AlphaPlus, {128, 0, 200, 255}},
    };
    // With b opaque, the part of b that shows beside a is 255 - 128 = 127. Over gives blue 200 x
    // 127 / 255 = 99.6, rounded to 100, and alpha 128 + 127 = 255. Xor drops a, because b covers
    // everything, and keeps b's 100 at alpha 127.
    for (auto const& [op, expected] : cases) {
        Lmf* composite = newLmfAlphaComposite(op, rgbRow({halfRed}), rgbRow({blue}), nullptr);
        ASSERT_NE(composite, nullptr) << op;
        EXPECT_EQ(pixelsOf(composite, 4), expected) << op;
    }
}

TEST_F(Blend, OpaqueImagesAndGrayMattes) {
    // Over with an opaque a is a, whatever b holds.
    Lmf* over =
        newLmfAlphaComposite(Lmf::AlphaOver, rgbRow({CsRgb8(1, 2, 3, 0)}, LmPixTyp(LmPixTyp::Rgb)),
                             rgbRow({CsRgb8(9, 9, 9, 9)}), nullptr);
    EXPECT_EQ(pixelsOf(over, 4), (Bytes{1, 2, 3, 255}));
    // "In" with a gray b of 128 halves every component, alpha included.
    Lmf* in = newLmfAlphaComposite(Lmf::AlphaIn, rgbRow({CsRgb8(200, 100, 50, 255)}),
                                   grayRow({128}), nullptr);
    // 200 x 128 / 255 = 100.4 gives 100, and the opaque alpha of 255 becomes 128.
    EXPECT_EQ(pixelsOf(in, 4), (Bytes{100, 50, 25, 128}));
    // Xor of two opaque images is transparent black.
    Lmf* exclusive =
        newLmfAlphaComposite(Lmf::AlphaXor, rgbRow({CsRgb8(5, 6, 7, 0)}, LmPixTyp(LmPixTyp::Rgb)),
                             rgbRow({CsRgb8(1, 1, 1, 0)}, LmPixTyp(LmPixTyp::Rgb)), nullptr);
    EXPECT_EQ(pixelsOf(exclusive, 4), (Bytes{0, 0, 0, 0}));
    // Sums stop at 255: red would be 300, while 200 and 150 fit.
    Lmf* plus = newLmfAlphaComposite(Lmf::AlphaPlus, rgbRow({CsRgb8(200, 100, 50, 255)}),
                                     rgbRow({CsRgb8(100, 100, 100, 255)}), nullptr);
    EXPECT_EQ(pixelsOf(plus, 4), (Bytes{255, 200, 150, 255}));
}

TEST_F(Blend, MatteOverTakesBWhereTheMatteIsZero) {
    Lmf* composite = newLmfAlphaComposite(
        Lmf::AlphaMatteOver, rgbRow({CsRgb8(200, 0, 0, 255), CsRgb8(200, 0, 0, 255)}),
        rgbRow({CsRgb8(0, 0, 100, 255), CsRgb8(0, 0, 100, 255)}), grayRow({0, 255}));
    EXPECT_EQ(pixelsOf(composite, 8), (Bytes{0, 0, 100, 255, 200, 0, 0, 255}));
}

TEST_F(Blend, UnaryOperations) {
    // Darken scales the colours and leaves alpha alone, Dissolve scales all four components, and
    // Opaque scales alpha only: 60 x 128 / 255 = 30.1 gives 30.
    const struct {
        Lmf::AlphaOp op;
        unsigned long c;
        Bytes expected;
    } cases[] = {
        {Lmf::AlphaDarken, 128, {100, 50, 0, 60}},
        {Lmf::AlphaDissolve, 0, {0, 0, 0, 0}},
        {Lmf::AlphaOpaque, 255, {200, 100, 0, 60}},
        {Lmf::AlphaOpaque, 128, {200, 100, 0, 30}},
    };
    for (auto const& [op, c, expected] : cases) {
        Lmf* filter = newLmfAlphaUnary(op, rgbRow({CsRgb8(200, 100, 0, 60)}), c);
        EXPECT_EQ(pixelsOf(filter, 4), expected) << op << " " << c;
    }
}

TEST_F(Blend, UnsupportedOperationsAnswerNullAndKeepTheInputs) {
    RowsFilter* a = grayRow({1});
    RowsFilter* b = grayRow({2});
    EXPECT_EQ(newLmfAlphaComposite(static_cast<Lmf::AlphaOp>(7), a, b, nullptr), nullptr);
    EXPECT_EQ(newLmfAlphaUnary(Lmf::AlphaOver, a, 3), nullptr);
    EXPECT_EQ(newLmfBitwise(a, b, static_cast<Lmf::BitOp>(14)), nullptr);
    // Both sources survive the three refusals. The count is shared by the whole program, so it
    // holds only if earlier tests deleted their sources.
    EXPECT_EQ(RowsFilter::living, 2);
    // BitA keeps a and deletes b.
    EXPECT_EQ(newLmfBitwise(a, b, Lmf::BitA), a);
    // The returned filter is a itself, so the single delete below is enough.
    EXPECT_EQ(RowsFilter::living, 1);
    delete a;
}

TEST_F(Blend, BitwiseFunctionsWordByWord) {
    auto bits = [](uint8_t byte) {
        return new RowsFilter({{byte, 0, 0, 0}}, 8, LmPixTyp(LmPixTyp::Bitonal), csBitonal);
    };
    const struct {
        Lmf::BitOp op;
        uint8_t expected;
    } cases[] = {{Lmf::BitOr, 0xEC},   {Lmf::BitAnd, 0x80},      {Lmf::BitXor, 0x6C},
                 {Lmf::BitNand, 0x7F}, {Lmf::BitAAndNotB, 0x40}, {Lmf::BitNotAOrB, 0xBF},
                 {Lmf::BitXnor, 0x93}};
    // 0xC0 and 0xAC, 11000000 and 10101100, contain the four pairs 11, 10, 01 and 00 in their
    // first four bits, so one byte covers an operation's whole truth table.
    for (auto const& [op, expected] : cases) {
        Lmf* filter = newLmfBitwise(bits(0xC0), bits(0xAC), op);
        EXPECT_EQ(pixelsOf(filter, 1)[0], expected) << op;
    }
    EXPECT_EQ(pixelsOf(newLmfBitwise(bits(0xC0), bits(0xAC), Lmf::BitNotB), 1)[0], 0x53);
}

TEST_F(Blend, MatteAndConstantBlends) {
    auto bits = [](uint8_t byte) {
        return new RowsFilter({{byte, 0, 0, 0}}, 8, LmPixTyp(LmPixTyp::Bitonal), csBitonal);
    };
    // A set matte bit picks the first input and a clear one the second; a gray matte does the same
    // at 255 and 0.
    EXPECT_EQ(pixelsOf(newLmfMatteBlend(bits(0xF0), bits(0x0F), bits(0xFF)), 1)[0], 0xF0);
    EXPECT_EQ(pixelsOf(newLmfMatteBlend(bits(0xF0), bits(0x0F), bits(0x00)), 1)[0], 0x0F);
    EXPECT_EQ(
        pixelsOf(newLmfMatteBlend(grayRow({200, 200}), grayRow({100, 100}), grayRow({0, 255})), 2),
        (Bytes{100, 200}));
    // 255 x 0.5 = 127.5 is cut to 127, not rounded up.
    EXPECT_EQ(pixelsOf(newLmfConstBlend(grayRow({255}), grayRow({0}), 0.5), 1)[0], 127);
    EXPECT_EQ(pixelsOf(newLmfConstBlend(grayRow({90}), grayRow({30}), 1.0), 1)[0], 90);
    RowsFilter* a = grayRow({1});
    RowsFilter* b = grayRow({2});
    // NaN fails every ordered comparison, so a range check must be phrased to reject it. After the
    // null, both inputs are still the test's to delete.
    EXPECT_EQ(newLmfConstBlend(a, b, NAN), nullptr);
    delete a;
    delete b;
}

}  // namespace
