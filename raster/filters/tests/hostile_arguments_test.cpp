/*
 * Feeds filter factories arguments that cannot work, then gives sound arguments but an invalid
 * input. Three outcomes pass: no filter, a filter that reports itself invalid, or one whose first
 * row is null. Each case pairs a name with a lambda from input to filter, so factories with
 * different parameters run through one loop. A returned filter is deleted and takes its input
 * along; after a null result the first test asks the living count whether the input is still there
 * to delete.
 */
#include "raster/filters/tests/filter_fixture.h"

#include "raster/filters/blend.h"
#include "raster/filters/color_adjust.h"
#include "raster/filters/conversion.h"
#include "raster/filters/dither.h"
#include "raster/filters/lookup_table.h"
#include "raster/filters/palette_map.h"
#include "raster/filters/scale.h"
#include "raster/filters/sources.h"
#include "raster/filters/warp.h"
#include "raster/image/image.h"
#include "raster/image/instance.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

class HostileArguments : public ColorSpaces {
protected:
    // GoogleTest runs this pair once around the whole suite, not around each test, so both tests
    // share what lmEnter sets up and neither may call lmExit itself.
    static void SetUpTestSuite() {
        csInit();
        lmEnter(0x8000000, 0, 0);
    }
    static void TearDownTestSuite() { lmExit(); }
};

/// A factory given hostile arguments fails its set-up: null, or a filter that delivers no row.
TEST_F(HostileArguments, EveryFactoryFailsItsSetUpWithoutCrashing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = 1e300;
    // A palette of three entries that is given no colours. It serves as a target space for the
    // conversion and diffusion cases and again for the gradients at the end.
    const CsSpace palette(csSpaceRepConstructor1(csRgb, 3, 0, nullptr, nullptr));
    static const long emptyMatrix[400] = {};
    // Despite the name, the bad value is an infinity, in the y of the third corner (1, infinity).
    // The next array has only finite numbers, but describes a square with sides of 1e12.
    static double nanCorners[8] = {0, 0, 1, 0, 1, std::numeric_limits<double>::infinity(), 0, 1};
    static double hugeCorners[8] = {0, 0, 1e12, 0, 1e12, 1e12, 0, 1e12};
    // Passed for all four coordinate arrays of the warp, with a 1 x 1 grid, so there is one
    // control point and no cell to interpolate in.
    static double flat[4] = {0.5, 0.5, 0.5, 0.5};
    // One zero makes the product of the dimensions 0, although the other two are usable and the
    // grid array itself has room for 24 values.
    static long zeroDims[3] = {0, 2, 2};
    static float grid[24] = {};
    static float curve[256] = {};
    const struct {
        char const* name;
        std::function<Lmf*(Lmf*)> make;
    } cases[] = {
        {"scale by not a number",
         [&](Lmf* in) { return newLmfScale(in, nan, 1, Lmf::QualityBest); }},
        {"scale to an endless size",
         [&](Lmf* in) { return newLmfScale(in, huge, huge, Lmf::QualityNearest); }},
        {"scale at an unknown quality",
         [&](Lmf* in) { return newLmfScale(in, 2, 2, static_cast<Lmf::Quality>(-4)); }},
        {"byte table missing", [&](Lmf* in) { return newLmfLut8(in, nullptr, 256); }},
        {"colour table missing", [&](Lmf* in) { return newLmfLut32(in, nullptr, 256); }},
        {"grid of no points",
         [&](Lmf* in) {
             return newLmfABCtoXYZ(in, grid, zeroDims, curve, curve, curve, Lmf::QualityBest);
         }},
        {"gray into a palette",
         [&](Lmf* in) {
             return newLmfConvert(in, palette, LmPixTyp(LmPixTyp::Byte), lmPixelNull);
         }},
        {"gray into a pixel type its space cannot hold",
         [&](Lmf* in) { return newLmfConvert(in, csGray, LmPixTyp(LmPixTyp::Rgba), lmPixelNull); }},
        {"ordered dither of order 17",
         [&](Lmf* in) {
             // The 400 zeros are more than the 17 x 17 = 289 cells of this order, so the order is
             // what makes the case hostile, not a matrix that is too short.
             return newLmfOrderedDither(in, csBitonal, 17, LmSize(0, 0), emptyMatrix);
         }},
        {"diffusion into a palette without levels",
         [&](Lmf* in) { return newLmfDiffuse(in, palette); }},
        {"low pass of an unknown kernel",
         [&](Lmf* in) { return newLmfLowPass(in, static_cast<Lmf::Filter>(9), 5); }},
        {"low pass of an endless kernel",
         [&](Lmf* in) { return newLmfLowPass(in, Lmf::FilterBox, 1ul << 40); }},
        {"composite of an unknown operation",
         [&](Lmf* in) {
             return newLmfAlphaComposite(static_cast<Lmf::AlphaOp>(9), in, nullptr, nullptr);
         }},
        {"unary alpha of a two-input operation",
         [&](Lmf* in) { return newLmfAlphaUnary(Lmf::AlphaOver, in, 9); }},
        {"bitwise operation 15",
         [&](Lmf* in) { return newLmfBitwise(in, nullptr, static_cast<Lmf::BitOp>(15)); }},
        {"constant blend by not a number",
         [&](Lmf* in) { return newLmfConstBlend(in, nullptr, nan); }},
        {"palette conversion without a table",
         [&](Lmf* in) {
             return newLmfColorToAnyPaletteConvert(in, Lmf::QualityBest, nullptr, 1, 0);
         }},
        {"perspective onto an endless corner",
         [&](Lmf* in) { return newLmfPerspective(in, nanCorners, Lmf::QualityBest, lmPixelNull); }},
        {"perspective onto an enormous picture",
         [&](Lmf* in) {
             return newLmfPerspective(in, hugeCorners, Lmf::QualityBest, lmPixelNull);
         }},
        {"warp of a single control point",
         [&](Lmf* in) {
             return newLmfControlPointWarp(in, flat, flat, flat, flat, 1, 1, Lmf::QualityBest);
         }},
    };
    for (auto const& [name, make] : cases) {
        // Every case needs a fresh input because a factory may take it over. The living test below
        // counts all RowsFilter objects, so it speaks for this input only as long as no earlier
        // case left one behind.
        RowsFilter* input = grayRow({1, 2, 3});
        Lmf* result = make(input);
        if (result == nullptr) {
            // The input is the caller's again only where the factory took nothing over: either
            // way nothing crashed and nothing leaks under the sanitizers.
            if (RowsFilter::living > 0) delete input;
            continue;
        }
        // The order matters: a row is requested only from a filter that claims to be valid, and
        // then the very first one must be null.
        EXPECT_TRUE(result->isValid() == 0 || result->getNextRow() == nullptr) << name;
        delete result;
    }
    // Sizes and pixels that make no image.
    EXPECT_EQ(newLmfConst(LmSize(-1, 10), LmPixTyp(LmPixTyp::Byte), csGray, lmPixelZero), nullptr);
    EXPECT_EQ(
        newLmfGradient(LmSize(0, 0), LmPixTyp(LmPixTyp::Byte), Lmf::GradientLinear,
                       Lmf::GradientRgb, LmSize(0, 0), LmSize(1, 1), palette, nullptr, nullptr),
        nullptr);
    // The size is usable this time, so the refusal has to come from another argument: one bit a
    // pixel cannot index the three entries of the palette.
    EXPECT_EQ(
        newLmfGradient(LmSize(4, 4), LmPixTyp(LmPixTyp::Bitonal), Lmf::GradientLinear,
                       Lmf::GradientRgb, LmSize(0, 0), LmSize(1, 1), palette, nullptr, nullptr),
        nullptr);
}

