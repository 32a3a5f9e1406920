/*
 * Checks the engine's 3D and 2D matrix functions against results worked out by hand, and the 4x4
 * product against a plain triple loop. Points are row vectors, so in a chain of products the
 * leftmost matrix acts first. The product test draws pairs of matrices from a seeded generator and
 * compares bits, with the output both apart from the factors and on top of either one.
 */
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "viewengine/model/tests/test_drawing.h"

using namespace tarvos;
using test::isAt;

TEST(LinearAlgebra, StepsActInTheOrderOfTheCallsAndInvert) {
    Mat4 m = kIdentity;
    mat4Translate(1, 0, 0, &m);
    mat4RotateZ(kPi / 2, &m);
    mat4Scale(2, 3, 4, &m);
    mat4RotateX(kPi / 2, &m);
    mat4RotateY(kPi / 2, &m);
    // (1,0,0) is moved to (2,0,0), turned to (0,2,0), scaled to (0,6,0), turned to (0,0,6) and
    // last to (6,0,0). The comparison is exact, so the quarter turns must not leave the tiny
    // remainder that cos(kPi / 2) has in doubles.
    EXPECT_EQ(kXAxis * m, (Vec3{6, 0, 0}));

    Mat4 inverse;
    mat4Invert(&m, &inverse);
    EXPECT_THAT((Vec3{1, 2, 3}) * m * inverse, isAt({1, 2, 3}));
}

TEST(LinearAlgebra, ExtrusionsAndViewDirections) {
    EXPECT_THAT((Vec3{1, 2, 3}) * objectToWorld({0, 0, -1}), isAt({-1, 2, -3}));
    // An extrusion along X sends object X to world Y, Y to Z and Z to X, hence (3,1,2).
    EXPECT_THAT((Vec3{1, 2, 3}) * objectToWorld(kXAxis), isAt({3, 1, 2}));

    const Vec3 direction{2.0 / 7, 3.0 / 7, 6.0 / 7};
    Mat4 view;
    mat4FromViewDir(&view, &direction);
    // Input and output are the same matrix here, so the function must cope with overwriting what
    // it reads.
    mat4AlignExtrusionX(&view, &view, &direction);
    EXPECT_THAT(direction * view, isAt(kZAxis));
    EXPECT_THAT(kXAxis * objectToWorld(direction) * view, isAt(kXAxis));
}

TEST(LinearAlgebra, AFlatWindowIsFittedAndMappedOntoAMirroredPort) {
    const Rect2 port{0, 0, 199, 99};
    Rect2 window{5, 0, 5, 10};
    // The window has no width, so its height sets the scale. The port counts as 200 by 100 with
    // both end pixels included, which gives a width of 10 * 200 / 100 = 20 around x = 5, from -5
    // to 15.
    rect2FitAspect(&window, &window, 0, &port, 0);
    EXPECT_EQ(window.x0, -5);
    EXPECT_EQ(window.x1, 15);

    Mat2 m;
    // With the 1 after the port, the window's y0 lands on the port's y1, so the corner (-5, 0)
    // goes to (0, 99).
    mat2FromRects(&window, 0, &port, 1, &m);
    Vec2 corner{window.x0, window.y0};
    mat2XformPoint(&corner, &corner, &m);
    EXPECT_NEAR(corner.x, 0, 1e-9);
    EXPECT_NEAR(corner.y, 99, 1e-9);
}

TEST(LinearAlgebra, AWindowOfASmallShareOfAUnitIsMappedAtItsOwnScale) {
    const Rect2 port{0, 0, 400, 300};
    // Both sides are shorter than kNegligible, about 1.2e-7, yet they must not be taken for zero.
    const Rect2 window{1000, 1000, 1000 + 4e-8, 1000 + 3e-8};
    Mat2 m;
    mat2FromRects(&window, 0, &port, 0, &m);
    // Near 1000 the stored corner is rounded, so the expected scale is taken from the stored
    // difference and not from 4e-8.
    EXPECT_DOUBLE_EQ(m.a, 400 / (window.x1 - window.x0));
    Vec2 corner{window.x1, window.y1};
    mat2XformPoint(&corner, &corner, &m);
    EXPECT_NEAR(corner.x, 400, 1e-3);
    EXPECT_NEAR(corner.y, 300, 1e-3);
}

