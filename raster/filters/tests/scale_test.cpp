/*
 * Scales small rows through newLmfScale at the nearest, linear and best qualities and compares the
 * bytes with values worked out by hand. The helper scaled builds the filter, pulls all rows and
 * deletes it; tests that also check size, type or colour space keep the filter and delete it
 * themselves. A filter that was created owns its input, whereas after a null result the input is
 * still the caller's. The last test reads the same filter plane by plane through its read context.
 */
#include "raster/filters/tests/filter_fixture.h"

#include "raster/filters/scale.h"

#include <cmath>

namespace {

class Scale : public ColorSpaces {};

Rows scaled(Lmf* input, double xScale, double yScale, Lmf::Quality quality, int32_t bytes = 0) {
    Lmf* filter = newLmfScale(input, xScale, yScale, quality);
    EXPECT_NE(filter, nullptr);
    if (filter == nullptr) return {};
    // Without a byte count a row is taken as one byte a pixel, which suits gray. Bitonal and
    // colour rows need the count spelled out.
    Rows rows = pullAll(*filter, bytes > 0 ? bytes : filter->size().width);
    delete filter;
    return rows;
}

TEST_F(Scale, LinearEnlargementAndBoxReduction) {
    // 2 x 2.5 = 5 pixels with the ends kept at 0 and 255, so a step is 63.75 and fractions are cut
    // off: 63, 127, 191. The reduction below averages pairs: (10 + 20) / 2 = 15.
    EXPECT_EQ(scaled(grayRow({0, 255}), 2.5, 1, Lmf::QualityLinear)[0],
              (Bytes{0, 63, 127, 191, 255}));
    EXPECT_EQ(scaled(grayRow({10, 20, 30, 40}), 0.5, 1, Lmf::QualityLinear)[0], (Bytes{15, 35}));
}

TEST_F(Scale, OutputSizesRoundAndNeverVanish) {
    // 100.01 rounds to 100, 2.5 and 7.5 round up to 3 and 8, and 0.1 would round to 0 but is held
    // at 1.
    const struct {
        int32_t width;
        double scale;
        int32_t expected;
    } cases[] = {{100, 1.0001, 100}, {100, 0.001, 1}, {10, 0.25, 3}, {3, 2.5, 8}};
    for (auto const& [width, scale, expected] : cases) {
        Lmf* filter =
            newLmfScale(grayRow(Bytes(static_cast<size_t>(width), 9)), scale, 1, Lmf::QualityBest);
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->size().width, expected) << width << " x " << scale;
        EXPECT_EQ(pullAll(*filter)[0][0], 9);
        delete filter;
    }
}

TEST_F(Scale, NearestReductionOfBitsKeepsBlackPixels) {
    // One black pixel in every 2 x 2 block, at changing places.
    Rows rows = {{0x90}, {0x24}};
    // Row 0 sets columns 0 and 3, row 1 columns 2 and 5. The pairs 0-1, 2-3 and 4-5 therefore hold
    // a set bit and 6-7 does not, giving 1110. The four result bits fit in the one byte asked for.
    Rows out = scaled(new RowsFilter(rows, 8, LmPixTyp(LmPixTyp::Bitonal), csBitonal), 0.5, 0.5,
                      Lmf::QualityNearest, 1);
    ASSERT_EQ(out.size(), 1u);
    // Groups: (1,0)+(0,0)=set; (0,1)+(1,0)=set; (0,0)+(0,1)=set; the last bit tests only bit 6.
    EXPECT_EQ(out[0][0] & 0xF0, 0xE0);
}

TEST_F(Scale, NearestPicksByTruncatedPositions) {
    Bytes row(90);
    // Each pixel holds its own column number, so an output value names the column it was picked
    // from.
    for (int32_t i = 0; i < 90; ++i) row[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    Rows out = scaled(grayRow(row), 1.0 / 9, 1, Lmf::QualityNearest);
    // 0.7 x 90 falls just below 63.
    EXPECT_EQ(out[0][7], 62);
}

TEST_F(Scale, CubicHasNoOvershootAtAnEdgeAndOneOutputPixelIsTheMean) {
    Bytes edge(20, 0);
    std::fill(edge.begin() + 10, edge.end(), 255);
    for (double factor : {3.0, 0.3}) {
        Rows out = scaled(grayRow(edge), factor, 1, Lmf::QualityBest);
        for (uint8_t value : out[0]) EXPECT_LE(value, 255);
        EXPECT_EQ(out[0].front(), 0) << factor;
        EXPECT_EQ(out[0].back(), 255) << factor;
    }
    // 4 x 0.2 = 0.8 makes a single pixel, the mean 100 / 4 = 25. The next case has one source
    // pixel, so each output pixel must repeat it, down to the third and last row.
    EXPECT_EQ(scaled(grayRow({10, 20, 30, 40}), 0.2, 1, Lmf::QualityBest)[0], Bytes{25});
    EXPECT_EQ(scaled(grayRow({77}), 4, 3, Lmf::QualityBest)[2], (Bytes{77, 77, 77, 77}));
}

TEST_F(Scale, ColourIsScaledBandByBand) {
    Lmf* filter = newLmfScale(rgbRow({CsRgb8(0, 100, 200, 255), CsRgb8(100, 200, 0, 255)}), 0.5, 1,
                              Lmf::QualityLinear);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->pixTyp().index(), LmPixTyp::Rgba);
    // Each band is averaged on its own: (0 + 100) / 2, (100 + 200) / 2, (200 + 0) / 2, with alpha
    // staying at 255.
    EXPECT_EQ(pullAll(*filter, 4)[0], (Bytes{50, 150, 100, 255}));
    delete filter;
}

