/*
 * Runs the engine that scales and shifts rows without rotation, and compares its output with small
 * pictures whose result can be worked out by hand. Most tests go through engineOver, which adds
 * the shift that lines up pixel edges; the others pass their own shift. The engine pulls from the
 * input's read context, and pullAll collects its rows for the comparison. The tests delete the
 * engine alone, so the input's counters have to be read before that.
 */
#include "raster/filters/tests/filter_fixture.h"

#include "raster/filters/orthogonal_engine.h"

#include <algorithm>

namespace {

class OrthogonalEngine : public ColorSpaces {};

Lm2DTransform scaling(double s, double tx = 0, double ty = 0) {
    return Lm2DTransform(s, LmSizeReal(tx, ty));
}

/// Scaling about pixel edges: source pixel j covers output pixels s j ... s (j + 1) - 1.
LmReadContext* engineOver(RowsFilter* input, double s, LmSize size, int32_t quality) {
    // Positions refer to pixel centres, so scaling needs a shift of (s - 1) / 2 to keep the edges
    // together. With s = 3 the shift is 1 and source pixel 1 is centred on 3 x 1 + 1 = 4, covering
    // 3 to 5. With s = 0.25 it is -0.375, and pixels 0 to 3 land between -0.375 and 0.375, all in
    // output pixel 0.
    const double t = (s - 1) / 2;
    return lmNewOrthogonalEngine(input->castToReadContext(), scaling(s, t, t), size, quality,
                                 lmPixelNull);
}

TEST_F(OrthogonalEngine, AWholePixelTranslationCopiesTheRows) {
    auto* input = new RowsFilter({{1, 2, 3, 4}, {5, 6, 7, 8}}, 4, LmPixTyp(LmPixTyp::Byte), csGray);
    // A shift of -1 moves the picture left, so output x takes source x + 1: 1, 2, 3, 4 gives 2, 3,
    // 4 at a width of 3.
    LmReadContext* engine = lmNewOrthogonalEngine(input->castToReadContext(), scaling(1, -1, 0),
                                                  LmSize(3, 2), Lmf::QualityBest, lmPixelNull);
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(engine->isValid(), 1u);
    Rows rows = pullAll(*engine, 3);
    EXPECT_EQ(rows[0], (Bytes{2, 3, 4}));
    EXPECT_EQ(rows[1], (Bytes{6, 7, 8}));
    delete engine;
}

TEST_F(OrthogonalEngine, EnlargingBitsByThreeMakesBlocks) {
    auto* input = new RowsFilter({{0x40}, {0x00}}, 2, LmPixTyp(LmPixTyp::Bitonal), csBitonal);
    LmReadContext* engine = engineOver(input, 3, LmSize(6, 6), Lmf::QualityNearest);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->pixTyp().index(), LmPixTyp::Bitonal);
    Rows rows = pullAll(*engine, 1);
    // Source column 1 is the set one, so output columns 3 to 5 are set in the first three rows:
    // 00011100, 0x1C. The mask keeps the six real columns and ignores the two padding bits.
    for (int32_t r = 0; r < 6; ++r)
        EXPECT_EQ(rows[static_cast<size_t>(r)][0] & 0xFC, r < 3 ? 0x1C : 0x00) << r;
    delete engine;
}

TEST_F(OrthogonalEngine, ReducingBitsByFourAtEachQuality) {
    // A 4 x 4 group with 4 black pixels: in one column, or on the diagonal.
    const Rows column = {{0x80}, {0x80}, {0x80}, {0x80}};
    const Rows diagonal = {{0x80}, {0x40}, {0x20}, {0x10}};
    // Both groups have 12 of 16 pixels white, and 12/16 of 256 is 192. The best quality gives that
    // for either shape, while the linear one tells them apart: 192 for the column, 0 for the
    // diagonal. Nearest stays in bits and keeps the black pixel.
    const struct {
        Rows const* rows;
        int32_t quality;
        int32_t type;
        uint8_t value;
    } cases[] = {
        {&column, Lmf::QualityNearest, LmPixTyp::Bitonal, 0x80},
        {&column, Lmf::QualityBest, LmPixTyp::Byte, 192},
        {&diagonal, Lmf::QualityBest, LmPixTyp::Byte, 192},
        {&column, Lmf::QualityLinear, LmPixTyp::Byte, 192},
        {&diagonal, Lmf::QualityLinear, LmPixTyp::Byte, 0},
    };
    for (auto const& [rows, quality, type, value] : cases) {
        auto* input = new RowsFilter(*rows, 4, LmPixTyp(LmPixTyp::Bitonal), csBitonal);
        LmReadContext* engine = engineOver(input, 0.25, LmSize(1, 1), quality);
        ASSERT_NE(engine, nullptr);
        ASSERT_EQ(engine->isValid(), 1u) << quality;
        EXPECT_EQ(engine->pixTyp().index(), type) << quality;
        const uint8_t out = pullAll(*engine, 1)[0][0];
        // A one-pixel bitonal row means only its top bit; the rest is padding and must not decide
        // the result.
        EXPECT_EQ(type == LmPixTyp::Bitonal ? (out & 0x80) : out, value) << quality;
        delete engine;
    }
}