TEST(LinearAlgebra, ASideWithNoLengthTakesTheStandInForAnInfiniteScale) {
    constexpr double kInfinite = 1.8e18;
    const Rect2 port{0, 0, 400, -300};
    const Rect2 point{5, 5, 5, 5};
    Mat2 m;
    mat2FromRects(&point, 0, &port, 0, &m);
    EXPECT_EQ(m.a, kInfinite);
    EXPECT_EQ(m.d, -kInfinite);

    const Rect2 sliver{5, 5, 5 + 1e-300, 5 + 1e-300};
    mat2FromRects(&sliver, 0, &port, 0, &m);
    EXPECT_EQ(m.a, kInfinite);
    EXPECT_EQ(m.d, -kInfinite);
}

namespace {

/// The textbook product: each entry summed from zero, term by term.
Mat4 productTermByTerm(const Mat4& a, const Mat4& b) {
    // Starting from +0.0 matters: a sum of terms that are all -0.0 ends as +0.0, where a sum begun
    // with its first term would end as -0.0.
    Mat4 product{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            for (int i = 0; i < 4; ++i)
                product.m[4 * row + column] += a.m[4 * row + i] * b.m[4 * i + column];
        }
    }
    return product;
}

/// The same bits in every entry, but for which NaN a NaN is.
void expectSameBits(const Mat4& actual, const Mat4& expected) {
    for (int i = 0; i < 16; ++i) {
        if (std::isnan(expected.m[i])) {
            EXPECT_TRUE(std::isnan(actual.m[i])) << i;
            continue;
        }
        // Comparing as integers tells 0.0 from -0.0, which == on doubles would not.
        EXPECT_EQ(std::bit_cast<uint64_t>(actual.m[i]), std::bit_cast<uint64_t>(expected.m[i]))
            << i << ": " << actual.m[i] << " for " << expected.m[i];
    }
}

}  // namespace

TEST(LinearAlgebra, AProductHasTheBitsOfItsSumsTakenTermByTerm) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // The finite extremes are enough to reach infinity and NaN: 1e308 * 1e308 overflows, and two
    // such terms of opposite sign add up to NaN.
    const std::vector<double> finite = {0.0, -0.0, 1.0, -1.0, 0.5, 3.0, 1e308, -1e308, 4.9e-324};
    std::vector<double> any = finite;
    any.insert(any.end(), {kInfinity, -kInfinity, std::numeric_limits<double>::quiet_NaN()});
    const struct {
        const char* name;
        const std::vector<double>& specials;
        int specialsInEight;
    } kinds[] = {
        {"ordinary numbers", finite, 0},
        {"signed zeros and extremes", finite, 8},
        {"a few of every kind", any, 1},
        {"every kind", any, 8},
    };
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> ordinary(-100, 100);
    for (const auto& [name, specials, specialsInEight] : kinds) {
        const auto entry = [&] {
            // The remainder runs from 0 to 7, so 0 never picks a special, 8 picks nothing else,
            // and 1 picks one for about an eighth of the entries.
            if (static_cast<int>(random() % 8) >= specialsInEight) return ordinary(random);
            return specials[random() % specials.size()];
        };
        for (int round = 0; round < 2000; ++round) {
            Mat4 a;
            Mat4 b;
            for (double& value : a.m) value = entry();
            for (double& value : b.m) value = entry();
            SCOPED_TRACE(testing::Message() << name << ", round " << round);
            const Mat4 expected = productTermByTerm(a, b);
            expectSameBits(a * b, expected);

            // Into either factor.
            Mat4 intoFirst = a;
            mat4Multiply(&intoFirst, &intoFirst, &b);
            expectSameBits(intoFirst, expected);
            Mat4 intoSecond = b;
            mat4Multiply(&intoSecond, &a, &intoSecond);
            expectSameBits(intoSecond, expected);
        }
    }
}