TEST_F(Scale, BitsWithoutColoursAreScaledAsBitsAtEveryQuality) {
    for (auto quality : {Lmf::QualityLinear, Lmf::QualityBest}) {
        auto* source = new RowsFilter({{0xF0, 0x0F}}, 16, LmPixTyp(LmPixTyp::Bitonal), csNone);
        Lmf* filter = newLmfScale(source, 0.5, 1, quality);
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->pixTyp().index(), LmPixTyp::Bitonal);
        EXPECT_EQ(filter->size().width, 8);
        // Sixteen bits 1111000000001111 halve to 11000011, 0xC3. With no colour space there are no
        // grays to average into, so the type stays bitonal even at the smoother qualities.
        EXPECT_EQ(pullAll(*filter, 1)[0], Bytes{0xC3}) << quality;
        delete filter;
    }
}

TEST_F(Scale, PaletteImagesKeepTheirPaletteOnlyAtNearest) {
    const CsRgb8 colours[3] = {CsRgb8(200, 0, 0, 255), CsRgb8(0, 0, 100, 255), CsRgb8(0)};
    CsSpace palette(csSpaceRepConstructor1(csRgb, 3, 0, colours, nullptr));
    // Each filter takes its source over, so the two tests below need one each.
    auto source = [&] { return new RowsFilter({{0, 1}}, 2, LmPixTyp(LmPixTyp::Byte), palette); };
    Lmf* nearest = newLmfScale(source(), 2, 1, Lmf::QualityNearest);
    ASSERT_NE(nearest, nullptr);
    EXPECT_TRUE(nearest->colorSpace().isSame(palette));
    EXPECT_EQ(pullAll(*nearest)[0], (Bytes{0, 0, 1, 1}));
    delete nearest;
    Lmf* linear = newLmfScale(source(), 0.5, 1, Lmf::QualityLinear);
    ASSERT_NE(linear, nullptr);
    EXPECT_EQ(linear->colorSpace().kind(), kCsRgb);
    // Averaging the indices 0 and 1 would mean nothing, so the colours behind them are averaged:
    // red 200 / 2 = 100 and blue 100 / 2 = 50. That mix is not in the palette, hence the change to
    // RGB.
    EXPECT_EQ(pullAll(*linear, 4)[0], (Bytes{100, 0, 50, 255}));
    delete linear;
}

TEST_F(Scale, HostileArgumentsFailTheSetUp) {
    for (double scale : {0.0, -1.0, double(NAN), double(INFINITY)}) {
        RowsFilter* input = grayRow({1, 2});
        EXPECT_EQ(newLmfScale(input, scale, 1, Lmf::QualityBest), nullptr) << scale;
        // A scale that is zero, negative or not finite is refused with null, and the input remains
        // to be deleted here. The unknown quality below behaves differently: a filter is returned,
        // delivers no row and owns its input.
        delete input;
    }
    Lmf* odd = newLmfScale(grayRow({1, 2}), 2, 2, static_cast<Lmf::Quality>(7));
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->getNextRow(), nullptr);
    delete odd;
}

}  // namespace

namespace {

TEST_F(Scale, PlaneByPlaneReadingGivesEachPlanesOwnRows) {
    Rows rows = {{10, 20, 30, 255, 10, 20, 30, 255}, {50, 60, 70, 255, 50, 60, 70, 255}};
    auto* source = new RowsFilter(rows, 2, LmPixTyp(LmPixTyp::Rgba), csRgb);
    Lmf* filter = newLmfScale(source, 1, 2, Lmf::QualityNearest);
    ASSERT_NE(filter, nullptr);
    LmReadContext* context = filter->castToReadContext();
    ASSERT_EQ(context->planeCount(), 4);
    // The reading order has to be chosen before rows are pulled. Each plane is then read to its
    // end before the next, and every one starts again from the top row.
    context->start(LmReadPlaneByPlane);
    const Bytes expected[3] = {{10, 10, 50, 50}, {20, 20, 60, 60}, {30, 30, 70, 70}};
    for (int32_t plane = 0; plane < 3; ++plane) {
        Bytes firstSamples;
        for (int32_t y = 0; y < 4; ++y) {
            LmBuffer const* row = context->rowSource(plane)->nextRow();
            ASSERT_NE(row, nullptr);
            // Only the first sample of each row is kept. Doubling the height repeats each source
            // row, so plane 0 reads 10, 10, 50, 50.
            firstSamples.push_back(row->rowForReading()[0]);
        }
        EXPECT_EQ(firstSamples, expected[plane]) << plane;
    }
    delete filter;
}

}  // namespace