/// Filters that read their input into an image of their own, and an image made from a filter,
/// store no rows of a chain that holds an invalid filter.
TEST_F(HostileArguments, AChainWithAnInvalidFilterIsNeverDrained) {
    // These arguments are sound, which leaves the input as the only reason to fail. The four
    // control points are (0, 0), (1, 0), (0, 1) and (1, 1), passed for both point sets, so the
    // warp would move nothing; the corners form a 3 x 3 square.
    double grid[4] = {0, 1, 0, 1};
    double gridY[4] = {0, 0, 1, 1};
    double corners[8] = {0, 0, 3, 0, 3, 3, 0, 3};
    const struct {
        char const* name;
        std::function<Lmf*(Lmf*)> make;
    } cases[] = {
        {"control-point warp",
         [&](Lmf* in) {
             return newLmfControlPointWarp(in, grid, gridY, grid, gridY, 2, 2, Lmf::QualityBest);
         }},
        {"perspective",
         [&](Lmf* in) { return newLmfPerspective(in, corners, Lmf::QualityBest, lmPixelNull); }},
        {"adaptive diffusion", [&](Lmf* in) { return newLmfAdaptiveDiffuse(in, 4, csRgb); }},
    };
    // Without a table the converter comes back as an object that is not valid, and it owns the
    // gray row it was given. A new one is made for each use, since the filter built on it takes it
    // over.
    auto invalidFilter = [] {
        return newLmfColorToAnyPaletteConvert(grayRow({1, 2, 3}), Lmf::QualityBest, nullptr, 1, 0);
    };
    for (auto const& [name, make] : cases) {
        Lmf* invalid = invalidFilter();
        // Both checks guard the premise: a null or valid filter here would let the cases below
        // pass without testing anything.
        ASSERT_NE(invalid, nullptr);
        ASSERT_EQ(invalid->isValid(), 0u);
        Lmf* result = make(invalid);
        if (result == nullptr) continue;
        EXPECT_TRUE(result->isValid() == 0 || result->getNextRow() == nullptr) << name;
        delete result;
    }
    Lmf* invalid = invalidFilter();
    // The image does not take the filter over, so it is deleted here by hand. The image is
    // destroyed later, at the end of the scope, and therefore must not refer to the filter any
    // more.
    const LmImg image(lmImgRepConstructor3(invalid, lmSizeAny));
    delete invalid;
}

}  // namespace