TEST_F(OrthogonalEngine, EnlargingGrayByFourInterpolatesAtTheBestQuality) {
    Rows rows(4, Bytes{0, 0, 200, 200});
    auto* input = new RowsFilter(rows, 4, LmPixTyp(LmPixTyp::Byte), csGray);
    LmReadContext* engine = engineOver(input, 4, LmSize(16, 16), Lmf::QualityBest);
    ASSERT_NE(engine, nullptr);
    Rows out = pullAll(*engine, 16);
    // From 0 to 200 over four output pixels is 50 a step. The run is searched for rather than
    // compared at a fixed place, so the test does not settle at which column the ramp begins.
    const Bytes run = {0, 50, 100, 150, 200};
    EXPECT_NE(std::search(out[8].begin(), out[8].end(), run.begin(), run.end()), out[8].end());
    delete engine;
    // Down the columns alike.
    Rows columns = {{0}, {0}, {200}, {200}};
    LmReadContext* vertical =
        engineOver(new RowsFilter(columns, 1, LmPixTyp(LmPixTyp::Byte), csGray), 4, LmSize(4, 16),
                   Lmf::QualityBest);
    Rows down = pullAll(*vertical, 1);
    Bytes values;
    for (Bytes const& row : down) values.push_back(row[0]);
    EXPECT_NE(std::search(values.begin(), values.end(), run.begin(), run.end()), values.end());
    delete vertical;
}

TEST_F(OrthogonalEngine, InterpolatingReadsTheInputOnceFromTopToBottom) {
    auto* input =
        new RowsFilter(Rows(8, Bytes{0, 100, 200, 50}), 4, LmPixTyp(LmPixTyp::Byte), csGray);
    LmReadContext* engine = engineOver(input, 4, LmSize(16, 32), Lmf::QualityBest);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(pullAll(*engine, 16).size(), 32u);
    // 32 output rows come from 8 input rows, so the engine has to reuse rows it already holds
    // instead of pulling again or rewinding.
    EXPECT_EQ(input->rewinds, 0);
    EXPECT_LE(input->pulls, 8);
    delete engine;
}

TEST_F(OrthogonalEngine, NearUnitScalesStepAndRefusedTablesGiveAnInvalidEngine) {
    Rows rows(20, Bytes(20, 7));
    LmReadContext* near = engineOver(new RowsFilter(rows, 20, LmPixTyp(LmPixTyp::Byte), csGray),
                                     1.05, LmSize(21, 21), Lmf::QualityBest);
    // 20 x 1.05 = 21 pixels each way. With every sample at 7, a wrong weight or a read outside the
    // picture would probably show in the last row, index 20.
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(pullAll(*near, 21)[20], Bytes(21, 7));
    delete near;
    // An output reaching far past a one-pixel image is refused.
    LmReadContext* refused = lmNewOrthogonalEngine(
        (new RowsFilter({{9}}, 1, LmPixTyp(LmPixTyp::Byte), csGray))->castToReadContext(),
        scaling(2, 50, 0), LmSize(200, 1), Lmf::QualityNearest, lmPixelNull);
    // Refusal does not come back as null: the caller gets an engine that is invalid, delivers no
    // rows and still has to be deleted.
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->isValid(), 0u);
    EXPECT_EQ(refused->getNextRow(), nullptr);
    delete refused;
}

}  // namespace
